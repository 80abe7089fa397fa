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
const QByteArray StatusReply = QByteArray::fromHex("7B7B11080001020304050607257D7D");
const QString StatusMeaning = QStringLiteral("status: 1←1 2←2 3←3 4←4 5←5 6←6 7←7 8←8");

QString cell(QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TrafficWindowTest : public QObject {
    Q_OBJECT

    // The start-up check and one status reply, then Ctrl+L.
    TrafficWindow *openWithTraffic(WindowRig &rig)
    {
        rig.pty.write(StatusReply);
        MainWindow &w = rig.window();
        if (!showAndActivate(w) ||
            !QTest::qWaitFor([&] { return w.session().traffic().size() == 2; }))
            return nullptr;
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        auto *traffic = w.findChild<TrafficWindow *>(QStringLiteral("TrafficWindow"));
        return traffic && traffic->isVisible() ? traffic : nullptr;
    }

private slots:
    void ctrlLShowsTheTrafficThatCrossedTheLine()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        auto *table = traffic->findChild<QTableView *>(QStringLiteral("trafficTable"));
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
        QContextMenuEvent click(QContextMenuEvent::Mouse, at,
                                receiveBox->viewport()->mapToGlobal(at));
        QApplication::sendEvent(receiveBox->viewport(), &click);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *show = nullptr;
        for (QAction *a : menu->actions())
            if (QString(a->text()).remove(u'&') == texts::ShowTrafficLog)
                show = a;
        QVERIFY(show);
        QCOMPARE(show->shortcut().toString(), QStringLiteral("Ctrl+L"));
        QVERIFY(show->isShortcutVisibleInContextMenu());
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
        QTest::keyClicks(filter, QStringLiteral("STATUS"));
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(cell(table, 0, TrafficTableModel::MeaningColumn), StatusMeaning);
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
        QCOMPARE(table->model()->rowCount(), 0);
        rig.window().session().reset();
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
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        test::press(traffic->findChild<QCheckBox *>(QStringLiteral("trafficFollow")));
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier); // up to read the start
        QCOMPARE(bar->value(), 0);
        for (int i = 0; i < 50; ++i)
            session.reset();
        QTRY_COMPARE(table->model()->rowCount(), 252);
        QCOMPARE(bar->value(), 0);
    }

    void saveWritesTheShownRows_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("expectedEnds");
        QTest::newRow("plain text")
            << "traffic.txt"
            << QStringList{"  sent  7B 7B 12 01 00 03 7D 7D  connection check",
                           "  received  7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D 7D  " +
                               StatusMeaning};
        QTest::newRow("CSV") << "traffic.CSV"
                             << QStringList{"time,seconds,direction,bytes,meaning",
                                            ",sent,7B 7B 12 01 00 03 7D 7D,connection check",
                                            ",received,7B 7B 11 08 00 01 02 03 04 05 06 07 25 7D "
                                            "7D," +
                                                StatusMeaning};
    }
    void saveWritesTheShownRows()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, expectedEnds);
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        rig.dialogs.saveAnswers = {path};
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficSave")));
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), expectedEnds.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith(expectedEnds[i]), qPrintable(lines[i]));
        QVERIFY(rig.dialogs.messages.empty());
    }

    void saveToAnUnwritablePlaceSaysWhyAndWritesNothing()
    {
        WindowRig rig;
        TrafficWindow *traffic = openWithTraffic(rig);
        QVERIFY(traffic);
        const QString path = QStringLiteral("/nonexistent-dir/traffic.txt");
        rig.dialogs.saveAnswers = {path};
        test::press(traffic->findChild<QPushButton *>(QStringLiteral("trafficSave")));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.messages[0].text, texts::TrafficSaveFailed.arg(path));
        QVERIFY(!rig.dialogs.messages[0].detail.isEmpty());
    }
};

QTEST_MAIN(TrafficWindowTest)
#include "test_traffic_window.moc"
