/*
 * Offers Undo and Redo of routing as window-wide actions on Ctrl+Z and Ctrl+Shift+Z. Their enabled
 * state and text follow RoutingHistory's changed signal. Triggering one asks the history to step
 * with the current lock mask and reports a failed send through the callback. It then says on the
 * status line which locked outputs were left alone.
 */
#include "ui/main/routing_undo.h"

#include "core/texts_routing.h"
#include "session/room_setup.h"
#include "session/routing_history.h"
#include "ui/main/routing_status_line.h"

#include <QAction>
#include <QWidget>

namespace ridadu {

namespace {
// Parented to owner for its lifetime and added to window, so its shortcut works anywhere in that
// window.
QAction *makeAction(const char *name, QKeySequence keys, QWidget &window, QObject *owner)
{
    auto *action = new QAction(owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // A focused text field takes these keys for itself before the window sees them.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    window.addAction(action);
    return action;
}
} // namespace

RoutingUndo::RoutingUndo(RoutingHistory &history, const RoomSetup &setup, RoutingStatusLine &status,
                         ReportSendFailure reportFailure, QWidget &window)
    : QObject(&window), history_(history), setup_(setup), status_(status),
      reportFailure_(std::move(reportFailure)),
      undo_(makeAction("undoRouting", QKeySequence(Qt::CTRL | Qt::Key_Z), window, this)),
      redo_(makeAction("redoRouting", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), window, this))
{
    connect(undo_, &QAction::triggered, this, [this] { step(true); });
    connect(redo_, &QAction::triggered, this, [this] { step(false); });
    connect(&history, &RoutingHistory::changed, this, &RoutingUndo::showNextSteps);
    // Called once here so both actions start in the right state before the history first changes.
    showNextSteps();
}

void RoutingUndo::showNextSteps()
{
    const RoutingChange *undo = history_.nextUndo();
    undo_->setEnabled(undo != nullptr);
    undo_->setText(undo ? undoText(*undo) : texts::UndoRoutingAction);
    const RoutingChange *redo = history_.nextRedo();
    redo_->setEnabled(redo != nullptr);
    redo_->setText(redo ? redoText(*redo) : texts::RedoRoutingAction);
}

void RoutingUndo::step(bool back)
{
    const std::uint8_t locked = setup_.lockedOutputs();
    const RoutingHistory::Step done = back ? history_.undo(locked) : history_.redo(locked);
    if (done.result != SendResult::Sent) {
        reportFailure_(done.result);
        // Other failures still update the status line below; a closed port leaves it as it was.
        if (done.result == SendResult::PortClosed)
            return;
    }
    const QString verb = back ? texts::UndoVerb : texts::RedoVerb;
    // Otherwise the line is emptied, clearing what an earlier step said.
    if (done.leftLocked)
        status_.say((done.routed ? texts::LeftLockedInPlace : texts::LeftLockedNothingSent)
                        .arg(verb, outputsText(done.leftLocked)));
    else
        status_.say({});
}

} // namespace ridadu
