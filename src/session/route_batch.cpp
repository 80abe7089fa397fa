/*
 * Queues one input and output-mask pair per input and sends them one at a time through the
 * session. The single-shot replyWait_ both marks that a frame is out and moves on when the
 * switcher answers or stays silent. A received frame or a timeout leads to sendNextOrSayWhy.
 * Closing or losing the line clears the queue and the timer.
 */
#include "session/route_batch.h"

#include "session/switcher_session.h"

namespace ridadu {

RouteBatch::RouteBatch(SwitcherSession &session, QObject *parent)
    : QObject(parent), session_(session)
{
    replyWait_.setSingleShot(true);
    replyWait_.setInterval(ReplyWaitMs);
    // After the answer's effects, so its routing is known before the next frame.
    connect(&session, &SwitcherSession::frameReceived, this, [this] {
        if (!replyWait_.isActive())
            return; // no frame of ours waits for it
        replyWait_.stop();
        sendNextOrSayWhy();
    });
    connect(&replyWait_, &QTimer::timeout, this, &RouteBatch::sendNextOrSayWhy);
    connect(&session, &SwitcherSession::closed, this, &RouteBatch::drop);
    connect(&session, &SwitcherSession::connectionLost, this, &RouteBatch::drop);
}

SendResult RouteBatch::send(const InputPerOutput &inputs, std::uint8_t outputs)
{
    if (!session_.isOpen())
        return SendResult::PortClosed;
    const auto byInput = outputsByInput(inputs, outputs);
    for (int k = 0; k < 8; ++k)
        if (const std::uint8_t mask = byInput[std::size_t(k)])
            waiting_.append({k + 1, mask});
    // While a frame waits, the new pairs only queue behind it and Sent is returned.
    return replyWait_.isActive() ? SendResult::Sent : sendNext();
}

SendResult RouteBatch::sendNext()
{
    if (waiting_.isEmpty())
        return SendResult::Sent;
    const auto [input, outputs] = waiting_.takeFirst();
    // The timer starts before the write, so a failed write still lets the next pair follow after
    // ReplyWaitMs.
    replyWait_.start();
    return session_.routeToOutputs(input, outputs);
}

void RouteBatch::sendNextOrSayWhy()
{
    // Only later frames land here; the first frame's result goes back to the caller of send.
    if (const SendResult result = sendNext(); result != SendResult::Sent)
        emit sendFailed(result);
}

void RouteBatch::drop()
{
    waiting_.clear();
    replyWait_.stop();
}

} // namespace ridadu
