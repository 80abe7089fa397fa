/*
 * Turns ridadu-ctl's arguments into a CtlInvocation, or into an exit code and message.
 * parseCtlArguments takes options from any position and collects the other words. verbArguments
 * then reads the verb and hands the words to a per-verb parser that fills the ControlCommand.
 * Every helper returns an optional Failure, and the first one found ends parsing. --force is
 * applied to the invocation only after the verb has parsed, and --verify is checked last, once the
 * verb is known.
 */
#include "cli/ctl_arguments.h"

#include "core/frame_format.h"
#include "core/tcp_address.h"
#include "core/texts_local.h"
#include "core/texts_ports.h"
#include "model/edid_image.h"
#include "model/edid_summary.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace ridadu {

namespace {

struct Failure {
    int exitCode;
    QString message;
};

// A cursor over the verb words. take() returns an empty string past the end, which number() then
// reports as missing.
class Words {
public:
    explicit Words(QStringList words) : words_(std::move(words)) {}
    bool atEnd() const { return next_ >= words_.size(); }
    QString take() { return atEnd() ? QString() : words_[next_++]; }
    // Consumes every remaining word, so a later noMore() always passes.
    QStringList rest()
    {
        const QStringList r = words_.mid(next_);
        next_ = words_.size();
        return r;
    }

private:
    QStringList words_;
    qsizetype next_ = 0;
};

std::optional<Failure> usage(const QString &message)
{
    return Failure{exitcode::Usage, message};
}

// A decimal number from low to high, named for the message when it is not one.
std::optional<Failure> number(const QString &word, const char *what, int low, int high, int &out)
{
    // At most nine digits, so toInt() cannot overflow an int. Signs, spaces and other text give
    // -1, which lies below every lower bound used here.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const int value = digits.match(word).hasMatch() ? word.toInt() : -1;
    // Example: "9" for an input of 1-8 gives "input must be 1-8, not '9'"; an empty word gives
    // "input missing (1-8)".
    if (value < low || value > high)
        return usage(
            word.isEmpty()
                ? QStringLiteral("%1 missing (%2-%3)").arg(QLatin1String(what)).arg(low).arg(high)
                : QStringLiteral("%1 must be %2-%3, not '%4'")
                      .arg(QLatin1String(what))
                      .arg(low)
                      .arg(high)
                      .arg(word));
    out = value;
    return std::nullopt;
}

// One or two hex digits, 0x allowed.
std::optional<Failure> hexByteWord(const QString &word, const char *what, std::uint8_t &out)
{
    // At most two hex digits are allowed, so the value always fits in a byte.
    static const QRegularExpression hex(QStringLiteral("^(0[xX])?[0-9A-Fa-f]{1,2}$"));
    if (!hex.match(word).hasMatch())
        return usage(QStringLiteral("%1 must be a hex byte (00-FF), not '%2'")
                         .arg(QLatin1String(what), word));
    out = std::uint8_t(word.toUInt(nullptr, 16));
    return std::nullopt;
}

std::optional<Failure> noMore(Words &words)
{
    // Names only the first extra word.
    if (!words.atEnd())
        return usage(QStringLiteral("unexpected argument '%1'").arg(words.take()));
    return std::nullopt;
}

std::optional<Failure> routeArguments(Words &words, CtlInvocation &inv)
{
    ControlCommand &c = inv.command;
    // The input stays 1-based here, as typed.
    if (auto f = number(words.take(), "input", 1, 8, c.input))
        return f;
    const QStringList outputs = words.rest();
    if (outputs.isEmpty())
        return usage(QStringLiteral("route needs outputs (1-8) or 'all'"));
    // "all" counts only as the sole output word; mixed with numbers it fails as an output that is
    // not a number.
    if (outputs == QStringList{QStringLiteral("all")}) {
        c.outputs = 0xFF;
        inv.allOutputs = true;
        return std::nullopt;
    }
    for (const QString &word : outputs) {
        int output = 0;
        if (auto f = number(word, "output", 1, 8, output))
            return f;
        // Outputs are ORed into a mask with bit output - 1, so repeats are harmless. Example:
        // "route 2 1 3" gives outputs 0x05.
        c.outputs |= std::uint8_t(1u << (output - 1));
    }
    return std::nullopt;
}

// The read EDID is saved whole next to path and renamed over it: the folder
// must take a new file, which only trying shows (root passes every mode check).
std::optional<Failure> writableOutput(const QString &path)
{
    const QFileInfo out(path);
    if (!QFileInfo(out.absolutePath()).isDir())
        return usage(
            QStringLiteral("cannot write '%1': no folder %2").arg(path, out.absolutePath()));
    if (out.exists() && !out.isFile())
        return usage(texts::FileNotRegular.arg(path));
    // The probe file is removed when it goes out of scope; only the ability to create it is
    // tested.
    QTemporaryFile probe(out.absolutePath() + QStringLiteral("/.ridadu-ctl-XXXXXX"));
    if (!probe.open())
        return usage(QStringLiteral("cannot write '%1': %2").arg(path, probe.errorString()));
    return std::nullopt;
}

std::optional<Failure> edidWriteFile(const QString &path, bool force, ControlCommand &c)
{
    QFile file(path);
    // Checked before the open, so an empty path gets its own message rather than an open error.
    if (path.isEmpty())
        return usage(QStringLiteral("edid write needs a FILE"));
    // A device or a FIFO has no size to check and may never end or never come.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return usage(texts::FileNotRegular.arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return usage(QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()));
    // Reads one byte more than the largest size, so a longer file shows up as the wrong size. The
    // message reports the file's full size.
    const QByteArray bytes = file.read(EdidSize + 1);
    if (bytes.size() != EdidBlockSize && bytes.size() != EdidSize)
        return usage(QStringLiteral("'%1' is not an EDID file: it holds %2 bytes, not 128 or 256")
                         .arg(path)
                         .arg(file.size()));
    EdidImage image{};
    // The image starts zeroed, so a 128-byte file leaves the second block all zeros.
    std::copy(bytes.begin(), bytes.end(), image.begin());
    // --force skips the check. Otherwise a wrong header is named before any checksum, and the
    // refusal uses the Refused exit code, not Usage.
    if (!force && judgeEdid(image) != EdidVerdict::Valid) {
        const int failing = failingChecksumBlocks(image);
        const QString why = !hasEdidHeader(image)
                                ? QStringLiteral("its header is wrong")
                                : QStringLiteral("the checksum of block %1 is wrong")
                                      .arg(failingBlocksText(failing));
        return Failure{exitcode::Refused,
                       QStringLiteral("'%1' fails the EDID check: %2 (--force writes it anyway)")
                           .arg(path, why)};
    }
    // Whatever the file size, the command always carries the full EdidSize bytes.
    c.bytes = QByteArray(reinterpret_cast<const char *>(image.data()), EdidSize);
    return std::nullopt;
}

std::optional<Failure> edidArguments(Words &words, bool force, CtlInvocation &inv)
{
    ControlCommand &c = inv.command;
    const QString action = words.take();
    if (action == u"read")
        c.verb = ControlVerb::EdidRead;
    else if (action == u"write")
        c.verb = ControlVerb::EdidWrite;
    else
        return usage(QStringLiteral("edid takes read or write, not '%1'").arg(action));
    if (auto f = number(words.take(), "input", 1, 8, c.input))
        return f;
    if (c.verb == ControlVerb::EdidWrite) {
        // Options were already collected, so -o is known here and is refused with a write.
        if (!inv.edidOutput.isEmpty())
            return usage(QStringLiteral("-o belongs to edid read"));
        if (auto f = edidWriteFile(words.take(), force, c))
            return f;
    } else if (!inv.edidOutput.isEmpty()) {
        // A read with -o checks the output folder up front; without -o nothing is checked.
        if (auto f = writableOutput(inv.edidOutput))
            return f;
    }
    return noMore(words);
}

std::optional<Failure> registerArguments(Words &words, ControlCommand &c)
{
    const QString action = words.take();
    if (action == u"read")
        c.verb = ControlVerb::RegisterRead;
    else if (action == u"write")
        c.verb = ControlVerb::RegisterWrite;
    else
        return usage(QStringLiteral("register takes read or write, not '%1'").arg(action));
    // Chips count from 1 like inputs; DEV, REG and VAL are hex bytes.
    if (auto f = number(words.take(), "chip", 1, 8, c.chip))
        return f;
    if (auto f = hexByteWord(words.take(), "DEV", c.device))
        return f;
    if (auto f = hexByteWord(words.take(), "REG", c.reg))
        return f;
    if (c.verb == ControlVerb::RegisterWrite)
        if (auto f = hexByteWord(words.take(), "VAL", c.value))
            return f;
    return noMore(words);
}

std::optional<Failure> sendArguments(Words &words, ControlCommand &c)
{
    // Takes every remaining word, so no noMore() follows.
    const QStringList tokens = words.rest();
    if (tokens.isEmpty())
        return usage(QStringLiteral("send needs hex bytes, such as 7B 7B 12 01 00 03 7D 7D"));
    // Each argument as Send(Hex) takes its text: single-space separated hex.
    const HexParseResult parsed = parseHexTokens(tokens.join(u' '));
    if (!parsed.bytes)
        return usage(QStringLiteral("'%1' is not a hex byte").arg(parsed.badToken));
    c.bytes = *parsed.bytes;
    return std::nullopt;
}

std::optional<Failure> verbArguments(Words &words, bool force, CtlInvocation &inv)
{
    ControlCommand &c = inv.command;
    const QString verb = words.take();
    if (verb.isEmpty())
        return usage(QStringLiteral("no verb given"));
    if (verb == u"status") {
        c.verb = ControlVerb::Status;
    } else if (verb == u"route") {
        c.verb = ControlVerb::Route;
        // Verbs with their own parser return its result directly; those parsers end with noMore()
        // or consume every word themselves.
        return routeArguments(words, inv);
    } else if (verb == u"recall" || verb == u"save") {
        c.verb = verb == u"recall" ? ControlVerb::Recall : ControlVerb::Save;
        if (auto f = number(words.take(), "preset", 1, 8, c.preset))
            return f;
    } else if (verb == u"edid") {
        return edidArguments(words, force, inv);
    } else if (verb == u"register") {
        return registerArguments(words, c);
    } else if (verb == u"reset") {
        c.verb = ControlVerb::Reset;
    } else if (verb == u"send") {
        c.verb = ControlVerb::Send;
        return sendArguments(words, c);
    } else if (verb == u"monitor") {
        // monitor only sets the flag and leaves the verb field as it was.
        inv.monitor = true;
    } else {
        return usage(QStringLiteral("unknown verb '%1'").arg(verb));
    }
    return noMore(words);
}
} // namespace

QString ctlUsage()
{
    return QStringLiteral(
        "Usage: ridadu-ctl [--port COMn|PATH|tcp://HOST:PORT] [--json] [--timeout MS] VERB ...\n"
        "       ridadu-ctl --help | -h | --version\n"
        "  status                       the routing, one line per output\n"
        "  route IN OUT... [--force]    a locked output is refused unless --force\n"
        "  route IN all [--force]       the unlocked outputs; --force takes the locked too\n"
        "  recall N [--force]           preset 1-8; refused while an output is locked\n"
        "  save N                       preset 1-8\n"
        "  edid read IN [-o|--output FILE]  the 256 bytes of input IN, as a file or as hex\n"
        "  edid write IN FILE [--verify] [--force]\n"
        "  register read CHIP DEV REG | register write CHIP DEV REG VAL\n"
        "  reset\n"
        "  send HEX...                  raw bytes; prints every reply frame\n"
        "  monitor                      every frame both ways until interrupted\n"
        "Inputs, outputs, presets and chips count from 1. Exit codes: 0 done, 2 usage,\n"
        "3 port cannot be opened, 4 no answer, 5 refused (a locked output, or the EDID check\n"
        "failed). With --json an error is also one JSON object on standard output.\n"
        "See ridadu-ctl(1).\n");
}

const QStringList &ctlOptionWords()
{
    // Only words starting with "--" are checked against this list; other single-dash words fall
    // through to the verb words.
    static const QStringList words{"--help",   "-h",     "--version", "--json", "--force",
                                   "--verify", "--port", "--timeout", "-o",     "--output"};
    return words;
}

CtlParse parseCtlArguments(const QStringList &arguments)
{
    CtlInvocation inv;
    bool force = false;
    QStringList words;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Takes the following argument as the value and skips past it; nullopt when the option is
        // the last word.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        // An unknown option before --help still wins, because words are handled in order.
        if (a.startsWith(u"--") && !ctlOptionWords().contains(a))
            return {std::nullopt, exitcode::Usage, QStringLiteral("unknown option '%1'").arg(a)};
        if (a == u"--help" || a == u"-h")
            return {std::nullopt, exitcode::Success, ctlUsage()};
        if (a == u"--version")
            return {std::nullopt, exitcode::Success,
                    QStringLiteral("ridadu-ctl " RIDADU_VERSION "\n")};
        if (a == u"--json") {
            inv.json = true;
        } else if (a == u"--force") {
            force = true;
        } else if (a == u"--verify") {
            inv.command.verify = true;
        } else if (a == u"--port" || a == u"--timeout" || a == u"-o" || a == u"--output") {
            const auto v = value();
            if (!v || v->isEmpty())
                return {std::nullopt, exitcode::Usage, QStringLiteral("%1 needs a value").arg(a)};
            if (a == u"--port") {
                QString reason; // names the address already
                // Only a value that looks like a TCP address is validated; anything else is kept
                // as a port name.
                if (looksLikeTcpAddress(*v) && !parseTcpAddress(*v, &reason))
                    return {std::nullopt, exitcode::Usage, reason};
                // A repeated option keeps its last value.
                inv.port = *v;
            } else if (a == u"--timeout") {
                int ms = 0;
                if (auto f = number(*v, "--timeout", 1, MaxCommandTimeoutMs, ms))
                    return {std::nullopt, f->exitCode, f->message};
                inv.command.timeoutMs = ms;
            } else {
                inv.edidOutput = *v;
            }
        } else {
            words << a;
        }
    }
    Words verbWords(words);
    if (auto f = verbArguments(verbWords, force, inv))
        return {std::nullopt, f->exitCode, f->message};
    // Set only after the verb words parse, so a failure returns nothing half-filled.
    inv.force = force;
    // The verb is known only after verbArguments, so this check has to come last.
    if (inv.command.verify && inv.command.verb != ControlVerb::EdidWrite)
        return {std::nullopt, exitcode::Usage, QStringLiteral("--verify belongs to edid write")};
    return {inv, exitcode::Success, {}};
}

} // namespace ridadu
