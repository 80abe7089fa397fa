#pragma once
// Every user-visible message, title and caption, exactly as the switcher's
// software has always shown them (odd spellings, trailing spaces and the
// full-width "！" included), so each is fixed in one place.

#include "core/text_constant.h"

// Texts of the other windows live beside this file, one header per window family.
#include "core/texts_edid.h"
#include "core/texts_ir.h"
#include "core/texts_network.h"
#include "core/texts_ports.h"
#include "core/texts_settings.h"

namespace ridadu::texts {

// Titles
RIDADU_TEXT(TitleError, "ERROR");
RIDADU_TEXT(TitleWarning, "Warning");
RIDADU_TEXT(TitleWarningUpper, "WARNING");
RIDADU_TEXT(TitleDevice, "Ridadu-8R8");
RIDADU_TEXT(MainWindowCaption, "RIDADU 8R8");

// Messages
RIDADU_TEXT(OpenPortFail, "open serial port fail\uFF01 ");
RIDADU_TEXT(PortNotOpen, "Com port is not open! ");
RIDADU_TEXT(DeviceNotConnect, "Device is not connect!");
RIDADU_TEXT(NoCommand, "There is no command\uFF01 ");
RIDADU_TEXT(EdidReadFailed, "Please make sure that the HDMI input and output connected!");

// Connection controls
RIDADU_TEXT(Connect, "Connect");
RIDADU_TEXT(Disconnect, "Disconnect");
RIDADU_TEXT(Connected, "Connected");
RIDADU_TEXT(ConnectState, "Connect State");
RIDADU_TEXT(ComSelect, "Com Select");

// Buttons that open the other windows
RIDADU_TEXT(EdidSetButton, "EDID Set");
RIDADU_TEXT(SetIpButton, "Set IP ");
RIDADU_TEXT(SettingButton, "Setting");
RIDADU_TEXT(IrSetButton, "IR SET");
RIDADU_TEXT(IrMatrixButton, "IR MATRIX");
RIDADU_TEXT(StatusButton, "Status");

// Matrix control and debug panel
RIDADU_TEXT(AllLabel, "All:");
RIDADU_TEXT(RecallLabel, "Recall:");
RIDADU_TEXT(SaveLabel, "Save:");
RIDADU_TEXT(InputPrefix, "Input");
RIDADU_TEXT(ModePrefix, "Mode");
RIDADU_TEXT(ResetButton, "Reset");
RIDADU_TEXT(DebugFrame, "Debug");
RIDADU_TEXT(ChipIndexLabel, "ChipIndex");
RIDADU_TEXT(SlaveAddrLabel, "Slave addr");
RIDADU_TEXT(RegAddrLabel, "Reg Addr");
RIDADU_TEXT(ValueLabel, "Value");
RIDADU_TEXT(ReadButton, "Read");
RIDADU_TEXT(WriteButton, "Write");
RIDADU_TEXT(DebugFieldsMissing,
            "Please slect the input port and set the device address,reg address ");

// Hex terminal
RIDADU_TEXT(MessageFrame, "Message");
RIDADU_TEXT(ReceiveHex, "Receive(Hex)");
RIDADU_TEXT(SendHex, "Send(Hex)");
RIDADU_TEXT(Clear, "Clear");
RIDADU_TEXT(Send, "Send");

// Our own additions: reasons and hints shown beside the messages above.
RIDADU_TEXT(ConnectionLost, "The connection to %1 was lost: %2");
RIDADU_TEXT(DialoutHint,
            "Permission denied usually means your user is not in the \"dialout\" group. "
            "Add it with: sudo usermod -aG dialout $USER, then log out and in again.");
RIDADU_TEXT(BusyHint, "Another program, or another copy of this one, is "
                      "using this port. Close it and press Connect.");
// The program that holds the port, and its process id.
RIDADU_TEXT(HeldByProgram,
            "%1 (process %2) holds this port. ridadu-ctl commands reach the switcher "
            "through it, and so do Videohub panels when it serves them; stop it to use "
            "the port here.");
RIDADU_TEXT(BadHexToken,
            "Send(Hex) token %1 (\"%2\") is not one or two hex digits. Separate bytes with "
            "single spaces, for example: 7B 7B 12 01 00 03 7D 7D. Nothing was sent.");
RIDADU_TEXT(
    EmptyHexToken,
    "Send(Hex) token %1 is empty: the text has a doubled, leading or trailing space. "
    "Separate bytes with single spaces, for example: 7B 7B 12 01 00 03 7D 7D. Nothing was sent.");

} // namespace ridadu::texts
