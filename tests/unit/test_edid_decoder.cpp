// The EDID decoder against real EDIDs from displays: its facts beside what the
// reference decoder (edid-decode) says of each file, as recorded in the
// samples' manifest; and images too short or cut to read whole.

#include "model/edid_decoder.h"

#include <QFile>
#include <QTest>

using namespace ridadu;

namespace {
const QString SampleDir = QStringLiteral(RIDADU_TEST_DATA "/edid/");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString orDash(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("-") : s;
}

QString numberOrDash(int n)
{
    return n > 0 ? QString::number(n) : QStringLiteral("-");
}

// The same facts, in the manifest's words.
QStringList factsOf(const EdidFacts &f)
{
    QStringList vics, audio;
    for (const auto &v : f.videoFormats)
        vics << QString::number(v.vic);
    for (const auto &a : f.audioFormats)
        audio << QStringLiteral("%1 %2ch").arg(a.name).arg(a.channels);
    QStringList extensions;
    if (f.hasCta)
        extensions << QStringLiteral("CTA-861");
    for (const auto &e : f.otherExtensions)
        extensions << e.section(u' ', 0, 0);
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
} // namespace

class EdidDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void factsMatchTheReferenceDecoder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        const QList<QByteArray> lines = readFile(SampleDir + "manifest.tsv").split('\n');
        QVERIFY(lines.size() > 10);
        const QList<QByteArray> header = lines[0].split('\t');
        const auto column = [&](const char *name) { return int(header.indexOf(name)); };
        for (const QByteArray &line : lines.mid(1)) {
            const QList<QByteArray> cells = line.split('\t');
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
        const QByteArray bytes = readFile(SampleDir + file);
        QVERIFY(!bytes.isEmpty());
        const EdidFacts f = decodeEdid(bytes);
        QVERIFY(f.header);
        QCOMPARE(factsOf(f), expected);
    }

    void aSampleInDetail()
    {
        const EdidFacts f = decodeEdid(readFile(SampleDir + "yamaha-avr-rx-v6a.bin"));
        QCOMPARE(f.versionMajor, 1);
        QCOMPARE(f.versionMinor, 3);
        QVERIFY(f.digital);
        QCOMPARE(f.preferred->pixelClockMHz, 74.25);
        QVERIFY(f.preferred->interlaced);
        QCOMPARE(f.audioFormats[0].sampleRatesKHz.last(), 192);
        QCOMPARE(ctaVideoFormat(5), QStringLiteral("1920x1080i@60"));
        QCOMPARE(ctaVideoFormat(97), QStringLiteral("3840x2160@60"));
        QCOMPARE(ctaVideoFormat(219), QStringLiteral("4096x2160@120"));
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
        QTest::newRow("CTA block cut short") << 200 << true << false;
        QTest::newRow("whole") << 256 << true << true;
    }
    void shortOrCutImagesDecodeWhatIsThere()
    {
        QFETCH(int, bytes);
        QFETCH(bool, header);
        QFETCH(bool, cta);
        const QByteArray image = readFile(SampleDir + "lg-tv-sscr2.bin").left(bytes);
        const EdidFacts f = decodeEdid(image);
        QCOMPARE(f.size, bytes);
        QCOMPARE(f.header, header);
        QCOMPARE(f.hasCta, cta);
    }
};

QTEST_GUILESS_MAIN(EdidDecoderTest)
#include "test_edid_decoder.moc"
