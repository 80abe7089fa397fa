// The EDID window's summary panel, Fix checksums, Compare and the remembered
// Verify choice, driven by clicks and keys on real widgets and real EDIDs.

#include "core/texts.h"
#include "model/edid_grid.h"
#include "model/edid_summary.h"
#include "session/edid_transfer.h"
#include "support/edid_fixture.h"
#include "support/link_port.h"
#include "support/private_settings.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/edid/edid_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::LinkPort;
using test::RecordingDialogs;

namespace {
QByteArray sample(const QString &name)
{
    // Gives the bytes of a named sample EDID from the test fixtures.
    return test::sampleEdid(name);
}

// Every value of a grid text whose units differ from before's, by image offset.
QList<int> changedValues(const QString &before, const QString &after)
{
    // simplified() collapses each run of spaces to one, so splitting on a single space gives one
    // token per value, and the token index is the image offset. Only the common length is
    // compared, so values added or dropped at the end are not counted. Example: "00  FF  12"
    // against "00  FF  13" gives [2].
    QList<int> changed;
    const QStringList a = before.simplified().split(u' ');
    const QStringList b = after.simplified().split(u' ');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            changed << i;
    return changed;
}

// What edid-decode --check says is wrong with a checksum, empty when nothing.
QString checksumFaults(const QString &path)
{
    // Returns the decoder's "Invalid checksum" lines joined by newlines. A run that takes more
    // than ten seconds returns a non-empty text, so a hang fails the comparison instead of passing
    // it.
    QProcess decoder;
    decoder.start(QStringLiteral("edid-decode"), {QStringLiteral("--check"), path});
    if (!decoder.waitForFinished(10000))
        return QStringLiteral("edid-decode did not finish");
    QStringList faults;
    for (const QString &line : QString::fromUtf8(decoder.readAllStandardOutput()).split(u'\n'))
        if (line.contains(QStringLiteral("Invalid checksum")))
            faults << line.trimmed();
    return faults.join(u'\n');
}
} // namespace

class EdidInsightTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Keeps the settings these tests write, such as the Verify choice, apart from the user's own.
    // init clears them, so no slot inherits a choice from another.
    test::PrivateSettings privateSettings;
    LinkPort port; // never opened: nothing here talks to the device

    // Writes into the temporary directory and returns the path, ready to serve as a dialog answer.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return test::writeTestFile(dir.filePath(name), bytes);
    }
    static QPushButton *button(EdidWindow &w, const char *name)
    {
        return w.findChild<QPushButton *>(name);
    }
    static QString summary(EdidWindow &w)
    {
        return w.findChild<QPlainTextEdit *>("EdidSummary")->toPlainText();
    }
    // The answer must be queued before the press, because Command1 asks the recording dialogs for
    // a file to open and loads it into the grid.
    void open(RecordingDialogs &dialogs, EdidWindow &w, const QByteArray &bytes)
    {
        dialogs.openAnswers << writeFile("open.bin", bytes);
        test::press(button(w, "Command1"));
    }

private slots:
    // Runs before every test slot.
    void init() { test::PrivateSettings::clear(); }

    void summaryFollowsTheGrid()
    {
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        QCOMPARE(summary(w), texts::EdidGridEmpty);

        open(dialogs, w, sample("lg-tv-sscr2.bin"));
        const QString heading = QStringLiteral("GSM 0x0001 · LG TV SSCR2 · 3840×2160 @ 60.00 Hz");
        // section(u'\n', 0, 0) is the first line of the summary, its heading.
        QCOMPARE(summary(w).section(u'\n', 0, 0), heading);
        QVERIFY(summary(w).contains(QStringLiteral("physical address 2.0.0.0")));

        // The user types over the first value: the header breaks, then is mended.
        auto *grid = w.findChild<QPlainTextEdit *>("Text1");
        grid->setFocus();
        // Trace: Ctrl+Home goes to the start, the two Deletes remove the first value's two digits,
        // and "01" replaces them. That breaks the header pattern, and the summary reports it at
        // once. Backspacing twice and typing "00" restores it.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClicks(grid, QStringLiteral("01"));
        QCOMPARE(summary(w).section(u'\n', 0, 0),
                 QStringLiteral("Not an EDID: bytes 0–7 are 01 FF FF FF FF FF FF 00, not 00 FF FF "
                                "FF FF FF FF 00."));
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClicks(grid, QStringLiteral("00"));
        QCOMPARE(summary(w).section(u'\n', 0, 0), heading);
        // Neither the breaking nor the mending raised a message box.
        QVERIFY(dialogs.messages.empty());
    }

    // A file's problems stand at the top of the summary, and the status line names them.
    void fileWarnings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("status");
        const QByteArray lg = sample("lg-tv-sscr2.bin");
        // Appending 128 zero bytes to the 256-byte sample gives a 384-byte file.
        QTest::newRow("384 bytes cut")
            << lg + QByteArray(128, '\0') << texts::EdidWarnFileCut.arg(384).arg(3).arg(1)
            << "1 problem: file longer than 256 bytes";
        QTest::newRow("128 bytes of a two-block EDID")
            << lg.left(128) << texts::EdidWarnZeroExtension
            << "1 problem: extension count (byte 126)";
    }
    void fileWarnings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, warning);
        QFETCH(QString, status);
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        open(dialogs, w, file);
        QCOMPARE(summary(w).section(u'\n', 1, 4), "\n1 problem\n  " + warning + "\n");
        QCOMPARE(w.statusText(), status);
    }

    // A status that speaks of what the grid holds goes once the grid is edited.
    void gridEditClearsWhatTheStatusSaidOfIt_data()
    {
        QTest::addColumn<bool>("fix"); // press Fix checksums, or set a transfer's status
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("cleared");
        // When fix is true the status column is unused. A status set by Fix checksums goes on the
        // next edit, while a "saved" status stays.
        QTest::newRow("checksums fixed") << true << QString() << true;
        QTest::newRow("saved") << false << texts::StatusSaveDone << false;
    }
    void gridEditClearsWhatTheStatusSaidOfIt()
    {
        QFETCH(bool, fix);
        QFETCH(QString, status);
        QFETCH(bool, cleared);
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        QByteArray spoiled = sample("lg-tv-sscr2.bin");
        // Raising the last byte by one spoils block 1's checksum, so Fix checksums has something
        // to mend and sets a status; char arithmetic wraps at 255.
        spoiled[255] = char(spoiled[255] + 1);
        open(dialogs, w, spoiled);
        if (fix)
            test::press(button(w, "FixChecksums"));
        else
            w.setStatus(status);
        const QString before = w.statusText();
        QVERIFY(!before.isEmpty());
        auto *grid = w.findChild<QPlainTextEdit *>("Text1");
        grid->setFocus();
        // Ctrl+End then Backspace changes the last character of the grid, a minimal edit.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(w.statusText(), cleared ? QString() : before);
    }

    // Each sample with both blocks' sums spoiled so that together they cancel:
    // Fix checksums mends exactly bytes 127 and 255, and the saved file passes
    // the reference decoder's check.
    void fixChecksumsOnEverySample_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : test::sampleEdidNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void fixChecksumsOnEverySample()
    {
        QFETCH(QString, name);
        // The row is skipped, not failed, when edid-decode is not on PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("edid-decode")).isEmpty())
            QSKIP("edid-decode is not installed; scripts/setup.sh installs it");
        QByteArray spoiled = sample(name);
        // A one-block EDID has only its own sum to spoil.
        const bool twoBlocks = spoiled.size() >= 256;
        // Adding 5 here and subtracting 5 at byte 255 leaves the sum of all 256 bytes unchanged,
        // so only a per-block check finds either error. Example: 0x10 becomes 0x15 and 0x20
        // becomes 0x1B.
        spoiled[127] = char(spoiled[127] + 5);
        if (twoBlocks)
            spoiled[255] = char(spoiled[255] - 5);
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        // Only the first two blocks are loaded; a shorter sample is taken whole.
        open(dialogs, w, spoiled.left(256));
        QCOMPARE(w.statusText(), twoBlocks ? QStringLiteral("CheckSum error! (block 0 and 1)")
                                           : QStringLiteral("CheckSum error! (block 0)"));
        const QString before = w.gridText();

        test::press(button(w, "FixChecksums"));
        // The mended offsets are exactly the spoiled checksum bytes, one per loaded block.
        const QList<int> mended = twoBlocks ? QList<int>{127, 255} : QList<int>{127};
        QCOMPARE(changedValues(before, w.gridText()), mended);
        // Equal length shows every mended value kept its two-digit width and spacing.
        QCOMPARE(w.gridText().size(), before.size()); // the layout is untouched
        QVERIFY(w.statusText().startsWith(QStringLiteral("Checksums fixed")));

        const QString saved = dir.filePath("fixed.bin");
        // The save path is queued before Command5 is pressed, since the save dialog takes the next
        // answer.
        dialogs.saveAnswers << saved;
        test::press(button(w, "Command5"));
        QCOMPARE(checksumFaults(saved), QString());
        QVERIFY(summary(w).contains(QStringLiteral("Block 1 checksum OK")));
    }

    void fixChecksumsChangesNothingElse_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("message");
        // A bad token or a short grid gives a message ending in EdidNothingChanged and no status.
        // A correct grid gives a status and no message.
        QTest::newRow("a bad value") << QStringLiteral("00  FF  XY  ") << QString() << true;
        QTest::newRow("too short") << QStringLiteral("00  FF  ") << QString() << true;
        EdidImage lg{};
        const QByteArray bytes = sample("lg-tv-sscr2.bin");
        // EdidImage lg{} starts zeroed and takes the sample's first 256 bytes; fileLoadLayout
        // turns it into grid text as a file load would lay it out.
        std::copy(bytes.begin(), bytes.begin() + 256, lg.begin());
        QTest::newRow("sums already right")
            << fileLoadLayout(lg) << texts::StatusChecksumsAlreadyRight << false;
    }
    void fixChecksumsChangesNothingElse()
    {
        QFETCH(QString, grid);
        QFETCH(QString, status);
        QFETCH(bool, message);
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        // setGridText puts the text straight into the grid, without a file open.
        w.setGridText(grid);
        test::press(button(w, "FixChecksums"));
        // In every row the grid must come back exactly as it was given.
        QCOMPARE(w.gridText(), grid);
        QCOMPARE(w.statusText(), status);
        QCOMPARE(dialogs.messages.size(), message ? 1u : 0u);
        if (message)
            QVERIFY(dialogs.messages[0].text.endsWith(texts::EdidNothingChanged));
    }

    void compareWithFile()
    {
        const QByteArray lg = sample("lg-tv-sscr2.bin");
        QByteArray other = lg;
        // Changing two bytes gives two known differences to list.
        other[0x11] = 0x21; // the year
        other[0xC8] = char(0xAB);
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        open(dialogs, w, lg);
        // This second answer is the one taken by the file dialog that Compare opens.
        dialogs.openAnswers << writeFile("other.bin", other);
        test::press(button(w, "Compare"));

        auto *compare = w.findChild<QDialog *>("EdidCompare");
        QVERIFY(compare && compare->isVisible());
        QStringList rows;
        auto *list = compare->findChild<QListWidget *>("Differences");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // Each row shows the offset, the grid's value and the file's value in upper-case hex
        // padded to two digits. Example: 0x0a prints as "0A".
        QCOMPARE(rows, (QStringList{QStringLiteral("0x11: grid %1, file 21")
                                        .arg(QString::number(std::uint8_t(lg[0x11]), 16)
                                                 .rightJustified(2, u'0')
                                                 .toUpper()),
                                    QStringLiteral("0xC8: grid %1, file AB")
                                        .arg(QString::number(std::uint8_t(lg[0xC8]), 16)
                                                 .rightJustified(2, u'0')
                                                 .toUpper())}));
        const QString heading = QStringLiteral("GSM 0x0001 · LG TV SSCR2 · 3840×2160 @ 60.00 Hz");
        QCOMPARE(compare->findChild<QLabel *>("GridHeading")->text(), heading);
        QCOMPARE(compare->findChild<QLabel *>("FileHeading")->text(),
                 QStringLiteral("other.bin\n") + heading);
        // The grid carries two highlights, as many as the differences listed.
        QCOMPARE(w.findChild<QPlainTextEdit *>("Text1")->extraSelections().size(), 2);
    }

    void verifyChoiceIsRemembered()
    {
        RecordingDialogs dialogs;
        EdidTransfer transfer(port);
        {
            EdidWindow w(transfer, nullptr);
            w.show();
            auto *verify = w.findChild<QCheckBox *>("Verify");
            QVERIFY(!verify->isChecked());
            test::press(verify);
            QVERIFY(transfer.verifyAfterDownload());
        }
        EdidTransfer another(port);
        EdidWindow w(another, nullptr);
        // The second window is never shown; its checkbox is already checked from construction.
        QVERIFY(w.findChild<QCheckBox *>("Verify")->isChecked());
        QVERIFY(another.verifyAfterDownload());
    }
};

// Runs each private slot as a test, with init before every one.
QTEST_MAIN(EdidInsightTest)
#include "test_edid_insight.moc"
