#pragma once
// Undo and Redo of routing changes: "Undo last routing change" (Ctrl+Z) and
// its Redo (Ctrl+Shift+Z), named for what they will do. The keys work where
// the main window has the keyboard, except in a text field, which keeps
// Ctrl+Z for its typing. Locked outputs are left in place, and the status
// line says so.

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace ridadu {

class RoomSetup;
class RoutingHistory;
class RoutingStatusLine;
enum class SendResult;

class RoutingUndo : public QObject {
    Q_OBJECT
public:
    using ReportSendFailure = std::function<void(SendResult)>;

    RoutingUndo(RoutingHistory &history, const RoomSetup &setup, RoutingStatusLine &status,
                ReportSendFailure reportFailure, QWidget &window);

    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }

private:
    void step(bool back);
    void showNextSteps();

    RoutingHistory &history_;
    const RoomSetup &setup_;
    RoutingStatusLine &status_;
    ReportSendFailure reportFailure_;
    QAction *undo_;
    QAction *redo_;
};

} // namespace ridadu
