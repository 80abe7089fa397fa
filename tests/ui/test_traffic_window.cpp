// The Traffic window, opened as a user opens it (Ctrl+L, or a right click on
// Receive(Hex)), showing what really crossed the pseudo-terminal; its filter,
// Follow, Clear and Save… as text and as CSV, read back.

#include "core/texts_tools.h"
#include "session/switcher_session.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/tools/traffic_table_model.h"
#include "ui/tools/traffic_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::showAndActivate;
using test::WindowRig;

namespace {
// Written to the pseudo-terminal before Ctrl+L, so it is the second row of every test that calls
// openWithTraffic; the save tests expect these exact bytes, spaced, in their files.
const QByteArray StatusReply = QByteArray::fromHex("7B7B11080001020304050607257D7D");
// Lower case here, while the filter test types "STATUS" and still keeps this row, so the filter
// ignores case.
const QString StatusMeaning = QStringLiteral("status: 1←1 2←2 3←3 4←4 5←5 6←6 7←7 8←8");

// Goes through the view's own model, which the filter narrows, so row numbers are the rows shown,
// not the rows recorded.
QString cell(QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Skipping empty parts drops the empty piece after the final newline; a file that cannot be opened
// gives an empty list, so a missing save fails on the size comparison.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

// Each test builds its own WindowRig, so traffic, fake dialog answers and the temporary files
// never carry from one test to the next.
class TrafficWindowTest : public QObject {
    Q_OBJECT

    // The start-up check and one status reply, then Ctrl+L.
    TrafficWindow *openWithTraffic(WindowRig &rig)
    {
        // Written before the window is shown, so the reply waits on the line for the start-up
        // check; waiting for two traffic entries (check sent, reply received) fixes what the table
        // holds when it opens.
        rig.pty.write(StatusReply);
        MainWindow &w = rig.window();
        // Returning nullptr rather than failing here lets each caller stop with a single QVERIFY.
        if (!showAndActivate(w) ||
            !QTest::qWaitFor([&] { return w.session().traffic().size() == 2; }))
            return nullptr;
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        // Found as a child of the main window by object name, so the window Ctrl+L opens belongs
        // to the main window.
        auto *traffic = w.findChild<TrafficWindow *>(QStringLiteral("TrafficWindow"));
        // A window that exists but is hidden counts as not opened.
        return traffic && traffic->isVisible() ? traffic : nullptr;
    }

private slots:
    void ctrlLShowsTheTrafficThatCrossedTheLine()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        auto *table = traffic->findChild<QTableView *>(QStringLiteral("trafficTable"));
        // Row 0 is the start-up check the window sent, row 1 the queued reply, in the order they
        // crossed the line.
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(cell(table, 0, TrafficTableModel::DirectionColumn), QStringLiteral("sent"));
        QCOMPARE(cell(table, 0, TrafficTableModel::BytesColumn),
                 QStringLiteral("7B 7B 12 01 00 03 7D 7D"));
        QCOMPARE(cell(table, 0, TrafficTableModel::MeaningColumn),
                 QStringLiteral("connection check"));
        QCOMPARE(cell(table, 1, TrafficTableModel::DirectionColumn), QStringLiteral("received"));
        QCOMPARE(cell(table, 1, TrafficTableModel::MeaningColumn), StatusMeaning);
        // Later traffic arrives without reopening.
        rig.window().session().route(5, 3);
        // QTRY runs the event loop until the new row appears, because the session's traffic
        // reaches an open window without it being reopened.
        QTRY_COMPARE(table->model()->rowCount(), 3);
        QCOMPARE(cell(table, 2, TrafficTableModel::MeaningColumn),
                 QStringLiteral("route input 5 → output 3"));
    }

    void rightClickOnReceiveHexOffersTheLogWithItsShortcut()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        auto *receiveBox = w.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        // The event a right click gives (the offscreen platform makes none of its own).
        const QPoint at(20, 20);
        // Position in viewport coordinates, and the same point mapped to screen coordinates as the
        // global one.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                                receiveBox->viewport()->mapToGlobal(at));
        QApplication::sendEvent(receiveBox->viewport(), &click);
        QMenu *menu = nullptr;
        // The menu is shown while the event is handled; QTRY waits until a QMenu is the active
        // popup and keeps it.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *show = nullptr;
        for (QAction *a : menu->actions())
            if (QString(a->text()).remove(u'&') == texts::ShowTrafficLog)
                show = a;
        QVERIFY(show);
        QCOMPARE(show->shortcut().toString(), QStringLiteral("Ctrl+L"));
        QVERIFY(show->isShortcutVisibleInContextMenu());
        // Clicking at the centre of the action's rectangle triggers it as a user's click would,
        // rather than calling trigger().
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(show).center());
        auto *traffic = w.findChild<TrafficWindow *>(QStringLiteral("TrafficWindow"));
        QVERIFY(traffic && traffic->isVisible());
    }

    void filterShowsMatchingRowsOnly()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        auto *table = traffic->findChild<QTableView *>(QStringLiteral("trafficTable"));
        auto *filter = traffic->findChild<QLineEdit *>(QStringLiteral("trafficFilter"));
        // No QTRY: the filter narrows the rows as each key is typed, without waiting for the event
        // loop.
        QTest::keyClicks(filter, QStringLiteral("STATUS"));
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(cell(table, 0, TrafficTableModel::MeaningColumn), StatusMeaning);
        // The filter is now "STATUSx", which no row matches.
        QTest::keyClicks(filter, QStringLiteral("x"));
        QCOMPARE(table->model()->rowCount(), 0);
    }

    void clearEmptiesTheTableAndNewTrafficFollows()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        auto *table = traffic->findChild<QTableView *>(QStringLiteral("trafficTable"));
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficClear")));
        // Clear empties the table at once; the session's earlier traffic does not come back
        // afterwards.
        QCOMPARE(table->model()->rowCount(), 0);
        rig.window().session().reset();
        // reset() sends one command, so exactly one new row proves the window still records after
        // Clear.
        QTRY_COMPARE(table->model()->rowCount(), 1);
        QCOMPARE(cell(table, 0, TrafficTableModel::MeaningColumn), QStringLiteral("reset"));
    }

    void followKeepsTheNewestRowInView()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        auto *table = traffic->findChild<QTableView *>(QStringLiteral("trafficTable"));
        QScrollBar *bar = table->verticalScrollBar();
        SwitcherSession &session = rig.window().session();
        for (int i = 0; i < 200; ++i)
            session.route(1 + i % 8, 1 + i % 8);
        QTRY_COMPARE(table->model()->rowCount(), 202);
        // Enough rows to scroll; with a maximum of 0 the comparison below would pass without
        // scrolling anything.
        QVERIFY(bar->maximum() > 0);
        // Follow is on at first, so the bar follows the newest row down.
        QTRY_COMPARE(bar->value(), bar->maximum());
        // Pressing the check box turns Follow off.
        test::press(traffic->findChild<QCheckBox *>(QStringLiteral("trafficFollow")));
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier); // up to read the start
        QCOMPARE(bar->value(), 0);
        for (int i = 0; i < 50; ++i)
            session.reset();
        QTRY_COMPARE(table->model()->rowCount(), 252);
        // With Follow off, 50 new rows leave the reader at the top.
        QCOMPARE(bar->value(), 0);
    }

    // Opened (and opened again) with Follow on, the window shows the newest rows.
    void openedWithFollowOnShowsTheNewestRows()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        SwitcherSession &session = w.session();
        // Traffic from before the window exists still fills it when it opens.
        for (int i = 0; i < 200; ++i)
            session.route(1 + i % 8, 1 + i % 8);
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        auto *traffic = w.findChild<TrafficWindow *>(QStringLiteral("TrafficWindow"));
        QVERIFY(traffic && traffic->isVisible());
        QScrollBar *bar =
            traffic->findChild<QTableView *>(QStringLiteral("trafficTable"))->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // No QTRY: the window is already at the bottom when Ctrl+L returns.
        QCOMPARE(bar->value(), bar->maximum());

        // Up to read the start, then shut the window.
        QTest::keyClick(traffic->findChild<QTableView *>(QStringLiteral("trafficTable")),
                        Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        // Closing only hides the window: the same object, and the same scroll bar, are shown again
        // by Ctrl+L.
        traffic->close();
        QVERIFY(showAndActivate(w));
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(traffic->isVisible());
        // Reopening scrolls to the newest row again, even though the reader had left it at the
        // top.
        QCOMPARE(bar->value(), bar->maximum());
    }

    // A name typed without a suffix gets the chosen kind's, so the file shows
    // under its filter later.
    void saveWritesTheShownRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosenFilter"); // empty: the first entry
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<QStringList>("expectedEnds");
        // Line ends only, because each line begins with a time that changes from run to run; in
        // text, columns are separated by two spaces.
        const QStringList text{"  sent  7B 7B 12 01 00 03 7D 7D  connection check",
                               "  received  7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D  " +
                                   StatusMeaning};
        // The header must match whole; each data line begins with time and seconds fields, so only
        // what follows them is fixed.
        const QStringList csv{"time,seconds,direction,bytes,meaning",
                              ",sent,7B 7B 12 01 00 03 7D 7D,connection check",
                              ",received,7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D," +
                                  StatusMeaning};
        // An empty filter leaves the dialog's first entry chosen, which is plain text.
        QTest::newRow("plain text") << "traffic.txt" << QString() << "traffic.txt" << text;
        // A typed suffix is kept as typed, even in capitals, and still chooses CSV.
        QTest::newRow("CSV") << "traffic.CSV" << QString() << "traffic.CSV" << csv;
        QTest::newRow("no suffix, text chosen") << "traffic" << QString() << "traffic.txt" << text;
        QTest::newRow("no suffix, CSV chosen") << "traffic"
                                               << "CSV (*.csv)"
                                               << "traffic.csv" << csv;
        // "All files" names no kind, so the name gets the text suffix.
        QTest::newRow("no suffix, all files chosen") << "traffic"
                                                     << "All files (*)"
                                                     << "traffic.txt" << text;
    }
    void saveWritesTheShownRows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosenFilter);
        QFETCH(QString, savedAs);
        QFETCH(QStringList, expectedEnds);
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        QTemporaryDir dir;
        // The fake save dialog answers with this path.
        rig.dialogs.saveAnswers = {dir.filePath(typed)};
        if (!chosenFilter.isEmpty())
            rig.dialogs.saveFilters = {chosenFilter};
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficSave")));
        // Exactly one file, so nothing was also written under the typed name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{savedAs});
        const QStringList lines = readLines(dir.filePath(savedAs));
        QCOMPARE(lines.size(), expectedEnds.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith(expectedEnds[i]), qPrintable(lines[i]));
        // A successful save shows no message.
        QVERIFY(rig.dialogs.messages.empty());
    }

    // The dialog asked about "traffic", not "traffic.txt": replacing that is asked here.
    void addedSuffixNamingAFileAsksFirst_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }
    void addedSuffixNamingAFileAsksFirst()
    {
        QFETCH(bool, replace);
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        QTemporaryDir dir;
        const QString existing = dir.filePath("traffic.txt");
        QFile old(existing);
        // A one-line file, so reading back one line means it was kept and two mean the traffic
        // rows replaced it.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("notes\n") == 6);
        old.close();
        rig.dialogs.saveAnswers = {dir.filePath("traffic")};
        // The answer to the replace question: false keeps the old file, true overwrites it.
        rig.dialogs.askAnswers = {replace};
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficSave")));
        QCOMPARE(rig.dialogs.questions.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.questions[0].text, texts::ReplaceSavedFile.arg(existing));
        QCOMPARE(readLines(existing).size(), replace ? 2 : 1);
        // Neither answer leaves a file under the bare name the dialog returned.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"traffic.txt"});
    }

    void saveToAnUnwritablePlaceSaysWhyAndWritesNothing()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        // A directory that does not exist at the root, so opening the file fails.
        const QString path = QStringLiteral("/nonexistent-dir/traffic.txt");
        rig.dialogs.saveAnswers = {path};
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficSave")));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.messages[0].text, texts::TrafficSaveFailed.arg(path));
        // The detail carries the reason the file could not be written.
        QVERIFY(!rig.dialogs.messages[0].detail.isEmpty());
    }
};

// QTEST_MAIN makes the QApplication that the windows and popups need.
QTEST_MAIN(TrafficWindowTest)
#include "test_traffic_window.moc"
