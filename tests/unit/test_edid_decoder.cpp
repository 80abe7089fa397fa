// The EDID decoder against real EDIDs from displays: its facts beside what the
// reference decoder (edid-decode) says of each file, as recorded in the
// samples' manifest; and images too short or cut to read whole.

#include "model/edid_decoder.h"
#include "support/edid_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

namespace {

QString orDash(const QString &s)
{
    // "-" stands for a missing fact, as in the manifest.
    return s.isEmpty() ? QStringLiteral("-") : s;
}

QString numberOrDash(int n)
{
    // Zero or less is taken as absent and shown as "-".
    return n > 0 ? QString::number(n) : QStringLiteral("-");
}

// The same facts, in the manifest's words.
QStringList factsOf(const EdidFacts &f)
{
    QStringList vics, audio;
    // The order of the list below is the order of the manifest columns read in
    // factsMatchTheReferenceDecoder_data.
    for (const auto &v : f.videoFormats)
        vics << QString::number(v.vic);
    for (const auto &a : f.audioFormats)
        audio << QStringLiteral("%1 %2ch").arg(a.name).arg(a.channels);
    QStringList extensions;
    // One "CTA-861" per CTA block, then each other extension by the first word of its description.
    for (int k = 0; k < f.ctaBlockCount; ++k)
        extensions << QStringLiteral("CTA-861");
    for (const auto &e : f.otherExtensions)
        extensions << e.section(u' ', 0, 0);
    // Index 2 is the name, 3 the preferred timing, 6 the physical address, 7 the TMDS clock and 8
    // the extensions; changedSamples picks those five.
    return {f.manufacturer,
            QString::number(f.productCode),
            orDash(f.productName),
            f.preferred ? f.preferred->text() : QStringLiteral("-"),
            orDash(vics.join(u',')),
            orDash(audio.join(QStringLiteral("; "))),
            orDash(f.physicalAddress),
            numberOrDash(f.hdmiMaxTmdsMHz),
            extensions.isEmpty() ? QStringLiteral("none") : extensions.join(u','),
            numberOrDash(f.hdmiForumMaxTmdsMHz)};
}
// The same facts, read from what edid-decode prints for the file.
QStringList factsFromReferenceDecoder(const QString &path)
{
    QProcess decoder;
    decoder.start(QStringLiteral("edid-decode"), {path});
    // Waits up to 10 s; output is read after, so a decoder that does not finish gives whatever it
    // printed.
    decoder.waitForFinished(10000);
    const QString text = QString::fromUtf8(decoder.readAllStandardOutput());
    const auto first = [&](const char *pattern) {
        // Group 1 of the first match in the whole output, empty when nothing matches.
        return QRegularExpression(QLatin1String(pattern)).match(text).captured(1);
    };
    QString preferred = QStringLiteral("-");
    const auto dtd =
        QRegularExpression(QStringLiteral(R"(DTD 1:\s+(\d+x\d+i?)\s+([\d.]+) Hz)")).match(text);
    if (dtd.hasMatch()) {
        EdidTiming t; // the refresh, written as the decoder writes it
        t.refreshHz = dtd.captured(2).toDouble();
        // The resolution is taken as printed, and the refresh is formatted by EdidTiming::text()
        // so both sides round it the same way.
        preferred = dtd.captured(1) + u'@' + t.text().section(u'@', 1);
    }
    // VICs and audio formats by the block they stand in: block headings are
    // indented two spaces, their contents more.
    QStringList vics, audio, extensions;
    QString block;
    for (const QString &line : text.split(u'\n')) {
        // Every block heading except the base block names an extension: the first word after its
        // first comma.
        if (line.startsWith(QStringLiteral("Block ")) &&
            !line.contains(QStringLiteral("Base EDID")))
            extensions << line.section(u',', 1).trimmed().section(u' ', 0, 0);
        // A line indented exactly two spaces starts a new block, and the lines below it count as
        // its contents.
        if (line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("   ")))
            block = line.trimmed();
        const QString item = line.trimmed();
        if (block == QStringLiteral("Video Data Block:") && item.startsWith(QStringLiteral("VIC")))
            vics << QString::number(item.mid(3).section(u':', 0, 0).trimmed().toInt());
        if (block == QStringLiteral("Audio Data Block:")) {
            // Format lines in the audio block are indented exactly four spaces and end in one
            // character that is cut off; deeper lines give details.
            if (line.startsWith(QStringLiteral("    ")) &&
                !line.startsWith(QStringLiteral("     ")))
                audio << item.chopped(1).replace(QStringLiteral("Linear PCM"),
                                                 QStringLiteral("LPCM")); // same format
            else if (item.startsWith(QStringLiteral("Max channels:")) && !audio.isEmpty())
                audio.last() += QStringLiteral(" %1ch").arg(item.section(u':', 1).trimmed());
        }
    }
    for (QString &e : extensions)
        e.remove(QStringLiteral("-Extension")); // "DisplayID-Extension" in some versions
    const auto orNone = [](const QString &s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    // Same ten facts, same order, as factsOf.
    return {first(R"(Manufacturer: (\w{3}))"),
            first(R"(Model: (\d+))"),
            orNone(first(R"(Display Product Name: '([^']*)')")),
            preferred,
            orNone(vics.join(u',')),
            orNone(audio.join(QStringLiteral("; "))),
            orNone(first(R"(Source physical address: (\S+))")),
            orNone(first(R"(Maximum TMDS clock: (\d+) MHz)")),
            extensions.isEmpty() ? QStringLiteral("none") : extensions.join(u','),
            orNone(first(R"(Maximum TMDS Character Rate: (\d+) MHz)"))};
}
} // namespace

class EdidDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void factsMatchTheReferenceDecoder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        const QList<QByteArray> lines = test::sampleEdid("manifest.tsv").split('\n');
        // A manifest that is missing or nearly empty fails here instead of giving no rows.
        QVERIFY(lines.size() > 10);
        const QList<QByteArray> header = lines[0].split('\t');
        // Columns are found by header name, so the manifest may order them freely; the file column
        // gives each row's data tag.
        const auto column = [&](const char *name) { return int(header.indexOf(name)); };
        for (const QByteArray &line : lines.mid(1)) {
            const QList<QByteArray> cells = line.split('\t');
            // Lines with fewer cells, such as the empty one after the final newline, are skipped.
            if (cells.size() < header.size())
                continue;
            QStringList expected;
            for (const char *name : {"mfg_id", "product_code", "product_name", "first_dtd",
                                     "cta_vics", "audio_formats", "hdmi_phys_addr", "max_tmds_mhz",
                                     "ext_blocks", "hf_max_tmds_mhz"})
                expected << QString::fromUtf8(cells[column(name)]);
            const QString file = QString::fromUtf8(cells[column("file")]);
            QTest::newRow(qPrintable(file)) << file << expected;
        }
    }
    void factsMatchTheReferenceDecoder()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        const QByteArray bytes = test::sampleEdid(file);
        QVERIFY(!bytes.isEmpty());
        const EdidFacts f = decodeEdid(bytes);
        // Every sample must be read as having a valid header before its facts are compared.
        QVERIFY(f.header);
        QCOMPARE(factsOf(f), expected);
    }

    // The reference decoder itself, run now on each sample (scripts/setup.sh installs it).
    void factsMatchTheReferenceDecoderRunNow_data() { factsMatchTheReferenceDecoder_data(); }
    void factsMatchTheReferenceDecoderRunNow()
    {
        QFETCH(QString, file);
        // Without the decoder this test is skipped rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("edid-decode")).isEmpty())
            QSKIP("edid-decode is not installed; scripts/setup.sh installs it");
        const QString path = test::sampleEdidPath(file);
        QCOMPARE(factsOf(decodeEdid(test::sampleEdid(file))), factsFromReferenceDecoder(path));
    }

    // Displays that differ from the samples in a few bytes, as real ones do: the
    // facts the decoder gives (name, preferred timing, physical address, TMDS
    // clock, extensions), and the reference decoder's word on all of them.
    void changedSamples_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // The name descriptor at 90 holds "AVR5" padded with NULs instead of 0A 20 ...
        QTest::newRow("name padded with NULs")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin",
                                       {{95, QByteArray("AVR5") + QByteArray(9, '\0')}})
            << QStringList{"AVR5", "1920x1080i@60", "1.0.0.0", "165", "CTA-861"};
        // An old analog display: range limits in slot 1, serial, name, then 01 01 ... filler.
        const QByteArray viewsonic = test::sampleEdid("viewsonic-monitor-va1616w.bin");
        QTest::newRow("filler in slot 4, no timing")
            << test::changedSampleEdid("viewsonic-monitor-va1616w.bin",
                                       {{20, QByteArray(1, '\x0E')},
                                        {54, viewsonic.mid(90, 18) + viewsonic.mid(72, 18) +
                                                 viewsonic.mid(108, 18) + QByteArray(18, '\x01')}})
            << QStringList{"VA1616wSERIES", "-", "-", "-", "none"};
        // The HDMI block at 45 of the CTA block says 10 bytes (6A, was 68): it runs two
        // bytes past the area, which byte 2 ends at 53; its address and clock lie inside.
        QTest::newRow("HDMI block overruns the area")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin", {{128 + 45, QByteArray(1, '\x6A')}})
            << QStringList{"RX-V6A", "1920x1080i@60", "1.0.0.0", "165", "CTA-861"};
        QTest::newRow("physical address with nibbles over 9")
            << test::changedSampleEdid("yamaha-avr-rx-v6a.bin", {{128 + 49, QByteArray(2, '\xFF')}})
            << QStringList{"RX-V6A", "1920x1080i@60", "f.f.f.f", "165", "CTA-861"};
        // Block 2 (DisplayID) replaced by a second copy of the CTA block.
        const QByteArray acer = test::sampleEdid("acer-monitor-xv273k.bin");
        QTest::newRow("second CTA-861 extension")
            << test::changedSampleEdid("acer-monitor-xv273k.bin", {{256, acer.mid(128, 128)}})
            << QStringList{"XV273K", "3840x2160@60", "1.0.0.0", "600", "CTA-861,CTA-861"};
    }
    void changedSamples()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const EdidFacts f = decodeEdid(bytes);
        const QStringList facts = factsOf(f);
        // Only the five facts the changes touch; the others stay as in the samples.
        QCOMPARE((QStringList{facts[2], facts[3], facts[6], facts[7], facts[8]}), expected);
        // Moved descriptors and filler must not give timings with a clock under 10 MHz or a zero
        // size.
        for (const EdidTiming &t : f.otherTimings)
            QVERIFY2(t.pixelClockMHz >= 10 && t.width > 0 && t.height > 0, qPrintable(t.text()));
    }
    void changedSamplesAgreeWithTheReferenceDecoder_data() { changedSamples_data(); }
    void changedSamplesAgreeWithTheReferenceDecoder()
    {
        QFETCH(QByteArray, bytes);
        if (QStandardPaths::findExecutable(QStringLiteral("edid-decode")).isEmpty())
            QSKIP("edid-decode is not installed; scripts/setup.sh installs it");
        QTemporaryDir dir;
        // Written to a file, because edid-decode reads its input from a path.
        const QString path = test::writeTestFile(dir.filePath("changed.bin"), bytes);
        QCOMPARE(factsOf(decodeEdid(bytes)), factsFromReferenceDecoder(path));
    }

    void aSampleInDetail()
    {
        const EdidFacts f = decodeEdid(test::sampleEdid("yamaha-avr-rx-v6a.bin"));
        QCOMPARE(f.versionMajor, 1);
        QCOMPARE(f.versionMinor, 3);
        QVERIFY(f.digital);
        QCOMPARE(f.preferred->pixelClockMHz, 74.25);
        QVERIFY(f.preferred->interlaced);
        QCOMPARE(f.audioFormats[0].sampleRatesKHz.last(), 192);
        QCOMPARE(ctaVideoFormat(5), QStringLiteral("1920x1080i@60"));
        QCOMPARE(ctaVideoFormat(97), QStringLiteral("3840x2160@60"));
        QCOMPARE(ctaVideoFormat(219), QStringLiteral("4096x2160@120"));
        // A VIC with no format known gives an empty string.
        QCOMPARE(ctaVideoFormat(128), QString());
    }

    void shortOrCutImagesDecodeWhatIsThere_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("cta");
        QTest::newRow("empty") << 0 << false << false;
        QTest::newRow("header only") << 8 << false << false;
        QTest::newRow("base block") << 128 << true << false;
        // 200 bytes hold the base block and part of the CTA block, so the header is read but no
        // CTA block.
        QTest::newRow("CTA block cut short") << 200 << true << false;
        QTest::newRow("whole") << 256 << true << true;
    }
    void shortOrCutImagesDecodeWhatIsThere()
    {
        QFETCH(int, bytes);
        QFETCH(bool, header);
        QFETCH(bool, cta);
        // Every case is a prefix of the same sample, cut at the given length.
        const QByteArray image = test::sampleEdid("lg-tv-sscr2.bin").left(bytes);
        const EdidFacts f = decodeEdid(image);
        // The size reported is the length given, even when the image is cut.
        QCOMPARE(f.size, bytes);
        QCOMPARE(f.header, header);
        QCOMPARE(f.hasCta, cta);
    }
};

// No widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(EdidDecoderTest)
#include "test_edid_decoder.moc"
