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
inline const QString EdidNothingChanged = QStringLiteral(" Nothing was changed.");
inline const QString EdidPartialDownload =
    QStringLiteral(" The download stopped after %1 of 256 values: the switcher now holds a partial "
                   "EDID for input %2. Correct the grid and download again; a full download is "
                   "needed.");
// One EDID transfer at a time: who holds the switcher's EDID mode, and the input
// the refused transfer was for (or the one the holder works on).
inline const QString EdidModeHeldByWindow =
    QStringLiteral("Input %1 was not touched: the EDID window holds the switcher's EDID mode. "
                   "Close the EDID window first.");
inline const QString EdidModeHeldByCommand =
    QStringLiteral("A ridadu-ctl command holds the switcher's EDID mode for input %1. Press "
                   "\"EDID Set\" again when it is done; nothing was sent.");
inline const QString StatusDownloadStopped = QStringLiteral("Download stopped: partial EDID");
inline const QString EdidFileOpenFail = QStringLiteral("Cannot read \"%1\": %2");
inline const QString EdidFileSaveFail =
    QStringLiteral("Cannot save \"%1\": %2. The file was not changed.");

// Which block's own checksum failed, after "CheckSum error!".
inline const QString StatusChecksumBlocks = QStringLiteral("CheckSum error! (block %1)");
inline const QString EdidBlocksBoth = QStringLiteral("0 and 1");

// The EDID summary.
// %1: the eight bytes found, in hex, perhaps followed by them as text.
inline const QString NotAnEdid =
    QStringLiteral("Not an EDID: bytes 0–7 are %1, not 00 FF FF FF FF FF FF 00.");
// Problems first: how many, and a few words on each for the status line.
inline const QString EdidOneProblem = QStringLiteral("1 problem");
inline const QString EdidSomeProblems = QStringLiteral("%1 problems");
inline const QString StatusEdidProblems = QStringLiteral("%1: %2");
inline const QString EdidBriefNotAnEdid = QStringLiteral("not an EDID");
inline const QString EdidBriefChecksum = QStringLiteral("block %1 checksum");
inline const QString EdidBriefExtensionCount = QStringLiteral("extension count (byte 126)");
inline const QString EdidBriefFileCut = QStringLiteral("file longer than 256 bytes");
inline const QString EdidBriefFileShort = QStringLiteral("file shorter than one block");
inline const QString EdidBriefDataBlocks = QStringLiteral("CTA-861 data blocks");
inline const QString EdidWarnFileShort =
    QStringLiteral("The file held only %1 bytes; the rest of the image is zeros.");
inline const QString EdidGridEmpty = QStringLiteral("The grid is empty: open or read an EDID.");
inline const QString EdidWarnExtensionsMore =
    QStringLiteral("Byte 126 says %1 extension blocks, but the image holds only one; a source "
                   "will look for blocks that are not there.");
inline const QString EdidWarnExtensionsNone =
    QStringLiteral("Byte 126 says there is no extension block, but the second block holds data; "
                   "a source will ignore it.");
inline const QString EdidWarnZeroExtension =
    QStringLiteral("Byte 126 says there is one extension block, but the second block is all "
                   "zeros.");
inline const QString EdidWarnDataBlockOverrun =
    QStringLiteral("The CTA-861 data block at byte %1 of its extension block runs %2 byte(s) past "
                   "the data block area (bytes 4–%3, as byte 2 says); only what lies inside the "
                   "area was read.");
inline const QString EdidWarnFileCut =
    QStringLiteral("The file held %1 bytes (%2 blocks); only the first 256 bytes were loaded, so "
                   "%3 block(s) were dropped.");

// Fix checksums, Verify and Compare.
inline const QString FixChecksums = QStringLiteral("Fix checksums");
inline const QString StatusChecksumsFixed =
    QStringLiteral("Checksums fixed: byte 127 = %1, byte 255 = %2");
inline const QString StatusChecksumsAlreadyRight = QStringLiteral("Checksums already right");
inline const QString Verify = QStringLiteral("Verify");
inline const QString StatusVerifying = QStringLiteral("Verifying... ");
inline const QString StatusVerified = QStringLiteral("Verified");
inline const QString StatusVerifyMismatch =
    QStringLiteral("Verify failed at offset 0x%1: wrote %2, read back %3");
inline const QString EdidVerifyAdvice =
    QStringLiteral(". Input %1 does not hold what was sent: download again, and if it still "
                   "differs, the switcher's EDID store may be faulty.");
inline const QString Compare = QStringLiteral("Compare...");
inline const QString CompareTitle = QStringLiteral("Compare EDID");
inline const QString CompareSame = QStringLiteral("The grid and the file hold the same 256 bytes.");
inline const QString CompareDiffers = QStringLiteral("%1 offset(s) differ:");
inline const QString CompareRow = QStringLiteral("0x%1: grid %2, file %3");

inline const QString StatusConnectionLost = QStringLiteral("Connection lost.");
} // namespace ridadu::texts
