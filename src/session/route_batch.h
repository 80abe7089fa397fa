#pragma once
// Sends several routes as one frame per input, each after the switcher has
// answered the one before (or after ReplyWaitMs without an answer): replies
// that follow one another without a pause would run together into one frame
// too long to read, and their outputs' lamps would never change. Batches sent
// while one is going out wait their turn; closing the line drops what waits.

#include "model/routing_change.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <utility>

namespace ridadu {

class SwitcherSession;
enum class SendResult;

class RouteBatch : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyWaitMs = 500;

    explicit RouteBatch(SwitcherSession &session, QObject *parent = nullptr);

    // Each output among `outputs` to its input in `inputs`, inputs in ascending
    // order. Nothing goes out on a closed port; else the first frame goes out
    // now, unless an earlier batch is still going out.
    SendResult send(const InputPerOutput &inputs, std::uint8_t outputs);
    bool isSending() const { return replyWait_.isActive(); }

signals:
    // A later frame of a batch could not be written.
    void sendFailed(SendResult result);

private:
    SendResult sendNext();
    void sendNextOrSayWhy();
    void drop();

    SwitcherSession &session_;
    QList<std::pair<int, std::uint8_t>> waiting_; // input, outputs
    QTimer replyWait_;
};

} // namespace ridadu
