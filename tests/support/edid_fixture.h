#pragma once
// EDID test data made up for the tests themselves.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace ridadu::test {

// A valid 256-byte EDID: header, vendor, serial, version 1.3, filler, and a
// checksum byte closing each 128-byte block. Different serials give different images.
QByteArray testEdid(std::uint8_t serial);

// The real EDIDs captured from displays, in tests/data/edid/, and their manifest.
QString sampleEdidPath(const QString &name);
QByteArray sampleEdid(const QString &name);
QStringList sampleEdidNames();
// A sample with each change's bytes written at its offset, and every block's
// checksum put right after.
QByteArray changedSampleEdid(const char *name, const QList<std::pair<int, QByteArray>> &changes);

// The grid as a device read of its first lines leaves it: two spaces between
// values, the 16th value of a line directly before CR LF.
QString readBackGrid(const QByteArray &image, int lines = 16);

// Writes bytes to path, replacing it; stops the test program when it cannot.
QString writeTestFile(const QString &path, const QByteArray &bytes);

} // namespace ridadu::test
