/*
 * Builds, loads and edits EDID byte images for tests, and formats them the way a device read shows
 * them. withChecksums runs after every build or edit, so each full 128-byte block ends with a
 * matching checksum.
 */
#include "support/edid_fixture.h"

#include <QDir>
#include <QFile>

namespace ridadu::test {

namespace {
// Sets each full block's last byte so the block sums to 0 mod 256: if bytes 0..126 sum to 300, the
// last byte becomes 212. A trailing partial block is left unchanged.
QByteArray withChecksums(QByteArray bytes)
{
    for (qsizetype block = 0; block + 128 <= bytes.size(); block += 128) {
        int sum = 0;
        for (qsizetype i = block; i < block + 127; ++i)
            sum += std::uint8_t(bytes[i]);
        bytes[block + 127] = char(-sum);
    }
    return bytes;
}
} // namespace

QByteArray testEdid(std::uint8_t serial)
{
    QByteArray e = QByteArray::fromHex("00FFFFFFFFFFFF004A8B0100") + char(serial);
    e.resize(256, '\0');
    e[18] = 1;
    e[19] = 3;
    e[126] = 1;
    e[128] = 2;
    e[129] = 3;
    // These filler bytes vary with serial, so two serials give images that differ beyond the
    // serial byte itself.
    for (int i = 20; i < 126; ++i)
        e[i] = char(i * 37 + serial);
    for (int i = 132; i < 255; ++i)
        e[i] = char(i * 11);
    return withChecksums(e);
}

QString sampleEdidPath(const QString &name)
{
    return QStringLiteral(RIDADU_TEST_DATA "/edid/") + name;
}

QByteArray sampleEdid(const QString &name)
{
    QFile f(sampleEdidPath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray changedSampleEdid(const char *name, const QList<std::pair<int, QByteArray>> &changes)
{
    QByteArray bytes = sampleEdid(QLatin1String(name));
    // Replacing a span with the same length overwrites the bytes in place, so the image keeps its
    // size.
    for (const auto &[at, replacement] : changes)
        bytes.replace(at, replacement.size(), replacement);
    return withChecksums(bytes);
}

QStringList sampleEdidNames()
{
    // An empty name yields the folder path itself; only *.bin files are listed, sorted by name.
    return QDir(sampleEdidPath({})).entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
}

QString readBackGrid(const QByteArray &image, int lines)
{
    QString text;
    // Example: bytes 0A FF become "0A  FF". Rows past the image's end come out as a bare CR LF.
    for (int row = 0; row < lines; ++row)
        text += QString::fromLatin1(image.mid(row * 16, 16).toHex(' ').toUpper())
                    .replace(u' ', QStringLiteral("  ")) +
                QStringLiteral("\r\n");
    return text;
}

QString writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace ridadu::test
