// MQTT round trip: time from a command published on …/output/N/input/set until
// the retained state …/output/N/input comes back with the new input, through a
// real mosquitto and the simulator pacing at 9600 baud, over 200 commands;
// beside the floor of the 9-byte reply at 960 bytes/s plus the three-tick
// frame close (the same floor as the window's click to lamp).
//   build/bench/bench_mqtt_round_trip [commands]

#include "control/mqtt_face.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_probe.h"
#include "support/private_settings.h"
#include "support/sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ridadu;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::atoi(argv[1]) : 200;
    test::PrivateSettings privateSettings;
    test::MosquittoBroker broker;
    test::SimProcess sim;
    if (!broker.start() || !sim.start({"--quiet"})) {
        std::fprintf(stderr, "the broker or the simulator did not start\n");
        return 1;
    }
    SwitcherSession session;
    if (!session.openDevice(sim.devicePath()).ok) {
        std::fprintf(stderr, "cannot open the simulator's line\n");
        return 1;
    }
    RoomSetup room;
    MqttOptions options;
    options.url = broker.url();
    options.switcherId = QStringLiteral("bench");
    const std::optional<MqttSettings> settings = mqttSettings(options, nullptr);
    MqttFace face(session, room, *settings);
    const QString prefix = settings->topicPrefix;
    test::MqttProbe probe(broker.port(), prefix + QStringLiteral("/output/+/input"));
    face.start();
    QElapsedTimer wait;
    wait.start();
    while ((!face.isBrokerConnected() || !probe.ready(0)) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    wait.restart();
    while (wait.elapsed() < 200) // the face's subscriptions take effect
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    std::vector<double> ms;
    int lost = 0;
    for (int i = 0; i < commands; ++i) {
        const int output = 1 + i % 8;
        const int input = 1 + (i / 8 + output) % 8; // always a change
        const QString state = prefix + QStringLiteral("/output/%1/input").arg(output);
        probe.clear();
        QElapsedTimer clock;
        clock.start();
        probe.publish(state + QStringLiteral("/set"), QByteArray::number(input));
        // Polls the event loop as the click benchmark does (QTest::qWait would
        // sleep between passes and hold the face's socket unserved).
        const auto arrived = [&] {
            for (const test::MqttProbe::Message &m : probe.messagesOn(state))
                if (m.payload == QByteArray::number(input))
                    return true;
            return false;
        };
        while (!arrived() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!arrived()) {
            // On a loaded machine a paced reply can stall long enough for the
            // receive path to close it early; that command is counted, not timed.
            ++lost;
            continue;
        }
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double floor = 9.0 * 1000.0 / 960.0 + 30.0;
    std::printf("MQTT set to retained state over %d commands: median %.1f ms, 95th percentile "
                "%.1f ms; floor %.1f ms (9 reply bytes at 960 B/s + 3 ticks of 10 ms); %d without "
                "an answer in 2 s\n",
                commands, ms[ms.size() / 2], ms[ms.size() * 95 / 100], floor, lost);
    return 0;
}
