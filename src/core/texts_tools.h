#pragma once
// User-visible texts of the tool windows: the traffic log, names and locks.

#include <QString>

namespace ridadu::texts {

// Context menu of Receive(Hex)
inline const QString ShowTrafficLog = QStringLiteral("Show traffic log…");

// Traffic window
inline const QString TrafficCaption = QStringLiteral("Traffic");
inline const QString TrafficTime = QStringLiteral("Time");
inline const QString TrafficDirection = QStringLiteral("Direction");
inline const QString TrafficBytes = QStringLiteral("Bytes");
inline const QString TrafficMeaning = QStringLiteral("Meaning");
inline const QString TrafficFilter = QStringLiteral("Filter:");
inline const QString TrafficFilterHint = QStringLiteral("Show only rows containing…");
inline const QString TrafficFollow = QStringLiteral("Follow");
inline const QString TrafficClear = QStringLiteral("Clear");
inline const QString TrafficSave = QStringLiteral("Save…");
inline const QString TrafficSaveCaption = QStringLiteral("Save traffic log");
inline const QString TrafficSaveFilter =
    QStringLiteral("Text (*.txt *.log);;CSV (*.csv);;All files (*)");
inline const QString TrafficSaved = QStringLiteral("Saved %1 rows to %2");
inline const QString TrafficSaveFailed = QStringLiteral("Could not save the traffic log to %1:");
inline const QString TitleProgram = QStringLiteral("Ridadu-8R8");
inline const QString ReplaceSavedFile = QStringLiteral("%1 already exists. Replace it?");

// Names window
inline const QString ShowNames = QStringLiteral("Names…");
inline const QString NamesCaption = QStringLiteral("Names");
inline const QString NamesInputs = QStringLiteral("Inputs");
inline const QString NamesOutputs = QStringLiteral("Outputs");
inline const QString NamesInput = QStringLiteral("Input %1");
inline const QString NamesOutput = QStringLiteral("Output %1");
inline const QString NamesImport = QStringLiteral("Import…");
inline const QString NamesExport = QStringLiteral("Export…");
inline const QString NamesClose = QStringLiteral("Close");
inline const QString NamesFileFilter = QStringLiteral("Names (*.json);;All files (*)");
inline const QString NamesImportCaption = QStringLiteral("Import names");
inline const QString NamesExportCaption = QStringLiteral("Export names");
inline const QString NamesImportRefused =
    QStringLiteral("The names in %1 were not imported: %2. The current names are kept.");
inline const QString NamesFileTooLarge = QStringLiteral("the file is larger than 64 KiB");
inline const QString NamesFileUnreadable = QStringLiteral("Could not read %1:");
inline const QString NamesExportFailed = QStringLiteral("Could not export the names to %1:");

// Output locks
inline const QString LockOutput = QStringLiteral("Lock output %1");
inline const QString LockOutputs = QStringLiteral("Lock outputs");
inline const QString LockedOutputLabel = QStringLiteral("Output %1 is locked");
inline const QString LockedButton =
    QStringLiteral("Output %1 is locked: this button sends nothing. Unlock it from the "
                   "right-click menu.");
inline const QString AllOutputsLocked = QStringLiteral("Every output is locked; nothing was sent.");
inline const QString RecallWithLocks =
    QStringLiteral("Recalling preset %1 also changes the locked %2 inside the switcher. "
                   "Recall it anyway?");
inline const QString LockedOneOutput = QStringLiteral("output %1");
inline const QString LockedSomeOutputs = QStringLiteral("outputs %1");

// --log FILE
inline const QString LogFileUnwritable = QStringLiteral("Cannot write the traffic log file %1: %2");
inline const QString LogOptionHelp =
    QStringLiteral("Append the traffic log to FILE as it happens.");
inline const QString LogOptionValue = QStringLiteral("FILE");
inline const QString ListPortsOptionHelp =
    QStringLiteral("Print the COM numbers and the devices they stand for, then quit.");
inline const QString LogFileStopped =
    QStringLiteral("Writing the traffic log file %1 failed: %2\nThe file is no longer written; "
                   "the Traffic window keeps the log.");

} // namespace ridadu::texts
