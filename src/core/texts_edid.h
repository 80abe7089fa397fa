#pragma once
// User-visible texts of the edid windows, exactly as the switcher's software shows them.

#include "core/text_constant.h"

namespace ridadu::texts {

// EDID window
RIDADU_TEXT(EdidCaption, "EDID");
RIDADU_TEXT(OpenEdid, "Open EDID");
RIDADU_TEXT(SaveAs, "Save as");
RIDADU_TEXT(Download, "Download");
RIDADU_TEXT(ReadEdid, "Read EDID");
RIDADU_TEXT(PortSelect, "Port Select");
RIDADU_TEXT(ProgressStart, "0%");
RIDADU_TEXT(ProgressEnd, "100%");
RIDADU_TEXT(EdidColumnHeader, "00  01  02  03  04  05  06  07  08  09  0A  0B  0C  0D  0E  0F");
// "EDID(*.bin)|*.bin": one entry, description EDID(*.bin), pattern *.bin.
RIDADU_TEXT(EdidFileFilter, "EDID(*.bin)");

// Messages
RIDADU_TEXT(EdidFormatError, "EDID format error!");
RIDADU_TEXT(EdidChecksumError, "EDID CheckSum error!");
RIDADU_TEXT(TimeOut, "Time Out!");

// Status texts
RIDADU_TEXT(StatusOpenEdid, "Open EDID ");
RIDADU_TEXT(StatusEdidError, "EDID error!");
RIDADU_TEXT(StatusChecksumError, "CheckSum error!");
RIDADU_TEXT(StatusReadEdidOk, "Read EDID OK!");
RIDADU_TEXT(StatusSaveDone, "Save done!");
RIDADU_TEXT(StatusDownloading, "EDID Download... ");
RIDADU_TEXT(StatusWriteOk, "Write OK!");
RIDADU_TEXT(StatusReading, "EDID Readding... ");
RIDADU_TEXT(StatusReadOk, "Read OK!");
RIDADU_TEXT(StatusTimeOut, "Time Out!");

// Our own additions: why a download was refused, and file failures with their reasons.
RIDADU_TEXT(EdidGridShort,
            "The grid ends before all 256 values: the value for row %1, column %2 is "
            "missing. Fill all 16 lines of 16 values.");
RIDADU_TEXT(EdidGridBadValue,
            "Line %1, column %2 of the grid: \"%3\" is not a two-digit hex value (it "
            "would be the value for row %4, column %5).");
RIDADU_TEXT(EdidNothingSent, " Nothing was sent.");
RIDADU_TEXT(EdidNothingChanged, " Nothing was changed.");
RIDADU_TEXT(EdidPartialDownload,
            " The download stopped after %1 of 256 values: the switcher now holds a partial "
            "EDID for input %2. Correct the grid and download again; a full download is "
            "needed.");
// One EDID transfer at a time: who holds the switcher's EDID mode, and the input
// the refused transfer was for (or the one the holder works on).
RIDADU_TEXT(EdidModeHeldByWindow,
            "Input %1 was not touched: the EDID window holds the switcher's EDID mode. "
            "Close the EDID window first.");
RIDADU_TEXT(EdidModeHeldByCommand,
            "A ridadu-ctl command holds the switcher's EDID mode for input %1. Press "
            "\"EDID Set\" again when it is done; nothing was sent.");
RIDADU_TEXT(StatusDownloadStopped, "Download stopped: partial EDID");
RIDADU_TEXT(EdidFileOpenFail, "Cannot read \"%1\": %2");
RIDADU_TEXT(EdidFileSaveFail, "Cannot save \"%1\": %2. The file was not changed.");

// Which block's own checksum failed, after "CheckSum error!".
RIDADU_TEXT(StatusChecksumBlocks, "CheckSum error! (block %1)");
RIDADU_TEXT(EdidBlocksBoth, "0 and 1");

// The EDID summary.
// %1: the eight bytes found, in hex, perhaps followed by them as text.
RIDADU_TEXT(NotAnEdid, "Not an EDID: bytes 0–7 are %1, not 00 FF FF FF FF FF FF 00.");
// Problems first: how many, and a few words on each for the status line.
RIDADU_TEXT(EdidOneProblem, "1 problem");
RIDADU_TEXT(EdidSomeProblems, "%1 problems");
RIDADU_TEXT(StatusEdidProblems, "%1: %2");
RIDADU_TEXT(EdidBriefNotAnEdid, "not an EDID");
RIDADU_TEXT(EdidBriefChecksum, "block %1 checksum");
RIDADU_TEXT(EdidBriefExtensionCount, "extension count (byte 126)");
RIDADU_TEXT(EdidBriefFileCut, "file longer than 256 bytes");
RIDADU_TEXT(EdidBriefFileShort, "file shorter than one block");
RIDADU_TEXT(EdidBriefDataBlocks, "CTA-861 data blocks");
RIDADU_TEXT(EdidWarnFileShort, "The file held only %1 bytes; the rest of the image is zeros.");
RIDADU_TEXT(EdidGridEmpty, "The grid is empty: open or read an EDID.");
RIDADU_TEXT(EdidWarnExtensionsMore,
            "Byte 126 says %1 extension blocks, but the image holds only one; a source "
            "will look for blocks that are not there.");
RIDADU_TEXT(EdidWarnExtensionsNone,
            "Byte 126 says there is no extension block, but the second block holds data; "
            "a source will ignore it.");
RIDADU_TEXT(EdidWarnZeroExtension,
            "Byte 126 says there is one extension block, but the second block is all "
            "zeros.");
RIDADU_TEXT(EdidWarnDataBlockOverrun,
            "The CTA-861 data block at byte %1 of its extension block runs %2 byte(s) past "
            "the data block area (bytes 4–%3, as byte 2 says); only what lies inside the "
            "area was read.");
RIDADU_TEXT(EdidWarnFileCut,
            "The file held %1 bytes (%2 blocks); only the first 256 bytes were loaded, so "
            "%3 block(s) were dropped.");

// Fix checksums, Verify and Compare.
RIDADU_TEXT(FixChecksums, "Fix checksums");
RIDADU_TEXT(StatusChecksumsFixed, "Checksums fixed: byte 127 = %1, byte 255 = %2");
RIDADU_TEXT(StatusChecksumsAlreadyRight, "Checksums already right");
RIDADU_TEXT(Verify, "Verify");
RIDADU_TEXT(StatusVerifying, "Verifying... ");
RIDADU_TEXT(StatusVerified, "Verified");
RIDADU_TEXT(StatusVerifyMismatch, "Verify failed at offset 0x%1: wrote %2, read back %3");
RIDADU_TEXT(EdidVerifyAdvice,
            ". Input %1 does not hold what was sent: download again, and if it still "
            "differs, the switcher's EDID store may be faulty.");
RIDADU_TEXT(Compare, "Compare...");
RIDADU_TEXT(CompareTitle, "Compare EDID");
RIDADU_TEXT(CompareSame, "The grid and the file hold the same 256 bytes.");
RIDADU_TEXT(CompareDiffers, "%1 offset(s) differ:");
RIDADU_TEXT(CompareRow, "0x%1: grid %2, file %3");

RIDADU_TEXT(StatusConnectionLost, "Connection lost.");
} // namespace ridadu::texts
