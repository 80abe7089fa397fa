#pragma once
// User-visible texts of routing: a route the switcher did not take, changes
// made at the switcher itself, Take mode and undoing routing changes.

#include "core/text_constant.h"

namespace ridadu::texts {

// One output each, joined with ", " into one line whose first letter is raised.
RIDADU_TEXT(OutputStayedOnInput, "output %1 stayed on input %2");
RIDADU_TEXT(OutputDidNotTakeInput, "output %1 did not take input %2");
// In the traffic log, %1 as "input 3 → output 2, input 1 → output 5".
RIDADU_TEXT(ChangedAtSwitcher, "changed at the switcher: %1");
RIDADU_TEXT(InputToOutput, "input %1 → output %2");

// Ports window
RIDADU_TEXT(KeepInStepBox,
            "Keep in step: ask the switcher for its routing when the line is quiet for");
RIDADU_TEXT(KeepInStepUnit, " s");

// Take mode
RIDADU_TEXT(TakeModeAction, "Take mode");
RIDADU_TEXT(TakeButton, "Take");
RIDADU_TEXT(CancelButton, "Cancel");
RIDADU_TEXT(PendingInput, "pending: input %1");
RIDADU_TEXT(PendingToolTip, "Pending: input %1. Take (Enter) sends it, Cancel (Escape) drops it.");
RIDADU_TEXT(StagedDroppedLineClosed, "Staged routes dropped: the line closed.");

// Undo and redo
RIDADU_TEXT(UndoRoutingAction, "Undo last routing change");
RIDADU_TEXT(RedoRoutingAction, "Redo routing change");
// "Undo: outputs 1–8 back from input 3"
RIDADU_TEXT(UndoChange, "Undo: %1 back from %2");
// "Redo: outputs 1–8 to input 3"
RIDADU_TEXT(RedoChange, "Redo: %1 to %2");
RIDADU_TEXT(OneOutput, "output %1");
RIDADU_TEXT(SomeOutputs, "outputs %1");
RIDADU_TEXT(OneInput, "input %1");
RIDADU_TEXT(SomeInputs, "inputs %1");
RIDADU_TEXT(UndoVerb, "Undo");
RIDADU_TEXT(RedoVerb, "Redo");
// "Undo left the locked output 4 in place."
RIDADU_TEXT(LeftLockedInPlace, "%1 left the locked %2 in place.");
RIDADU_TEXT(LeftLockedNothingSent, "%1 left the locked %2 in place; nothing was sent.");

} // namespace ridadu::texts
