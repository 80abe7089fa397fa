// The window against the switcher simulator: a route an output did not take
// is told on the line under the grid and in the traffic log, and with keep in
// step on, a change made at the switcher's front panel reaches the lamps.

#include "core/port_table.h"
#include "core/system_ports.h"
#include "session/switcher_session.h"
#include "session/traffic_log.h"
#include "support/com_port_mapping.h"
#include "support/main_window_probe.h"
#include "support/recording_dialogs.h"
#include "support/sim_process.h"
#include "support/user_input.h"
#include "ui/main/main_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::litLamps;
using test::SimProcess;

namespace {
bool traffic(MainWindow &w, const QString &meaning)
{
    const TrafficLog &log = w.session().traffic();
    for (qint64 i = log.firstSequence(); i < log.endSequence(); ++i)
        if (log.at(i).meaning == meaning)
            return true;
    return false;
}
} // namespace

class RoutingChecksWithSimulatorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    SimProcess sim;
    std::unique_ptr<test::RecordingDialogs> dialogs;
    std::unique_ptr<MainWindow> w;

    void startWith(const QStringList &simOptions, int keepInStepSeconds = 0)
    {
        QVERIFY(sim.start(QStringList{"--link", dir.filePath("com")} + simOptions));
        test::ComPortMapping com1(1, dir.filePath("com"));
        SystemPorts ports;
        ports.table().setKeepInStep(keepInStepSeconds > 0);
        ports.table().setKeepInStepSeconds(keepInStepSeconds > 0 ? keepInStepSeconds : 10);
        dialogs = std::make_unique<test::RecordingDialogs>();
        w = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("12345678"), 3000);
    }

private slots:
    void cleanup()
    {
        w.reset();
        dialogs.reset();
        QVERIFY(sim.stop());
        SystemPorts().table().setKeepInStep(false);
    }

    void anOutputThatStaysIsTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("lamps");
        QTest::addColumn<QString>("line");
        QTest::newRow("a click on a stuck output") << "click 36"
                                                   << "12345678"
                                                   << "Output 3 stayed on input 3";
        QTest::newRow("All: with two outputs stuck")
            << "all 6"
            << "66365666"
            << "Output 3 stayed on input 3, output 5 stayed on input 5";
        QTest::newRow("a click the switcher takes") << "click 26"
                                                    << "16345678"
                                                    << "";
    }
    void anOutputThatStaysIsTold()
    {
        QFETCH(QString, action);
        QFETCH(QString, lamps);
        QFETCH(QString, line);
        startWith({"--stuck-outputs", "3,5"});
        auto *shown = w->findChild<QLabel *>("RouteCheckLine");
        QVERIFY(shown);
        if (action == "all 6")
            test::choose(w->findChild<QComboBox *>("PortCmb"), 5);
        else
            test::press(test::gridButton(*w, action.mid(6).toInt()));
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), lamps, 3000);
        if (line.isEmpty()) {
            QTest::qWait(2500); // past the reply time
            QCOMPARE(shown->text(), QString());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shown->text(), line, 5000);
            QVERIFY(traffic(*w, line));
        }
        QVERIFY(dialogs->messages.empty()); // a line, never a box
    }

    void frontPanelChangeReachesTheLamps()
    {
        startWith({"--front-panel"}, 1);
        QVERIFY(sim.type("route 4 2,5"));
        QVERIFY(sim.waitForLog("-- front panel: input 4 to outputs 2,5"));
        // Within one interval of quiet, and the answer's way back.
        QTRY_COMPARE_WITH_TIMEOUT(litLamps(*w), QStringLiteral("14344678"), 3000);
        QVERIFY(traffic(*w, "changed at the switcher: input 4 → output 2, input 4 → output 5"));
        QVERIFY(dialogs->messages.empty());
    }
};

QTEST_MAIN(RoutingChecksWithSimulatorTest)
#include "test_routing_checks_with_simulator.moc"
