#pragma once
// User-visible texts of the ir windows, exactly as the switcher's software shows them.

#include "core/text_constant.h"

namespace ridadu::texts {

// IR code editor
RIDADU_TEXT(IrSetCaption, "IR CODE SET");
RIDADU_TEXT(ReadCode, "Read Code");
RIDADU_TEXT(WriteCode, "Write Code");
RIDADU_TEXT(WaitToModifyCode, "Wait to modify code");
RIDADU_TEXT(ReceiveCode, "Receive Code");
RIDADU_TEXT(CustomCode, "Custom Code:");
RIDADU_TEXT(DataCode, "Data Code:");
RIDADU_TEXT(IrRowLabel, "Output%1");
RIDADU_TEXT(IrPreviousColumn, "<");
RIDADU_TEXT(IrNextColumn, ">");
RIDADU_TEXT(FormatError, "format error!");
RIDADU_TEXT(SameCode, "the same code!");

// IR routing window
RIDADU_TEXT(IrMatrixCaption, "IRMRX");
RIDADU_TEXT(IrAll, "ALL:");
RIDADU_TEXT(IrPortItem, "IR PORT%1");
RIDADU_TEXT(IrStatus, "Status");
// Our own addition: what assistive technology reads for each "1" ... "8" button.
RIDADU_TEXT(IrRouteButtonName, "%1: IR PORT%2");

} // namespace ridadu::texts
