// What the EDID window's summary says: the heading of every sample display, as
// the samples' manifest names it, and the warnings for images a source would
// misread.

#include "core/texts_edid.h"
#include "model/edid_summary.h"
#include "support/edid_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace ridadu;

namespace {

EdidImage imageOf(const QByteArray &bytes)
{
    EdidImage image{};
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), EdidSize),
              image.begin());
    return image;
}

// Both blocks' sums put right after a change.
EdidImage mended(EdidImage image)
{
    // Block 0 covers bytes 0–127 and block 1 covers bytes 128–255. Fixing both sums after an edit
    // keeps checksum lines out of the expected warnings.
    image[127] = correctChecksum(image, 0);
    image[255] = correctChecksum(image, 1);
    return image;
}
} // namespace

class EdidSummaryTest : public QObject {
    Q_OBJECT

private slots:
    // "GSM 0x0001 · LG TV SSCR2 · 3840×2160 @ 60.00 Hz" from the manifest's
    // manufacturer, product code, name and first detailed timing.
    void headingOfEverySample_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("heading");
        // The first line is the manifest's heading and is skipped; rows with fewer than seven
        // tab-separated fields, such as the empty one after a final newline, are skipped too.
        const QList<QByteArray> lines = test::sampleEdid("manifest.tsv").split('\n');
        for (const QByteArray &line : lines.mid(1)) {
            const QStringList f = QString::fromUtf8(line).split(u'\t');
            if (f.size() < 7)
                continue;
            // Field 3 is the manufacturer. Field 4 is a decimal product code printed as four
            // upper-case hex digits, so 1 becomes "0001".
            QStringList parts{QStringLiteral("%1 0x%2").arg(
                f[3], QString::number(f[4].toInt(), 16).rightJustified(4, u'0').toUpper())};
            if (f[5] != u"-")
                parts << f[5];
            // A mode such as "3840x2160@60" splits on 'x' and '@' into width, height and rate,
            // which becomes "3840×2160 @ 60.00 Hz". A "-" in fields 5 or 6 leaves that part out.
            if (f[6] != u"-") {
                const QStringList mode = f[6].split(QRegularExpression(QStringLiteral("[x@]")));
                parts << QStringLiteral("%1×%2 @ %3 Hz")
                             .arg(mode[0], mode[1])
                             .arg(mode[2].toDouble(), 0, 'f', 2);
            }
            QTest::newRow(qPrintable(f[0])) << f[0] << parts.join(QStringLiteral(" · "));
        }
    }
    void headingOfEverySample()
    {
        QFETCH(QString, file);
        QFETCH(QString, heading);
        const QByteArray bytes = test::sampleEdid(file);
        const EdidImage image = imageOf(bytes);
        QCOMPARE(edidImageHeading(image), heading);
        const QString text = edidSummaryText(image);
        // The summary's first line is the heading; the two checksum lines follow each other, the
        // second indented by two blanks.
        QCOMPARE(text.section(u'\n', 0, 0), heading);
        QVERIFY(text.contains(QStringLiteral("Block 0 checksum OK\n  Block 1 checksum OK")));
        // A longer EDID's further blocks do not fit the switcher's 256 bytes;
        // the others have no problem to list before the details.
        if (bytes.size() <= EdidSize)
            QCOMPARE(text.section(u'\n', 1, 2), QStringLiteral("\nDisplay"));
    }

    // Samples with a few bytes changed (the same as in the decoder's test): the
    // heading, lines the summary must hold, and a text it must not.
    void summaryOfChangedSamples_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("absent");
        // Four letters and nine NULs fill the 13 text bytes of the descriptor at byte 90; the name
        // line must show "AVR5" with no NUL after it.
        QTest::newRow("name padded with NULs")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin",
                                       {{95, QByteArray("AVR5") + QByteArray(9, '\0')}})
            << "YMH 0x3205 · AVR5 · 1920×1080i @ 60.00 Hz"
            << QStringList{QStringLiteral("  Product name: AVR5")} << QStringLiteral("\u0000");
        const QByteArray viewsonic = test::sampleEdid("viewsonic-monitor-va1616w.bin");
        // Byte 20 becomes 0x0E, which has bit 7 clear and so marks an analog input. The four
        // 18-byte slots from byte 54 are refilled from the sample's slots at 90, 72 and 108, plus
        // 18 bytes of 0x01. "1×1" must not appear, so that filler is not read as a timing. The
        // heading has no mode part.
        QTest::newRow("analog display, filler in slot 4")
            << test::changedSampleEdid("viewsonic-monitor-va1616w.bin",
                                       {{20, QByteArray(1, '\x0E')},
                                        {54, viewsonic.mid(90, 18) + viewsonic.mid(72, 18) +
                                                 viewsonic.mid(108, 18) + QByteArray(18, '\x01')}})
            << "VSC 0x0021 · VA1616wSERIES"
            << QStringList{QStringLiteral("  EDID version: 1.4, analog input")}
            << QStringLiteral("1×1");
        // Header byte 0x6A has tag 3 and length 10, so the block at byte 45 ends at byte 55, two
        // bytes past byte 53, the end of the area.
        QTest::newRow("HDMI block overruns the area")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin", {{128 + 45, QByteArray(1, '\x6A')}})
            << "YMH 0x3205 · RX-V6A · 1920×1080i @ 60.00 Hz"
            << QStringList{QStringLiteral(
                               "  HDMI: physical address 1.0.0.0, max TMDS clock 165 MHz"),
                           QStringLiteral("  The CTA-861 data block at byte 45 of its "
                                          "extension block runs 2 byte(s) past the data block area "
                                          "(bytes 4–53, as byte 2 says); only what lies inside the "
                                          "area was read.")}
            << QString();
        // Bytes 49–50 of the extension become 0xFF. Each nibble prints as one hex digit,
        // "f.f.f.f", never as decimal "15.15".
        QTest::newRow("physical address with nibbles over 9")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin", {{128 + 49, QByteArray(2, '\xFF')}})
            << "YMH 0x3205 · RX-V6A · 1920×1080i @ 60.00 Hz"
            << QStringList{QStringLiteral(
                   "  HDMI: physical address f.f.f.f, max TMDS clock 165 MHz")}
            << QStringLiteral("15.15");
    }
    void summaryOfChangedSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, heading);
        QFETCH(QStringList, lines);
        QFETCH(QString, absent);
        const EdidImage image = imageOf(bytes);
        QCOMPARE(edidImageHeading(image), heading);
        // Expected lines must match whole lines; a failure prints the full summary.
        const QStringList summary = edidSummaryText(image).split(u'\n');
        QCOMPARE(summary.first(), heading);
        for (const QString &line : lines)
            QVERIFY2(summary.contains(line), qPrintable(summary.join(u'\n')));
        if (!absent.isEmpty())
            QVERIFY2(!summary.join(u'\n').contains(absent), qPrintable(summary.join(u'\n')));
    }

    void warnings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<QStringList>("warnings");
        // The sample in its captured form gives no warnings; every other row changes one thing.
        const EdidImage lg = imageOf(test::sampleEdid("lg-tv-sscr2.bin"));
        const auto bytes = [](const EdidImage &i) {
            return QByteArray(reinterpret_cast<const char *>(i.data()), EdidSize);
        };
        QTest::newRow("as captured") << bytes(lg) << qint64(256) << QStringList();
        EdidImage two = lg;
        // Byte 126 is the extension count; the image is mended so that only the count warning
        // remains.
        two[126] = 2;
        QTest::newRow("says two extensions") << bytes(mended(two)) << qint64(-1)
                                             << QStringList{texts::EdidWarnExtensionsMore.arg(2)};
        EdidImage none = lg;
        none[126] = 0;
        QTest::newRow("says none, second block holds data")
            << bytes(mended(none)) << qint64(-1) << QStringList{texts::EdidWarnExtensionsNone};
        EdidImage zero = lg;
        std::fill(zero.begin() + 128, zero.end(), 0);
        // Block 1 all zeros keeps a correct sum of 0, so no mending is needed.
        QTest::newRow("says one, second block zeros")
            << bytes(zero) << qint64(128) << QStringList{texts::EdidWarnZeroExtension};
        // A 384-byte file holds 3 blocks of 128, one of them beyond the 2 that are kept. 1000
        // bytes start 8 blocks (7 full, 1 partial), so 6 are lost.
        QTest::newRow("384-byte file cut")
            << bytes(lg) << qint64(384)
            << QStringList{texts::EdidWarnFileCut.arg(384).arg(3).arg(1)};
        QTest::newRow("1000-byte file cut")
            << bytes(lg) << qint64(1000)
            << QStringList{texts::EdidWarnFileCut.arg(1000).arg(8).arg(6)};
    }
    void warnings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        QFETCH(QStringList, warnings);
        QCOMPARE(edidWarnings(imageOf(bytes), fileSize), warnings);
    }

    // Problems stand right below the heading, worst first, and the status line
    // names the first of them.
    void problemsFirst_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<QStringList>("top"); // the summary's first lines, up to a blank one
        QTest::addColumn<QString>("status");
        const QByteArray lg = test::sampleEdid("lg-tv-sscr2.bin");
        const QString heading = QStringLiteral("GSM 0x0001 · LG TV SSCR2 · 3840×2160 @ 60.00 Hz");
        QTest::newRow("no problem") << lg << qint64(256) << QStringList{heading} << QString();
        QByteArray two = lg;
        two[126] = 2;
        // Raising byte 126 by one and lowering byte 127 by one keeps block 0's sum right, so the
        // count is the only problem.
        two[127] = char(two[127] - 1);
        QTest::newRow("one warning")
            << two << qint64(-1)
            << QStringList{heading, {}, "1 problem", "  " + texts::EdidWarnExtensionsMore.arg(2)}
            << "1 problem: extension count (byte 126)";
        QByteArray none = lg;
        none[126] = 0;
        // Here byte 126 changes without a matching sum change, so a checksum problem joins the
        // warning and is listed before it.
        QTest::newRow("checksum and warning")
            << none << qint64(-1)
            << QStringList{heading,
                           {},
                           "2 problems",
                           "  Block 0 checksum wrong: byte 127 is 9E, should be 9F",
                           "  " + texts::EdidWarnExtensionsNone}
            << "2 problems: block 0 checksum …";
        // All-zero bytes replace the heading with the not-an-EDID line. That line counts in the
        // status (2) but not in the listed count (1), and the zero block's sum is right, so no
        // checksum line appears.
        QTest::newRow("an empty file")
            << QByteArray() << qint64(0)
            << QStringList{"Not an EDID: bytes 0–7 are 00 00 00 00 00 00 00 00, not 00 FF FF FF FF "
                           "FF FF 00.",
                           {},
                           "1 problem",
                           "  " + texts::EdidWarnFileShort.arg(0)}
            << "2 problems: not an EDID …";
        // The header line, a wrong checksum and the short-file warning make 3 in the status, while
        // 2 are listed below the heading.
        QTest::newRow("a text file")
            << QByteArray("%PDF-1.5 and more") << qint64(17)
            << QStringList{"Not an EDID: bytes 0–7 are 25 50 44 46 2D 31 2E 35 (\"%PDF-1.5\"), not "
                           "00 FF FF FF FF FF FF 00.",
                           {},
                           "2 problems",
                           "  Block 0 checksum wrong: byte 127 is 00, should be 1A",
                           "  " + texts::EdidWarnFileShort.arg(17)}
            << "3 problems: not an EDID …";
    }
    void problemsFirst()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        QFETCH(QStringList, top);
        QFETCH(QString, status);
        const EdidImage image = imageOf(bytes);
        const QStringList summary = edidSummaryText(image, fileSize).split(u'\n');
        QCOMPARE(summary.mid(0, top.size()), top);
        // QStringList::value gives an empty string past the end too, so this accepts either a
        // blank line or the end of the summary after the top lines.
        QCOMPARE(summary.value(top.size()), QString());
        QCOMPARE(edidProblemsStatus(edidProblems(image, fileSize)), status);
    }

    void checksumLines()
    {
        EdidImage image = imageOf(test::sampleEdid("lg-tv-sscr2.bin"));
        const std::uint8_t right = image[255];
        // Raising the last byte by one breaks only block 1's sum; the expected line shows both
        // bytes as two upper-case hex digits.
        image[255] = std::uint8_t(right + 1);
        QCOMPARE(
            edidChecksumLines(image),
            (QStringList{QStringLiteral("Block 0 checksum OK"),
                         QStringLiteral("Block 1 checksum wrong: byte 255 is %1, should be %2")
                             .arg(QString::number(right + 1, 16).toUpper().rightJustified(2, u'0'),
                                  QString::number(right, 16).toUpper().rightJustified(2, u'0'))}));
    }
};

QTEST_MAIN(EdidSummaryTest)
#include "test_edid_summary.moc"
