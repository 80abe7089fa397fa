// The header rule and each 128-byte block's own checksum, and EDID files:
// short files zero-filled, long ones cut at 256 bytes, saves that replace the
// file whole or leave it untouched and say why.

#include "model/edid_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace ridadu;

namespace {
// One 128-byte EDID 1.3 block with a made-up vendor and a correct block checksum.
QByteArray edidBlock(std::uint8_t serial)
{
    // The header bytes are followed by two vendor bytes and two product bytes, and the serial goes
    // to index 12; bytes 18 and 19 give the version.
    QByteArray b = QByteArray::fromHex("00FFFFFFFFFFFF004A8B0100") + char(serial);
    b.resize(128, '\0');
    b[18] = 1; // version 1.3
    b[19] = 3;
    // Bytes 20–125 are filler that depends on the serial, so blocks with different serials differ.
    for (int i = 20; i < 126; ++i)
        b[i] = char((i * 37 + serial) & 0xFF);
    int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += std::uint8_t(b[i]);
    // Byte 127 brings the sum of all 128 bytes to a multiple of 256. For example, a sum ending in
    // 0x30 gives 0xD0. The outer % 256 turns 256 into 0 when the sum is already even.
    b[127] = char((256 - sum % 256) % 256);
    return b;
}

// A second block with a correct checksum of its own.
QByteArray extensionBlock()
{
    // Tag 0x02 and revision 0x03 start the block; bytes 2 and 3 stay 0, bytes 4–126 are filler,
    // and byte 127 balances the sum as in edidBlock.
    QByteArray b(128, '\0');
    b[0] = 0x02;
    b[1] = 0x03;
    for (int i = 4; i < 127; ++i)
        b[i] = char((i * 11) & 0xFF);
    int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += std::uint8_t(b[i]);
    b[127] = char((256 - sum % 256) % 256);
    return b;
}

// Copies at most EdidSize bytes; a shorter input leaves the rest of the value-initialised image at
// zero.
EdidImage imageOf(const QByteArray &bytes)
{
    EdidImage image{};
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), EdidSize),
              image.begin());
    return image;
}

QByteArray bytesOf(const EdidImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), EdidSize);
}
} // namespace

class EdidImageFileTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Truncates any earlier content. qFatal ends the run, because no test can go on without its
    // file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // failingBlocks is a bit mask: 1 for block 0, 2 for block 1, 3 for both.
    void rules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("failingBlocks");
        const QByteArray valid = edidBlock(5) + extensionBlock();
        QTest::newRow("two good blocks") << valid << int(EdidVerdict::Valid) << 0;
        QTest::newRow("one block, zeros after") << edidBlock(5) << int(EdidVerdict::Valid) << 0;
        QByteArray header = valid;
        // Changing header byte 7 also breaks block 0's sum, yet the verdict reports only the
        // header.
        header[7] = char(0xFF);
        QTest::newRow("header wrong") << header << int(EdidVerdict::FormatError) << 1;
        QByteArray both = valid;
        both[0] = 0x01; // header and sum both wrong: only the header is reported
        QTest::newRow("header and sum wrong") << both << int(EdidVerdict::FormatError) << 1;
        QByteArray sum = valid;
        sum[200] = char(sum[200] + 1);
        QTest::newRow("block 1 only wrong") << sum << int(EdidVerdict::ChecksumError) << 2;
        QByteArray first = valid;
        first[20] = char(first[20] + 1);
        QTest::newRow("block 0 only wrong") << first << int(EdidVerdict::ChecksumError) << 1;
        // Each block wrong, the sum of all 256 right: sources still reject it.
        QByteArray compensating = valid;
        compensating[127] = char(compensating[127] + 3);
        compensating[255] = char(compensating[255] - 3);
        QTest::newRow("blocks compensate") << compensating << int(EdidVerdict::ChecksumError) << 3;
        // A block of zeros sums to 0 and its checksum 0 is right, so only the header fails.
        QTest::newRow("all zeros") << QByteArray(256, '\0') << int(EdidVerdict::FormatError) << 0;
    }
    void rules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, verdict);
        QFETCH(int, failingBlocks);
        const EdidImage image = imageOf(bytes);
        QCOMPARE(int(judgeEdid(image)), verdict);
        QCOMPARE(failingChecksumBlocks(image), failingBlocks);
        // correctChecksum gives the byte each block needs at its end. Writing both bytes must
        // clear every row, whatever the header holds.
        EdidImage fixed = image;
        fixed[127] = correctChecksum(image, 0);
        fixed[255] = correctChecksum(image, 1);
        QCOMPARE(failingChecksumBlocks(fixed), 0);
    }

    // fileSize reports the file's own length, 300 or 0, even though the image always holds 256
    // bytes.
    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("image");
        const QByteArray valid = edidBlock(1) + extensionBlock();
        QTest::newRow("256 bytes") << valid << valid;
        QTest::newRow("128 bytes: zero fill") << edidBlock(1) << edidBlock(1) + QByteArray(128, 0);
        QTest::newRow("300 bytes: first 256") << valid + QByteArray(44, '\x55') << valid;
        QTest::newRow("empty") << QByteArray() << QByteArray(256, '\0');
    }
    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, image);
        const EdidFileLoad load = loadEdidFile(writeFile("load.bin", file));
        QVERIFY(load.ok);
        QCOMPARE(load.fileSize, file.size());
        QCOMPARE(bytesOf(load.image).toHex(' '), image.toHex(' '));
    }

    // Neither a missing path nor a directory loads, and each must give a reason.
    void loadFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << dir.filePath("missing.bin");
        QTest::newRow("a directory") << dir.path();
    }
    void loadFailureSaysWhy()
    {
        QFETCH(QString, path);
        const EdidFileLoad load = loadEdidFile(path);
        QVERIFY(!load.ok);
        QVERIFY(!load.reason.isEmpty());
    }

    void saveWritesExactly256Bytes_data()
    {
        QTest::addColumn<QByteArray>("before"); // empty: no file yet
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("longer file is replaced") << QByteArray(300, '\x77');
        QTest::newRow("shorter file") << QByteArray(10, '\x77');
    }
    // A 300-byte file must shrink and a 10-byte file must grow to the 256 image bytes.
    void saveWritesExactly256Bytes()
    {
        QFETCH(QByteArray, before);
        const QString path = dir.filePath("save.bin");
        // Each row reuses the same name, so the file left by the previous row is removed first.
        QFile::remove(path);
        if (!before.isEmpty())
            writeFile("save.bin", before);
        const QByteArray image = edidBlock(9) + extensionBlock();
        const EdidFileSave save = saveEdidFile(path, imageOf(image));
        QVERIFY2(save.ok, qPrintable(save.reason));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toHex(' '), image.toHex(' '));
    }

    void saveFailureLeavesTheFileAndSaysWhy()
    {
        // Root ignores the directory's missing write bit, so the save would not fail.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only directories");
        QTemporaryDir locked;
        const QString path = locked.filePath("old.bin");
        const QByteArray old(300, '\x11');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // Only the directory becomes read-only; the file keeps its own write permission. The save
        // must still fail and leave the old 300 bytes as they were.
        QVERIFY(::chmod(QFile::encodeName(locked.path()).constData(), 0500) == 0);
        const EdidFileSave save = saveEdidFile(path, imageOf(edidBlock(2)));
        ::chmod(QFile::encodeName(locked.path()).constData(), 0700);
        QVERIFY(!save.ok);
        QVERIFY(!save.reason.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
    }

    void unwritablePathFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a directory") << dir.path();
        // writeFile returns the plain file's path; "/e.bin" below it cannot be created.
        QTest::newRow("parent is a file") << writeFile("plain", "x") + QStringLiteral("/e.bin");
    }
    void unwritablePathFails()
    {
        QFETCH(QString, path);
        const EdidFileSave save = saveEdidFile(path, imageOf(edidBlock(2)));
        QVERIFY(!save.ok);
        QVERIFY(!save.reason.isEmpty());
        // A failed save must leave the shared directory and the one-byte "plain" file unchanged.
        QVERIFY(QFileInfo(dir.path()).isDir());
        QCOMPARE(QFileInfo(dir.filePath("plain")).size(), 1);
    }
};

QTEST_MAIN(EdidImageFileTest)
#include "test_edid_image_file.moc"
