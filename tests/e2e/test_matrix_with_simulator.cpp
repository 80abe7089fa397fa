// Routing, presets and registers against the switcher simulator: the lamps and
// the value field change only when the switcher's reply has arrived.

#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/common/lamp_widget.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::choose;
using test::gridButton;
using test::litLamps;
using test::RecordingDialogs;
using test::SimProcess;

// Each slot gets a freshly started simulator and a new window. Init waits for the start-up
// routing, so every slot begins from "12345678".
class MatrixWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    SimProcess sim;
    std::unique_ptr<RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;

private slots:
    void init()
    {
        QVERIFY(sim.start({"--link", dir.filePath("com")}));
        // The mapping lives only until init returns, which is long enough for the window's
        // constructor to find COM1.
        test::ComPortMapping com1(1, dir.filePath("com"));
        dialogs = std::make_unique<RecordingDialogs>();
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12345678"), 3000);
    }
    void cleanup()
    {
        // Window and dialog recorder are destroyed in reverse order of creation, and then the
        // simulator must stop cleanly.
        w.reset();
        dialogs.reset();
        QVERIFY(sim.stop());
    }

    void clickLightsTheLampWhenTheReplyArrives()
    {
        test::press(gridButton(*w, 35));
        // Checked at once after the press: the click alone must not change a lamp.
        QCOMPARE(litLamps(*w), QStringLiteral("12345678")); // not before the reply
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12545678"), 2000);
        QVERIFY(dialogs->messages.empty());
    }

    void allMovesEveryRowAndPresetsRestore()
    {
        choose(w->findChild<QComboBox *>("Combo3"), 1); // save the diagonal as Mode2
        // Index 6 of PortCmb turns every lamp to 7 once the switcher replies.
        choose(w->findChild<QComboBox *>("PortCmb"), 6);
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("77777777"), 2000);
        // Recalling Mode2 brings back the diagonal saved before the change.
        choose(w->findChild<QComboBox *>("Combo2"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12345678"), 2000);
    }

    void registerWriteThenReadShowsTheValue()
    {
        w->findChild<QComboBox *>("CBX_DBGBD_SELECT")->setCurrentIndex(2);
        w->findChild<QLineEdit *>("TT_DEVICE_ADDR")->setText("a0");
        w->findChild<QLineEdit *>("TT_REG_ADDR")->setText("3c");
        auto *value = w->findChild<QLineEdit *>("TT_REG_VALUE");
        value->setText("5A");
        test::press(w->findChild<QPushButton *>("CMD_DBG_WR"));
        // The field is cleared after the write, so a later "5A" can only come from the read's
        // reply.
        value->clear();
        // A short pause so that the write frame goes out before the read.
        QTest::qWait(100);
        test::press(w->findChild<QPushButton *>("CMD_DBG_RD"));
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), QStringLiteral("5A"), 2000);
        // The simulator's log must show the write frame that carries the entered device address,
        // register and value.
        QVERIFY(sim.log().contains("7B 7B 89 04 02 A0 3C 5A"));
    }
};

QTEST_MAIN(MatrixWithSimulatorTest)
#include "test_matrix_with_simulator.moc"
