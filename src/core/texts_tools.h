/*
 * Declares the texts of the Traffic window, the Names window, the output locks and the
 * command-line options for the log file and the port list. Markers %1, %2 are filled in order by
 * the caller's arg calls.
 */
#pragma once
// User-visible texts of the tool windows: the traffic log, names and locks.

#include "core/text_constant.h"

namespace ridadu::texts {

// Context menu of Receive(Hex)
RIDADU_TEXT(ShowTrafficLog, "Show traffic log…");

// Traffic window
RIDADU_TEXT(TrafficCaption, "Traffic");
RIDADU_TEXT(TrafficTime, "Time");
RIDADU_TEXT(TrafficDirection, "Direction");
RIDADU_TEXT(TrafficBytes, "Bytes");
RIDADU_TEXT(TrafficMeaning, "Meaning");
RIDADU_TEXT(TrafficFilter, "Filter:");
RIDADU_TEXT(TrafficFilterHint, "Show only rows containing…");
RIDADU_TEXT(TrafficFollow, "Follow");
RIDADU_TEXT(TrafficClear, "Clear");
RIDADU_TEXT(TrafficSave, "Save…");
RIDADU_TEXT(TrafficSaveCaption, "Save traffic log");
// This is Qt file-dialog filter syntax: ";;" separates the entries, each a label followed by its
// patterns in parentheses.
RIDADU_TEXT(TrafficSaveFilter, "Text (*.txt *.log);;CSV (*.csv);;All files (*)");
// %1 is the number of rows and %2 the file path.
RIDADU_TEXT(TrafficSaved, "Saved %1 rows to %2");
// Ends in a colon, the same shape as NamesFileUnreadable and NamesExportFailed.
RIDADU_TEXT(TrafficSaveFailed, "Could not save the traffic log to %1:");
RIDADU_TEXT(TitleProgram, "Ridadu-8R8");
RIDADU_TEXT(ReplaceSavedFile, "%1 already exists. Replace it?");

// Names window
RIDADU_TEXT(ShowNames, "Names…");
RIDADU_TEXT(NamesCaption, "Names");
RIDADU_TEXT(NamesInputs, "Inputs");
RIDADU_TEXT(NamesOutputs, "Outputs");
RIDADU_TEXT(NamesInput, "Input %1");
RIDADU_TEXT(NamesOutput, "Output %1");
RIDADU_TEXT(NamesImport, "Import…");
RIDADU_TEXT(NamesExport, "Export…");
RIDADU_TEXT(NamesClose, "Close");
// Uses the same filter syntax as TrafficSaveFilter, with JSON files first.
RIDADU_TEXT(NamesFileFilter, "Names (*.json);;All files (*)");
RIDADU_TEXT(NamesImportCaption, "Import names");
RIDADU_TEXT(NamesExportCaption, "Export names");
// %1 is the file and %2 a lowercase reason such as NamesFileTooLarge, followed by the sentence's
// own stop.
RIDADU_TEXT(NamesImportRefused,
            "The names in %1 were not imported: %2. The current names are kept.");
RIDADU_TEXT(NamesFileTooLarge, "the file is larger than 64 KiB");
RIDADU_TEXT(NamesFileUnreadable, "Could not read %1:");
RIDADU_TEXT(NamesExportFailed, "Could not export the names to %1:");

// Output locks
RIDADU_TEXT(LockOutput, "Lock output %1");
RIDADU_TEXT(LockOutputs, "Lock outputs");
RIDADU_TEXT(LockedOutputLabel, "Output %1 is locked");
// The two adjacent literals are joined by the compiler into one string.
RIDADU_TEXT(LockedButton, "Output %1 is locked: this button sends nothing. Unlock it from the "
                          "right-click menu.");
RIDADU_TEXT(AllOutputsLocked, "Every output is locked; nothing was sent.");
// %1 is the preset and %2 the locked outputs.
RIDADU_TEXT(RecallWithLocks, "Recalling preset %1 also changes the locked %2 inside the switcher. "
                             "Recall it anyway?");
RIDADU_TEXT(LockedOneOutput, "output %1");
RIDADU_TEXT(LockedSomeOutputs, "outputs %1");

// --log FILE
RIDADU_TEXT(LogFileUnwritable, "Cannot write the traffic log file %1: %2");
RIDADU_TEXT(LogOptionHelp, "Append the traffic log to FILE as it happens.");
RIDADU_TEXT(LogOptionValue, "FILE");
RIDADU_TEXT(ListPortsOptionHelp,
            "Print the COM numbers and the devices they stand for, then quit.");
// The embedded \n splits the message into two lines: the failure with its reason, then where the
// log is still kept.
RIDADU_TEXT(LogFileStopped,
            "Writing the traffic log file %1 failed: %2\nThe file is no longer written; "
            "the Traffic window keeps the log.");

} // namespace ridadu::texts
