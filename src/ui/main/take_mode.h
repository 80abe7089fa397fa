#pragma once
// Take mode: a crosspoint click stages its route instead of sending it; Take
// (or Enter on the grid) sends every staged route at once, the outputs that
// take one input in one frame, and Cancel (or Escape) drops them. Locked
// outputs cannot be staged; closing the line drops what is staged. On or off
// is kept in the settings.

#include "model/routing_change.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;
class QPushButton;
class QWidget;

namespace ridadu {

class CrosspointGrid;
class RoomSetup;
class RoutingHistory;
class RoutingStatusLine;
class SwitcherSession;
enum class SendResult;

class TakeMode : public QObject {
    Q_OBJECT
public:
    using ReportSendFailure = std::function<void(SendResult)>;

    TakeMode(SwitcherSession &session, RoutingHistory &history, const RoomSetup &setup,
             CrosspointGrid &grid, RoutingStatusLine &status, ReportSendFailure reportFailure,
             QWidget &window);

    // "Take mode" (Ctrl+T), checkable.
    QAction *toggleAction() const { return toggle_; }
    bool isOn() const;
    // Replaces the output's staged input; a locked output stages nothing.
    void stage(int input, int output);
    // Drops the staged routes of outputs that have been locked since.
    void dropLocked(std::uint8_t lockedOutputs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void turn(bool on);
    void take();
    void cancel();
    void dropOnLineClosed();
    void showStaged();
    std::uint8_t stagedOutputs() const;

    SwitcherSession &session_;
    RoutingHistory &history_;
    const RoomSetup &setup_;
    CrosspointGrid &grid_;
    RoutingStatusLine &status_;
    ReportSendFailure reportFailure_;
    QAction *toggle_;
    QPushButton *takeButton_;
    QPushButton *cancelButton_;
    InputPerOutput staged_{};
};

} // namespace ridadu
