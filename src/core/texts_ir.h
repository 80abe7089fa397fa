#pragma once
// User-visible texts of the ir windows, exactly as the switcher's software shows them.

#include <QString>

namespace ridadu::texts {

// IR code editor
inline const QString IrSetCaption = QStringLiteral("IR CODE SET");
inline const QString ReadCode = QStringLiteral("Read Code");
inline const QString WriteCode = QStringLiteral("Write Code");
inline const QString WaitToModifyCode = QStringLiteral("Wait to modify code");
inline const QString ReceiveCode = QStringLiteral("Receive Code");
inline const QString CustomCode = QStringLiteral("Custom Code:");
inline const QString DataCode = QStringLiteral("Data Code:");
inline const QString IrRowLabel = QStringLiteral("Output%1");
inline const QString IrPreviousColumn = QStringLiteral("<");
inline const QString IrNextColumn = QStringLiteral(">");
inline const QString FormatError = QStringLiteral("format error!");
inline const QString SameCode = QStringLiteral("the same code!");

// IR routing window
inline const QString IrMatrixCaption = QStringLiteral("IRMRX");
inline const QString IrAll = QStringLiteral("ALL:");
inline const QString IrPortItem = QStringLiteral("IR PORT%1");
inline const QString IrStatus = QStringLiteral("Status");
// Our own addition: what assistive technology reads for each "1" ... "8" button.
inline const QString IrRouteButtonName = QStringLiteral("%1: IR PORT%2");

} // namespace ridadu::texts
