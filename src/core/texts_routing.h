#pragma once
// User-visible texts of routing: a route the switcher did not take, changes
// made at the switcher itself, Take mode and undoing routing changes.

#include <QString>

namespace ridadu::texts {

// One output each, joined with ", " into one line whose first letter is raised.
inline const QString OutputStayedOnInput = QStringLiteral("output %1 stayed on input %2");
inline const QString OutputDidNotTakeInput = QStringLiteral("output %1 did not take input %2");
// In the traffic log, %1 as "input 3 → output 2, input 1 → output 5".
inline const QString ChangedAtSwitcher = QStringLiteral("changed at the switcher: %1");
inline const QString InputToOutput = QStringLiteral("input %1 → output %2");

// Ports window
inline const QString KeepInStepBox =
    QStringLiteral("Keep in step: ask the switcher for its routing when the line is quiet for");
inline const QString KeepInStepUnit = QStringLiteral(" s");

// Take mode
inline const QString TakeModeAction = QStringLiteral("Take mode");
inline const QString TakeButton = QStringLiteral("Take");
inline const QString CancelButton = QStringLiteral("Cancel");
inline const QString PendingInput = QStringLiteral("pending: input %1");
inline const QString PendingToolTip =
    QStringLiteral("Pending: input %1. Take (Enter) sends it, Cancel (Escape) drops it.");
inline const QString StagedDroppedLineClosed =
    QStringLiteral("Staged routes dropped: the line closed.");

// Undo and redo
inline const QString UndoRoutingAction = QStringLiteral("Undo last routing change");
inline const QString RedoRoutingAction = QStringLiteral("Redo routing change");
// "Undo: outputs 1–8 back from input 3"
inline const QString UndoChange = QStringLiteral("Undo: %1 back from %2");
// "Redo: outputs 1–8 to input 3"
inline const QString RedoChange = QStringLiteral("Redo: %1 to %2");
inline const QString OneOutput = QStringLiteral("output %1");
inline const QString SomeOutputs = QStringLiteral("outputs %1");
inline const QString OneInput = QStringLiteral("input %1");
inline const QString SomeInputs = QStringLiteral("inputs %1");
inline const QString UndoVerb = QStringLiteral("Undo");
inline const QString RedoVerb = QStringLiteral("Redo");
// "Undo left the locked output 4 in place."
inline const QString LeftLockedInPlace = QStringLiteral("%1 left the locked %2 in place.");
inline const QString LeftLockedNothingSent =
    QStringLiteral("%1 left the locked %2 in place; nothing was sent.");

} // namespace ridadu::texts
