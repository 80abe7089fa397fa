/*
 * Watches every frame the session sends and turns each route frame into per-output expectations
 * with one deadline. Each expectation is struck off when routingReported brings the wanted input.
 * A single-shot timer, armed for the earliest deadline, collects everything due within
 * SameMomentMs of it. It compares that against the last input each output reported and announces
 * the misses as one line. A sent recall clears all expectations, and so do closing and losing the
 * line; reported_ is kept.
 */
#include "session/route_check.h"

#include "core/frame_format.h"
#include "core/texts_routing.h"
#include "session/switcher_session.h"

namespace ridadu {

namespace {
// Requests sent together (a Take's frames) run out together and share a line.
constexpr int SameMomentMs = 100;
constexpr int Outputs = 8;
constexpr int RouteFrameSize = 9; // 7B 7B 01 02 input mask checksum 7D 7D

// QByteArray holds signed chars; the cast keeps values above 7F from turning negative in
// comparisons.
std::uint8_t byteAt(const QByteArray &bytes, int i)
{
    return std::uint8_t(bytes[i]);
}

bool isFrameOf(const QByteArray &bytes, std::uint8_t code, int payloadSize)
{
    return bytes.size() == payloadSize + FrameOverhead && byteAt(bytes, 0) == FrameOpen &&
           byteAt(bytes, 1) == FrameOpen && byteAt(bytes, 2) == code &&
           byteAt(bytes, 3) == payloadSize && byteAt(bytes, int(bytes.size()) - 1) == FrameClose &&
           byteAt(bytes, int(bytes.size()) - 2) == FrameClose;
}
} // namespace

QList<RouteMiss> routeMisses(const std::map<int, int> &wanted, const std::map<int, int> &reported)
{
    QList<RouteMiss> misses;
    // An output missing from reported counts as 0, so it still makes a miss: wanted {3:2} with
    // reported {} gives {3, 2, 0}.
    for (const auto &[output, input] : wanted) {
        const auto found = reported.find(output);
        const int said = found == reported.end() ? 0 : found->second;
        if (said != input)
            misses.append({output, input, said});
    }
    return misses;
}

QString routeMissText(const QList<RouteMiss> &misses)
{
    QStringList parts;
    // A known reported input picks the stayed-on text; 0 picks the did-not-take text.
    for (const RouteMiss &m : misses)
        parts << (m.reported ? texts::OutputStayedOnInput.arg(m.output).arg(m.reported)
                             : texts::OutputDidNotTakeInput.arg(m.output).arg(m.wanted));
    QString text = parts.join(QStringLiteral(", "));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

RouteCheck::RouteCheck(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session)
{
    clock_.start();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RouteCheck::checkDue);
    connect(&session_, &SwitcherSession::bytesSent, this, &RouteCheck::onSent);
    connect(&session_, &SwitcherSession::routingReported, this, &RouteCheck::onReported);
    // Nothing can be reported on a closed line; a new one starts afresh.
    const auto forget = [this] {
        pending_.clear();
        timer_.stop();
    };
    connect(&session_, &SwitcherSession::closed, this, forget);
    connect(&session_, &SwitcherSession::connectionLost, this, forget);
}

void RouteCheck::onSent(const QByteArray &bytes)
{
    // A recall moves outputs to a preset whose routing is unknown, so every wait still standing is
    // ended rather than reported as missed.
    if (isFrameOf(bytes, code::RecallPreset, 1)) {
        pending_.clear();
        timer_.stop();
        return;
    }
    // Only the two-byte-payload route frame, 9 bytes in all, sets expectations.
    if (bytes.size() != RouteFrameSize || !isFrameOf(bytes, code::Route, 2))
        return;
    std::map<int, int> wanted;
    // Byte 5 picks the outputs and byte 4 is the zero-based input: 03 with 81 expects outputs 1
    // and 8 on input 4.
    for (int k = 0; k < Outputs; ++k)
        if (byteAt(bytes, 5) & (1u << k))
            wanted[k + 1] = byteAt(bytes, 4) + 1;
    expect(wanted);
}

void RouteCheck::expect(const std::map<int, int> &inputOfOutput)
{
    // Every output of one request shares this deadline, so they fall due together and make one
    // line.
    const qint64 deadline = clock_.elapsed() + ReplyTimeMs;
    for (const auto &[output, input] : inputOfOutput)
        if (output >= 1 && output <= Outputs)
            pending_[output] = {input, deadline};
    armTimer();
}

void RouteCheck::onReported(int output, int input)
{
    // This is recorded before any match is looked for, so checkDue can name the input an output
    // actually stayed on.
    reported_[std::size_t(output - 1)] = input;
    const auto found = pending_.find(output);
    // A report of another input leaves the wait standing; the output may still reach the wanted
    // input before its deadline.
    if (found == pending_.end() || found->second.wanted != input)
        return;
    pending_.erase(found);
    if (pending_.empty()) {
        timer_.stop();
        emit allTaken();
    }
}

void RouteCheck::checkDue()
{
    const qint64 now = clock_.elapsed();
    std::map<int, int> wanted, reported;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Deadlines up to SameMomentMs ahead are taken now too, so a Take's frames, sent a few ms
        // apart, end up in one line.
        if (it->second.deadlineMs > now + SameMomentMs) {
            ++it;
            continue;
        }
        wanted[it->first] = it->second.wanted;
        // A 0 here is left out of reported, so the miss reads as never reported.
        if (const int said = reported_[std::size_t(it->first - 1)])
            reported[it->first] = said;
        it = pending_.erase(it);
    }
    armTimer();
    const QList<RouteMiss> misses = routeMisses(wanted, reported);
    if (misses.isEmpty())
        return;
    const QString text = routeMissText(misses);
    session_.traffic().recordNote(text);
    emit routeNotTaken(misses, text);
}

void RouteCheck::armTimer()
{
    if (pending_.empty()) {
        timer_.stop();
        return;
    }
    qint64 first = pending_.begin()->second.deadlineMs;
    for (const auto &[output, p] : pending_)
        first = std::min(first, p.deadlineMs);
    // A deadline already past gives 0, and the timer fires on the next pass of the event loop.
    timer_.start(int(std::max<qint64>(0, first - clock_.elapsed())));
}

} // namespace ridadu
