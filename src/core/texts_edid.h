#pragma once
// User-visible texts of the edid windows, exactly as the switcher's software shows them.

#include <QString>

namespace ridadu::texts {

// EDID window
inline const QString EdidCaption = QStringLiteral("EDID");
inline const QString OpenEdid = QStringLiteral("Open EDID");
inline const QString SaveAs = QStringLiteral("Save as");
inline const QString Download = QStringLiteral("Download");
inline const QString ReadEdid = QStringLiteral("Read EDID");
inline const QString PortSelect = QStringLiteral("Port Select");
inline const QString ProgressStart = QStringLiteral("0%");
inline const QString ProgressEnd = QStringLiteral("100%");
inline const QString EdidColumnHeader =
    QStringLiteral("00  01  02  03  04  05  06  07  08  09  0A  0B  0C  0D  0E  0F");
// "EDID(*.bin)|*.bin": one entry, description EDID(*.bin), pattern *.bin.
inline const QString EdidFileFilter = QStringLiteral("EDID(*.bin)");

// Messages
inline const QString EdidFormatError = QStringLiteral("EDID format error!");
inline const QString EdidChecksumError = QStringLiteral("EDID CheckSum error!");
inline const QString TimeOut = QStringLiteral("Time Out!");

// Status texts
inline const QString StatusOpenEdid = QStringLiteral("Open EDID ");
inline const QString StatusEdidError = QStringLiteral("EDID error!");
inline const QString StatusChecksumError = QStringLiteral("CheckSum error!");
inline const QString StatusReadEdidOk = QStringLiteral("Read EDID OK!");
inline const QString StatusSaveDone = QStringLiteral("Save done!");
inline const QString StatusDownloading = QStringLiteral("EDID Download... ");
inline const QString StatusWriteOk = QStringLiteral("Write OK!");
inline const QString StatusReading = QStringLiteral("EDID Readding... ");
inline const QString StatusReadOk = QStringLiteral("Read OK!");
inline const QString StatusTimeOut = QStringLiteral("Time Out!");

// Our own additions: why a download was refused, and file failures with their reasons.
inline const QString EdidGridShort =
    QStringLiteral("The grid ends before all 256 values: the value for row %1, column %2 is "
                   "missing. Fill all 16 lines of 16 values.");
inline const QString EdidGridBadValue =
    QStringLiteral("Line %1, column %2 of the grid: \"%3\" is not a two-digit hex value (it "
                   "would be the value for row %4, column %5).");
inline const QString EdidNothingSent = QStringLiteral(" Nothing was sent.");
inline const QString EdidPartialDownload =
    QStringLiteral(" The download stopped after %1 of 256 values: the switcher now holds a partial "
                   "EDID for input %2. Correct the grid and download again; a full download is "
                   "needed.");
inline const QString StatusDownloadStopped = QStringLiteral("Download stopped: partial EDID");
inline const QString EdidFileOpenFail = QStringLiteral("Cannot read \"%1\": %2");
inline const QString EdidFileSaveFail =
    QStringLiteral("Cannot save \"%1\": %2. The file was not changed.");

inline const QString StatusConnectionLost = QStringLiteral("Connection lost.");
} // namespace ridadu::texts
