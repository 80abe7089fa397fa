#pragma once
// Every user-visible message, title and caption, exactly as the switcher's
// software has always shown them (odd spellings, trailing spaces and the
// full-width "！" included), so each is fixed in one place.

#include <QString>

// Texts of the other windows live beside this file, one header per window family.
#include "core/texts_edid.h"
#include "core/texts_ir.h"
#include "core/texts_network.h"
#include "core/texts_ports.h"
#include "core/texts_settings.h"

namespace ridadu::texts {

// Titles
inline const QString TitleError = QStringLiteral("ERROR");
inline const QString TitleWarning = QStringLiteral("Warning");
inline const QString TitleWarningUpper = QStringLiteral("WARNING");
inline const QString TitleDevice = QStringLiteral("Ridadu-8R8");
inline const QString MainWindowCaption = QStringLiteral("RIDADU 8R8");

// Messages
inline const QString OpenPortFail = QStringLiteral("open serial port fail\uFF01 ");
inline const QString PortNotOpen = QStringLiteral("Com port is not open! ");
inline const QString DeviceNotConnect = QStringLiteral("Device is not connect!");
inline const QString NoCommand = QStringLiteral("There is no command\uFF01 ");
inline const QString EdidReadFailed =
    QStringLiteral("Please make sure that the HDMI input and output connected!");

// Connection controls
inline const QString Connect = QStringLiteral("Connect");
inline const QString Disconnect = QStringLiteral("Disconnect");
inline const QString Connected = QStringLiteral("Connected");
inline const QString ConnectState = QStringLiteral("Connect State");
inline const QString ComSelect = QStringLiteral("Com Select");

// Buttons that open the other windows
inline const QString EdidSetButton = QStringLiteral("EDID Set");
inline const QString SetIpButton = QStringLiteral("Set IP ");
inline const QString SettingButton = QStringLiteral("Setting");
inline const QString IrSetButton = QStringLiteral("IR SET");
inline const QString IrMatrixButton = QStringLiteral("IR MATRIX");
inline const QString StatusButton = QStringLiteral("Status");

// Matrix control and debug panel
inline const QString AllLabel = QStringLiteral("All:");
inline const QString RecallLabel = QStringLiteral("Recall:");
inline const QString SaveLabel = QStringLiteral("Save:");
inline const QString InputPrefix = QStringLiteral("Input");
inline const QString ModePrefix = QStringLiteral("Mode");
inline const QString ResetButton = QStringLiteral("Reset");
inline const QString DebugFrame = QStringLiteral("Debug");
inline const QString ChipIndexLabel = QStringLiteral("ChipIndex");
inline const QString SlaveAddrLabel = QStringLiteral("Slave addr");
inline const QString RegAddrLabel = QStringLiteral("Reg Addr");
inline const QString ValueLabel = QStringLiteral("Value");
inline const QString ReadButton = QStringLiteral("Read");
inline const QString WriteButton = QStringLiteral("Write");
inline const QString DebugFieldsMissing =
    QStringLiteral("Please slect the input port and set the device address,reg address ");

// Hex terminal
inline const QString MessageFrame = QStringLiteral("Message");
inline const QString ReceiveHex = QStringLiteral("Receive(Hex)");
inline const QString SendHex = QStringLiteral("Send(Hex)");
inline const QString Clear = QStringLiteral("Clear");
inline const QString Send = QStringLiteral("Send");

// Our own additions: reasons and hints shown beside the messages above.
inline const QString ConnectionLost = QStringLiteral("The connection to %1 was lost: %2");
inline const QString DialoutHint =
    QStringLiteral("Permission denied usually means your user is not in the \"dialout\" group. "
                   "Add it with: sudo usermod -aG dialout $USER, then log out and in again.");
inline const QString BusyHint = QStringLiteral("Another program, or another copy of this one, is "
                                               "using this port. Close it and press Connect.");
// The program that holds the port, and its process id.
inline const QString HeldByProgram =
    QStringLiteral("%1 (process %2) holds this port. ridadu-ctl commands reach the switcher "
                   "through it, and so do Videohub panels when it serves them; stop it to use "
                   "the port here.");
inline const QString BadHexToken =
    QStringLiteral("Send(Hex) token %1 (\"%2\") is not one or two hex digits. Separate bytes with "
                   "single spaces, for example: 7B 7B 12 01 00 03 7D 7D. Nothing was sent.");
inline const QString EmptyHexToken = QStringLiteral(
    "Send(Hex) token %1 is empty: the text has a doubled, leading or trailing space. "
    "Separate bytes with single spaces, for example: 7B 7B 12 01 00 03 7D 7D. Nothing was sent.");

} // namespace ridadu::texts
