// Undo and Redo against the simulator: whatever made a routing change (a
// click, a Take, All:, Recall:, a route ridadu-ctl hands to the window), Ctrl+Z
// sends the frames that route its outputs back, one per input, and
// Ctrl+Shift+Z makes it again. Locked outputs are left in place, and the
// window says so.

#include "control/control_server.h"
#include "core/texts_routing.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ridadu;
using test::SimProcess;

namespace {
// The frames the simulator has received, in order.
QStringList framesReceivedBy(const SimProcess &sim)
{
    QStringList frames;
    for (const QString &line : sim.log().split(u'\n'))
        if (line.startsWith(QStringLiteral("<- ")))
            frames << line.mid(3).section(QStringLiteral("  "), 0, 0);
    return frames;
}
} // namespace

class RoutingUndoTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;
    QTemporaryDir dir;
    SimProcess sim;
    std::unique_ptr<test::RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ControlServer> server;
    int awaitedReplies = 0;
    int replies = 0;

    // Every route, recall and connection check has had its reply.
    bool settled()
    {
        return QTest::qWaitFor([this] { return replies == awaitedReplies; }, 10000);
    }
    bool runCtl(const QStringList &arguments)
    {
        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RIDADU_COM1"), dir.filePath("com"));
        env.insert(QStringLiteral("RIDADU_CONTROL_SOCKET"), dir.filePath("control"));
        ctl.setProcessEnvironment(env);
        ctl.start(QStringLiteral(RIDADU_CTL_PATH), arguments);
        return QTest::qWaitFor([&] { return ctl.state() == QProcess::NotRunning; }, 20000) &&
               ctl.exitCode() == 0;
    }
    // The offscreen platform leaves the closed list active; on a desktop the
    // window has the keyboard again.
    bool chooseAndComeBack(const char *list, int row)
    {
        test::choose(w->findChild<QComboBox *>(list), row);
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }
    // One step as a user takes it: "click 35", "all 3", "recall 1", "ctl route 6 1 2",
    // "lock 4", "take mode", "take", "undo", "redo".
    bool act(const QString &step)
    {
        const QStringList words = step.split(u' ');
        const int n = words.size() > 1 ? words[1].toInt() : 0;
        if (words[0] == "click")
            test::press(test::gridButton(*w, n));
        else if (words[0] == "all" || words[0] == "recall")
            return chooseAndComeBack(words[0] == "all" ? "PortCmb" : "Combo2", n - 1);
        else if (words[0] == "ctl")
            return runCtl(words.mid(1));
        else if (words[0] == "lock")
            w->roomSetup().setLocked(n, true);
        else if (step == "take mode")
            QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
        else if (step == "take")
            test::press(w->findChild<QPushButton *>(QStringLiteral("takeButton")));
        else if (step == "undo")
            QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        else if (step == "redo")
            QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            return false;
        return true;
    }

private slots:
    void init()
    {
        test::PrivateSettings::clear();
        QVERIFY(sim.start({"--link", dir.filePath("com")}));
        test::ComPortMapping com1(1, dir.filePath("com"));
        dialogs = std::make_unique<test::RecordingDialogs>();
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        // The start-up check may be answered while the window is still being
        // built: counting starts once its answer has lit the lamps.
        QTRY_COMPARE_WITH_TIMEOUT(test::litLamps(*w), QStringLiteral("12345678"), 5000);
        awaitedReplies = 0;
        replies = 0;
        connect(&w->session(), &SwitcherSession::bytesSent, this, [this](const QByteArray &b) {
            if (b.size() > 2 && (b[2] == 0x01 || b[2] == 0x03 || b[2] == 0x12))
                ++awaitedReplies;
        });
        connect(&w->session(), &SwitcherSession::frameReceived, this, [this] { ++replies; });
        server = std::make_unique<ControlServer>(w->session());
        QString error;
        QVERIFY2(server->listen(dir.filePath("control"), &error), qPrintable(error));
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup()
    {
        server.reset();
        w.reset();
        dialogs.reset();
        QVERIFY(sim.stop());
    }

    void undoSendsTheRoutesBack_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("offered");    // the menu entry before the last step
        QTest::addColumn<QStringList>("frames"); // what the last step sent
        QTest::addColumn<QString>("said");
        const QString input1 = "7B 7B 01 02 00 01 F4 7D 7D", input2 = "7B 7B 01 02 01 02 F6 7D 7D",
                      input3 = "7B 7B 01 02 02 04 F9 7D 7D", input4 = "7B 7B 01 02 03 08 FE 7D 7D",
                      input5 = "7B 7B 01 02 04 10 07 7D 7D", input6 = "7B 7B 01 02 05 20 18 7D 7D",
                      input7 = "7B 7B 01 02 06 40 39 7D 7D", input8 = "7B 7B 01 02 07 80 7A 7D 7D";
        // Frames above: input k back to output k.
        QTest::newRow("a click") << QStringList{"click 35", "undo"}
                                 << "Undo: output 3 back from input 5" << QStringList{input3} << "";
        QTest::newRow("All:") << QStringList{"all 3", "undo"}
                              << "Undo: outputs 1, 2, 4–8 back from input 3"
                              << QStringList{input1, input2, input4, input5, input6, input7, input8}
                              << "";
        QTest::newRow("Recall:") << QStringList{"all 3", "recall 1", "undo"}
                                 << "Undo: outputs 1, 2, 4–8 back from inputs 1, 2, 4–8"
                                 << QStringList{"7B 7B 01 02 02 FB F0 7D 7D"} << "";
        QTest::newRow("a route from ridadu-ctl")
            << QStringList{"ctl route 6 1 2", "undo"} << "Undo: outputs 1, 2 back from input 6"
            << QStringList{input1, input2} << "";
        QTest::newRow("a Take is one change")
            << QStringList{"take mode", "click 35", "click 45", "click 52", "take", "undo"}
            << "Undo: outputs 3–5 back from inputs 2, 5" << QStringList{input3, input4, input5}
            << "";
        QTest::newRow("Undo's own routes are no new change")
            << QStringList{"click 35", "click 46", "undo", "undo"}
            << "Undo: output 3 back from input 5" << QStringList{input3} << "";
        QTest::newRow("redo") << QStringList{"click 35", "undo", "redo"}
                              << "Redo: output 3 to input 5"
                              << QStringList{"7B 7B 01 02 04 04 FB 7D 7D"} << "";
        QTest::newRow("a new change ends redo")
            << QStringList{"click 35", "undo", "click 46", "redo"} << "Redo routing change"
            << QStringList{} << "";
        QTest::newRow("a locked output in the middle")
            << QStringList{"all 3", "lock 4", "undo"} << "Undo: outputs 1, 2, 4–8 back from input 3"
            << QStringList{input1, input2, input5, input6, input7, input8}
            << "Undo left the locked output 4 in place.";
        QTest::newRow("only locked outputs")
            << QStringList{"ctl route 6 1 2", "lock 1", "lock 2", "undo"}
            << "Undo: outputs 1, 2 back from input 6" << QStringList{}
            << "Undo left the locked outputs 1, 2 in place; nothing was sent.";
    }
    void undoSendsTheRoutesBack()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, offered);
        QFETCH(QStringList, frames);
        QFETCH(QString, said);
        for (const QString &step : steps.mid(0, steps.size() - 1)) {
            QVERIFY2(act(step), qPrintable(step));
            QVERIFY2(settled(), qPrintable(step));
        }
        auto *undo = w->findChild<QAction *>(QStringLiteral("undoRouting"));
        auto *redo = w->findChild<QAction *>(QStringLiteral("redoRouting"));
        QCOMPARE((steps.last() == "undo" ? undo : redo)->text(), offered);
        const qsizetype before = framesReceivedBy(sim).size();
        QVERIFY(act(steps.last()));
        QVERIFY(settled());
        QCOMPARE(framesReceivedBy(sim).mid(before), frames);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("routingStatus"))->text(), said);
        QVERIFY(dialogs->messages.empty());
    }
};

QTEST_MAIN(RoutingUndoTest)
#include "test_routing_undo.moc"
