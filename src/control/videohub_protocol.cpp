/*
 * Reads and writes the Videohub text protocol. BlockReader gathers a client's bytes into lines and
 * lines into blocks, capping line length and block size, and marks a block that broke a cap.
 * parseRequest turns a block into a Request: PING, a header with no lines asking for that block,
 * or a change block whose lines are all read by one rule or refused together. The block builders
 * write a header, the lines and a closing blank line. Unique ids are derived from a SHA-1 hash of
 * a machine key.
 */
#include "control/videohub_protocol.h"

#include "model/io_names.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace ridadu::videohub {

namespace {
// Compared with a block's whole first line, colon included, and used as is for the blocks sent.
const QByteArray PingHeader = QByteArrayLiteral("PING:");
const QByteArray DeviceHeader = QByteArrayLiteral("VIDEOHUB DEVICE:");
const QByteArray InputLabelsHeader = QByteArrayLiteral("INPUT LABELS:");
const QByteArray OutputLabelsHeader = QByteArrayLiteral("OUTPUT LABELS:");
const QByteArray LocksHeader = QByteArrayLiteral("VIDEO OUTPUT LOCKS:");
const QByteArray RoutingHeader = QByteArrayLiteral("VIDEO OUTPUT ROUTING:");

// A port index: a few decimal digits, below Ports.
std::optional<int> portIndex(QByteArrayView text)
{
    // No more than three digits are read, so the value cannot overflow; "007" reads as 7, and 8 is
    // refused.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= Ports)
        return std::nullopt;
    return value;
}

// "A B" with blanks around and between tolerated; nothing else.
std::optional<std::pair<QByteArray, QByteArray>> twoFields(const QByteArray &line)
{
    // simplified turns "  3   5 " into "3 5". A line of blanks only splits into one empty field
    // and is refused.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    return std::pair{fields[0], fields[1]};
}

std::optional<RouteLine> routeLine(const QByteArray &line)
{
    const auto fields = twoFields(line);
    if (!fields)
        return std::nullopt;
    const auto output = portIndex(fields->first);
    const auto input = portIndex(fields->second);
    if (!output || !input)
        return std::nullopt;
    return RouteLine{*output, *input};
}

std::optional<LockLine> lockLine(const QByteArray &line)
{
    const auto fields = twoFields(line);
    if (!fields)
        return std::nullopt;
    const auto output = portIndex(fields->first);
    // The action must be exactly one letter.
    if (!output || fields->second.size() != 1)
        return std::nullopt;
    switch (fields->second.front()) {
    case 'O':
        return LockLine{*output, LockAction::Take};
    case 'U':
        return LockLine{*output, LockAction::Release};
    case 'F':
        return LockLine{*output, LockAction::Force};
    default:
        return std::nullopt;
    }
}

// "3 Projector": the index, one space, the text (which may be empty).
std::optional<LabelLine> labelLine(const QByteArray &line)
{
    // Only the first space separates: "3  A" gives label " A", and "3" alone gives an empty label.
    const qsizetype space = line.indexOf(' ');
    const auto index = portIndex(space < 0 ? QByteArrayView(line) : line.first(space));
    if (!index)
        return std::nullopt;
    return LabelLine{*index, space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1))};
}

// Every line read by one rule, or the whole block refused.
template <typename Line, typename Rule>
bool readAll(const QList<QByteArray> &lines, Rule rule, std::vector<Line> &out)
{
    // A rejected line leaves earlier lines in out; changes throws the whole Request away in that
    // case.
    for (const QByteArray &text : lines) {
        const std::optional<Line> line = rule(text);
        if (!line)
            return false;
        out.push_back(*line);
    }
    return true;
}

Request refused()
{
    return Request{};
}

// A header with lines that is not one of these three leaves ok false and is refused.
Request changes(const ReceivedBlock &block)
{
    Request r;
    bool ok = false;
    if (block.header == RoutingHeader) {
        r.kind = RequestKind::Route;
        ok = readAll(block.lines, routeLine, r.routes);
    } else if (block.header == InputLabelsHeader || block.header == OutputLabelsHeader) {
        r.kind = block.header == InputLabelsHeader ? RequestKind::InputLabels
                                                   : RequestKind::OutputLabels;
        ok = readAll(block.lines, labelLine, r.labels);
    } else if (block.header == LocksHeader) {
        r.kind = RequestKind::Locks;
        ok = readAll(block.lines, lockLine, r.locks);
    }
    return ok ? r : refused();
}

std::optional<RequestKind> askFor(const QByteArray &header)
{
    if (header == DeviceHeader)
        return RequestKind::AskDevice;
    if (header == InputLabelsHeader)
        return RequestKind::AskInputLabels;
    if (header == OutputLabelsHeader)
        return RequestKind::AskOutputLabels;
    if (header == LocksHeader)
        return RequestKind::AskLocks;
    if (header == RoutingHeader)
        return RequestKind::AskRouting;
    return std::nullopt;
}

// The closing blank line is what a reader takes as the block's end.
QByteArray block(const QByteArray &header, const QList<QByteArray> &lines)
{
    QByteArray text = header + '\n';
    for (const QByteArray &line : lines)
        text += line + '\n';
    return text + '\n';
}

QByteArray labelsBlock(const QByteArray &header, const QString &unnamed,
                       const std::vector<LabelLine> &labels)
{
    QList<QByteArray> lines;
    for (const LabelLine &label : labels) {
        // A name that is empty after cleaning reads by its number from 1: index 2 gives "2 Input
        // 3".
        const QString name = cleanIoName(label.text);
        lines << QByteArray::number(label.index) + ' ' +
                     (name.isEmpty() ? unnamed.arg(label.index + 1) : name).toUtf8();
    }
    return block(header, lines);
}
} // namespace

std::vector<ReceivedBlock> BlockReader::feed(QByteArrayView bytes)
{
    std::vector<ReceivedBlock> done;
    // Each LF-terminated piece ends a line. A tail with no LF stays in line_ for the next feed.
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (!discardingLine_) {
            // A 600-byte line breaks the cap on the piece that crosses it. Only the bytes before
            // that are kept, and never more than the cap plus one.
            if (line_.size() + piece.size() > MaxLineBytes + 1) { // + 1: a CR before the LF
                overflow();
                // Bytes up to the next LF are then dropped as they come.
                discardingLine_ = true;
                line_.clear();
            } else {
                line_ += piece;
            }
        }
        if (end < 0)
            break;
        endLine(done);
        // Moves past the LF that ended the line.
        bytes = bytes.sliced(end + 1);
    }
    return done;
}

void BlockReader::endLine(std::vector<ReceivedBlock> &done)
{
    if (line_.endsWith('\r'))
        line_.chop(1);
    const bool wasDiscarding = discardingLine_;
    discardingLine_ = false;
    const QByteArray line = std::exchange(line_, {});
    // overflow already made the block tooLong and open, so it is delivered, and refused, at the
    // next empty line.
    if (wasDiscarding)
        return; // the end of a line already refused
    // An empty line ends an open block; empty lines between blocks do nothing.
    if (line.isEmpty()) {
        if (inBlock_)
            done.push_back(std::exchange(block_, {}));
        inBlock_ = false;
        return;
    }
    if (!inBlock_) {
        inBlock_ = true;
        block_.header = line;
    } else if (block_.lines.size() >= MaxBlockLines) {
        overflow();
    } else if (!block_.tooLong) {
        block_.lines << line;
    }
}

void BlockReader::overflow()
{
    // Also opens a block when the cap breaks on a first line, so the bytes up to the next empty
    // line are taken as one refused block.
    inBlock_ = true;
    block_.tooLong = true;
    block_.lines.clear();
}

Request parseRequest(const ReceivedBlock &block)
{
    // A broken block is refused whatever its header says.
    if (block.tooLong)
        return refused();
    if (block.header == PingHeader)
        return Request{RequestKind::Ping, {}, {}, {}};
    // A header alone is an ask. An unknown header alone is refused.
    if (block.lines.isEmpty()) {
        const auto ask = askFor(block.header);
        return ask ? Request{*ask, {}, {}, {}} : refused();
    }
    return changes(block);
}

QByteArray preambleBlock()
{
    return block("PROTOCOL PREAMBLE:", {"Version: 2.8"});
}

QByteArray deviceBlock(const HubIdentity &identity)
{
    return block(DeviceHeader, {"Device present: true", "Model name: RIDADU 8R8",
                                "Friendly name: " + cleanIoName(identity.friendlyName).toUtf8(),
                                "Unique ID: " + identity.uniqueId.toUtf8(), "Video inputs: 8",
                                "Video processing units: 0", "Video outputs: 8",
                                "Video monitoring outputs: 0", "Serial ports: 0"});
}

QByteArray deviceAbsentBlock()
{
    return block(DeviceHeader, {"Device present: false"});
}

QByteArray endPreludeBlock()
{
    return block("END PRELUDE:", {});
}

QByteArray ackBlock()
{
    return block("ACK", {});
}

QByteArray nakBlock()
{
    return block("NAK", {});
}

QByteArray inputLabelsBlock(const std::vector<LabelLine> &labels)
{
    return labelsBlock(InputLabelsHeader, QStringLiteral("Input %1"), labels);
}

QByteArray outputLabelsBlock(const std::vector<LabelLine> &labels)
{
    return labelsBlock(OutputLabelsHeader, QStringLiteral("Output %1"), labels);
}

QByteArray locksBlock(const std::vector<std::pair<int, LockState>> &locks)
{
    QList<QByteArray> lines;
    for (const auto &[output, state] : locks)
        lines << QByteArray::number(output) + ' ' + char(state);
    return block(LocksHeader, lines);
}

QByteArray routingBlock(const std::vector<RouteLine> &routes)
{
    QList<QByteArray> lines;
    for (const RouteLine &route : routes)
        lines << QByteArray::number(route.output) + ' ' + QByteArray::number(route.input);
    return block(RoutingHeader, lines);
}

QString uniqueIdFor(QByteArrayView switcherKey)
{
    const QByteArray digest = QCryptographicHash::hash(switcherKey, QCryptographicHash::Sha1);
    // Six bytes of the SHA-1 digest give the 12 upper-case hex digits.
    return QString::fromLatin1(digest.first(6).toHex().toUpper());
}

QString uniqueIdOnThisMachine(const QString &place)
{
    QByteArray machine = QSysInfo::machineUniqueId();
    // Where Qt has no machine id, the host name is used instead.
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8();
    // The "/" keeps the machine key and the place apart in the hashed text.
    return uniqueIdFor(machine + '/' + place.toUtf8());
}

} // namespace ridadu::videohub
