#pragma once
// Keeps the lamps and every face true to changes made at the switcher's
// front panel or with its IR remote, which the switcher does not announce:
// when the line has been quiet for the interval, it asks for the routing with
// the connection check (one frame each way). Never while a reply is awaited,
// an EDID transfer holds the line or a register read waits, nor while paused.
// What the answer changes is noted in the traffic log as changed at the
// switcher; the lamps and faces follow from routingReported as always.

#include <QObject>
#include <QTimer>

#include <array>
#include <map>

namespace ridadu {

class SwitcherSession;

class KeepInStep : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxIntervalSeconds = 3600;
    // How long a register read may wait for its value before the line is free.
    static constexpr int RegisterReplyMs = 2000;

    explicit KeepInStep(SwitcherSession &session, QObject *parent = nullptr);

    // 0 turns it off; 1..MaxIntervalSeconds.
    void setIntervalSeconds(int seconds);
    int intervalSeconds() const { return intervalSeconds_; }
    // While a device window holds the switcher in a mode of its own.
    void setPaused(bool paused) { paused_ = paused; }

signals:
    // Outputs (key) whose input (value) the answer to an ask changed.
    void changedAtSwitcher(const std::map<int, int> &inputOfOutput);

private:
    void lineActive();
    void askIfFree();
    bool lineBusy() const;
    void onSent(const QByteArray &bytes);
    void onFrame(const QByteArray &frame);

    SwitcherSession &session_;
    int intervalSeconds_ = 0;
    bool paused_ = false;
    bool asked_ = false; // the answer to our own ask is still to come
    QTimer quiet_;
    QTimer registerRead_;            // runs while a register read waits for its value
    std::array<int, 8> known_{};     // each output's input as last reported; 0: none yet
    std::map<int, int> inThisFrame_; // what the frame being acted on reports
};

} // namespace ridadu
