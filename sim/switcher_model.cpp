/*
 * Turns parsed stream items into switcher behaviour and log lines. Bytes go through the
 * StreamParser, and handle() dispatches each item. Frames reach act(), which switches on the code
 * and returns an Outcome, a log text plus an optional reply frame. Text lines and broken or stray
 * bytes are only logged. The routing, presets, EDID stores, register map and EDID-mode flag
 * persist across calls. The stuck-output mask filters every routing change, whether it comes from
 * a frame or from the front panel. Log lines pile up until takeLog() drains them.
 */
#include "sim/switcher_model.h"

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "sim/edid_image.h"
#include "sim/log_text.h"

#include <algorithm>
#include <utility>

namespace ridadu::sim {

namespace {

// Output k is fed by input k; used at power-on, as every preset's starting value and by reset.
constexpr SwitcherModel::Routing PowerOnRouting{0, 1, 2, 3, 4, 5, 6, 7};

// Used only to label a text line as known or unknown in the log; no text command changes state or
// produces a reply.
const QByteArrayList TextMnemonics{"bc",  "ims", "irm", "iro", "stm", "sto", "sts", "rst", "sed",
                                   "smd", "sir", "slc", "swm", "utp", "ric", "wic", "srp"};

// Reads a byte as unsigned so values 0x80 and above do not turn negative through char.
std::uint8_t at(QByteArrayView p, qsizetype i)
{
    return static_cast<std::uint8_t>(p[i]);
}

// Example: mask 0x05 gives "1,3"; mask 0 gives "none".
QString outputList(std::uint8_t mask)
{
    QStringList outputs;
    for (int k = 0; k < SwitcherModel::Ports; ++k)
        if (mask & (1u << k))
            outputs.append(QString::number(k + 1));
    return outputs.isEmpty() ? QStringLiteral("none") : outputs.join(u',');
}

// A reply frame carrying only the code, with an empty payload.
QByteArray ack(std::uint8_t code)
{
    return buildFrame(code, QByteArrayView());
}

} // namespace

SwitcherModel::SwitcherModel(bool edidReadFails)
    : edidReadFails_(edidReadFails), routing_(PowerOnRouting)
{
    // Each EDID store starts from edidImage(i).
    presets_.fill(PowerOnRouting);
    for (int i = 0; i < Ports; ++i)
        edid_[i] = edidImage(i);
}

void SwitcherModel::setStoredEdid(int input, const QByteArray &image)
{
    // Longer images are cut and shorter ones zero-padded to exactly EdidImageSize bytes, so EDID
    // reads and writes can slice any allowed offset. input must be 0-7, as it indexes the array
    // unchecked.
    QByteArray store = image.left(EdidImageSize);
    store.resize(EdidImageSize, '\0');
    edid_[std::size_t(input)] = store;
}

QList<QByteArray> SwitcherModel::receive(QByteArrayView bytes)
{
    return handle(parser_.feed(bytes));
}

QList<QByteArray> SwitcherModel::expire()
{
    return handle(parser_.expire());
}

// Only Frame items can add a reply, at most one each, in arrival order; every other kind only
// logs.
QList<QByteArray> SwitcherModel::handle(const QList<StreamItem> &items)
{
    QList<QByteArray> replies;
    for (const StreamItem &item : items) {
        switch (item.kind) {
        case StreamItem::Kind::Frame:
            if (auto reply = handleFrame(item.bytes))
                replies.append(*reply);
            break;
        case StreamItem::Kind::Line:
        case StreamItem::Kind::Unterminated:
            handleText(item);
            break;
        case StreamItem::Kind::BrokenFrame:
            log_.append(QStringLiteral("!! %1: no 7D 7D where its length byte says the frame "
                                       "ends; resyncing")
                            .arg(spacedHex(item.bytes)));
            break;
        case StreamItem::Kind::Stray:
            log_.append(QStringLiteral("-- skipped stray bytes: %1").arg(spacedHex(item.bytes)));
            break;
        }
    }
    return replies;
}

std::optional<QByteArray> SwitcherModel::handleFrame(const QByteArray &frame)
{
    // The parser has already checked the size against this length byte, so the payload slice and
    // the checksum byte at 4 + n are in bounds.
    const int n = at(frame, 3);
    // The frame is acted on before its checksum is checked, so a bad checksum still changes state
    // and still gets its reply.
    const Outcome outcome = act(at(frame, 2), QByteArrayView(frame).sliced(4, n));
    log_.append(QStringLiteral("<- %1  %2").arg(spacedHex(frame), outcome.what));
    const std::uint8_t expected = frameChecksum(frame, 4 + n);
    if (at(frame, 4 + n) != expected)
        log_.append(QStringLiteral("!! checksum %1, expected %2 (acted on anyway)")
                        .arg(hexByte(at(frame, 4 + n)), hexByte(expected)));
    return outcome.reply;
}

void SwitcherModel::handleText(const StreamItem &item)
{
    const QString text = quotedText(item.bytes);
    QString what;
    // Unterminated text is never matched against the mnemonics.
    if (item.kind == StreamItem::Kind::Unterminated) {
        what = QStringLiteral("unterminated text %1 ignored").arg(text);
    } else {
        // The mnemonic is the first word of the trimmed line, matched case-sensitively. Example:
        // "sts 1\r\n" gives "sts", a known command.
        const QByteArray line = item.bytes.trimmed();
        const qsizetype space = line.indexOf(' ');
        const QByteArray mnemonic = space < 0 ? line : line.left(space);
        what = TextMnemonics.contains(mnemonic)
                   ? QStringLiteral("text command %1").arg(text)
                   : QStringLiteral("unknown text line %1 ignored").arg(text);
        if (!item.bytes.endsWith("\r\n"))
            what += QStringLiteral(" (LF without CR)");
    }
    log_.append(QStringLiteral("<- %1  %2").arg(spacedHex(item.bytes), what));
}

SwitcherModel::Outcome SwitcherModel::act(std::uint8_t c, QByteArrayView p)
{
    const auto size = p.size();
    // Computed once for every code that uses the first payload byte as a port or preset index,
    // which must be 0-7.
    const bool firstInRange = size > 0 && at(p, 0) < Ports;
    switch (c) {
    case code::ConnectionCheck:
        // The payload must be exactly one zero byte; the reply is the full routing status.
        if (p != QByteArrayView("\0", 1))
            return {QStringLiteral("connection check with unexpected payload ignored")};
        return {QStringLiteral("connection check"), fullStatus()};
    case code::Route: {
        if (size != 2 || !firstInRange)
            return {QStringLiteral("route ignored: needs input 00-07 and an output mask")};
        const std::uint8_t input = at(p, 0), mask = at(p, 1);
        // Stuck outputs are dropped from the mask, and the echo carries only the outputs that took
        // the route. Example: stuck 0x02 and payload 04 03 route input 5 to output 1 only and echo
        // 04 01.
        const std::uint8_t taken = route(input, mask);
        QString what =
            QStringLiteral("route input %1 to outputs %2").arg(input + 1).arg(outputList(mask));
        if (taken != mask)
            what += QStringLiteral(" (stuck, not taken: %1)").arg(outputList(mask & ~taken));
        return {what, buildFrame(code::Route, {input, taken})};
    }
    case code::SavePreset:
    case code::RecallPreset: {
        const bool save = c == code::SavePreset;
        if (size != 1 || !firstInRange)
            return {QStringLiteral("preset ignored: needs preset 00-07")};
        const int preset = at(p, 0);
        if (save) {
            // Saving copies the current routing, including what stuck outputs hold, and sends no
            // reply.
            presets_[preset] = routing_;
            return {QStringLiteral("save preset %1").arg(preset + 1)};
        }
        // Recall goes through applyRouting, so stuck outputs keep their input, and the reply is
        // the full status.
        applyRouting(presets_[preset]);
        return {QStringLiteral("recall preset %1").arg(preset + 1), fullStatus()};
    }
    // Network addresses are only logged: no state changes and no reply is sent.
    case code::NetworkAddress:
        if (p == QByteArrayView("\x01", 1))
            return {QStringLiteral("network address: automatic")};
        if (size == 5 && at(p, 0) == 0)
            return {QStringLiteral("network address: static %1.%2.%3.%4")
                        .arg(at(p, 1))
                        .arg(at(p, 2))
                        .arg(at(p, 3))
                        .arg(at(p, 4))};
        return {QStringLiteral("network address ignored: needs 01 or 00 a b c d")};
    case code::EdidMode:
        if (p == QByteArrayView("\0\0", 2) || p == QByteArrayView("\1\1", 2)) {
            // 00 00 enters EDID mode and 01 01 leaves it. The mode only adds a note to EDID read
            // and write logs; it never blocks them.
            edidMode_ = at(p, 0) == 0;
            return {edidMode_ ? QStringLiteral("enter EDID mode")
                              : QStringLiteral("leave EDID mode"),
                    ack(code::EdidMode)};
        }
        return {QStringLiteral("EDID mode ignored: needs 00 00 or 01 01")};
    case code::EdidRead:
        return edidRead(p);
    case code::EdidWrite:
        return edidWrite(p);
    case code::RegisterRead:
    case code::RegisterWrite: {
        const bool read = c == code::RegisterRead;
        if (size != (read ? 3 : 4) || !firstInRange)
            return {QStringLiteral("register access ignored: needs chip 00-07, device, register%1")
                        .arg(read ? QString() : QStringLiteral(", value"))};
        const std::uint8_t chip = at(p, 0), dev = at(p, 1), reg = at(p, 2);
        // Packs chip, device and register into one key. Example: chip 2, device 50, register 10
        // gives 0x025010.
        const std::uint32_t key = (std::uint32_t(chip) << 16) | (std::uint32_t(dev) << 8) | reg;
        const QString where = QStringLiteral("chip %1 device %2 register %3")
                                  .arg(chip)
                                  .arg(hexByte(dev), hexByte(reg));
        if (!read) {
            // A write sends no reply; a later read of the same key returns the value.
            registers_[key] = at(p, 3);
            return {QStringLiteral("register write %1 = %2").arg(where, hexByte(at(p, 3)))};
        }
        const auto found = registers_.find(key);
        // A register never written reads as 0.
        const std::uint8_t value = found == registers_.end() ? 0 : found->second;
        return {QStringLiteral("register read %1 = %2").arg(where, hexByte(value)),
                buildFrame(code::RegisterRead, {chip, dev, reg, value})};
    }
    case code::Reset:
        if (p != QByteArrayView("\x01", 1))
            return {QStringLiteral("reset ignored: needs payload 01")};
        // Only the routing returns to power-on values, except on stuck outputs; presets, EDID
        // stores, registers and EDID mode are kept. No reply is sent.
        applyRouting(PowerOnRouting);
        return {QStringLiteral("reset")};
    default:
        return {QStringLiteral("unknown code %1 ignored").arg(hexByte(c))};
    }
}

SwitcherModel::Outcome SwitcherModel::edidRead(QByteArrayView p)
{
    // The offset may be any value up to EdidImageSize - EdidChunk, not only a multiple of 16, so a
    // 16-byte slice always fits in the store.
    if (p.size() != 2 || at(p, 0) >= Ports || at(p, 1) > EdidImageSize - EdidChunk)
        return {QStringLiteral("EDID read ignored: needs input 00-07 and an offset up to F0")};
    const std::uint8_t port = at(p, 0), offset = at(p, 1);
    QString what =
        QStringLiteral("EDID read input %1 offset %2").arg(port + 1).arg(hexByte(offset));
    if (!edidMode_)
        what += QStringLiteral(" (outside EDID mode)");
    if (edidReadFails_)
        return {what + QStringLiteral(", failing (--edid-read-fails)"), ack(code::EdidReadFailed)};
    QByteArray payload;
    payload.append(char(port)).append(char(offset));
    // The reply payload is the port, the offset, then 16 store bytes.
    payload.append(edid_[port].sliced(offset, EdidChunk));
    return {what, buildFrame(code::EdidRead, payload)};
}

SwitcherModel::Outcome SwitcherModel::edidWrite(QByteArrayView p)
{
    if (p.size() != 2 + EdidChunk || at(p, 0) >= Ports || at(p, 1) > EdidImageSize - EdidChunk)
        return {QStringLiteral("EDID write ignored: needs input 00-07, an offset up to F0 and "
                               "16 bytes")};
    const std::uint8_t port = at(p, 0), offset = at(p, 1);
    // The 16 bytes overwrite the store in place; its size never changes.
    edid_[port].replace(offset, EdidChunk, p.sliced(2).toByteArray());
    QString what =
        QStringLiteral("EDID write input %1 offset %2").arg(port + 1).arg(hexByte(offset));
    // The default of -1 never falls in range. Example: offset 0x20 with a write at 0x18 covers
    // 0x18-0x27, so byte 0x20 is stored with its lowest bit flipped.
    if (corruptEdidOffset_ >= offset && corruptEdidOffset_ < offset + EdidChunk) {
        edid_[port][corruptEdidOffset_] = char(edid_[port][corruptEdidOffset_] ^ 0x01);
        what += QStringLiteral(" (byte %1 stored corrupted)")
                    .arg(hexByte(std::uint8_t(corruptEdidOffset_)));
    }
    if (!edidMode_)
        what += QStringLiteral(" (outside EDID mode)");
    return {what, ack(code::EdidWrite)};
}

void SwitcherModel::applyRouting(const Routing &routing)
{
    // Outputs whose stuck bit is set keep their current input.
    for (int k = 0; k < Ports; ++k)
        if (!(stuck_ & (1u << k)))
            routing_[std::size_t(k)] = routing[std::size_t(k)];
}

std::uint8_t SwitcherModel::route(std::uint8_t input, std::uint8_t outputs)
{
    // Example: outputs 0x0F with stuck 0x02 gives taken 0x0D.
    const std::uint8_t taken = outputs & ~stuck_;
    for (int k = 0; k < Ports; ++k)
        if (taken & (1u << k))
            routing_[std::size_t(k)] = input;
    return taken;
}

void SwitcherModel::routeFromFrontPanel(int input, std::uint8_t outputs)
{
    // The log shows only the outputs that took the change, and no frame is sent to the far end.
    const std::uint8_t taken = route(std::uint8_t(input), outputs);
    log_.append(QStringLiteral("-- front panel: input %1 to outputs %2")
                    .arg(input + 1)
                    .arg(outputList(taken)));
}

QByteArray SwitcherModel::fullStatus() const
{
    QByteArray payload;
    // The payload is eight bytes: the input feeding outputs 1 to 8, in order.
    for (std::uint8_t input : routing_)
        payload.append(char(input));
    return buildFrame(code::FullStatus, payload);
}

} // namespace ridadu::sim
