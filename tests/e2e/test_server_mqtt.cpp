// ridadu-server on a real mosquitto with the simulator on the line: a set on
// the broker reaches the switcher and its report comes back retained, a killed
// server is left offline by its will, and a broker that refuses the password
// costs one line on standard error while the line serves on.

#include "support/mosquitto_broker.h"
#include "support/mqtt_probe.h"
#include "support/server_process.h"
#include "support/sim_process.h"
#include "support/videohub_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;
using test::MosquittoBroker;
using test::MqttProbe;
using test::ServerProcess;
using test::SimProcess;

namespace {
const QString Prefix = QStringLiteral("ridadu8r8/hall");
const QString Availability = Prefix + QStringLiteral("/availability");
// Input 5 to output 3, as the window sends it.
const char *RouteFiveToThree = "<- 7B 7B 01 02 04 04 FB 7D 7D";
constexpr int BrokerWaitMs = 10000;
} // namespace

class ServerMqttTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString link() const { return dir.filePath("com"); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RIDADU_CONTROL_SOCKET"), dir.filePath("control"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
        return env;
    }
    // The broker and id from the INI file, as a rack box would have them.
    QString config(const MosquittoBroker &broker, const QString &user = {}) const
    {
        QFile file(dir.filePath("server.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("mqtt = " + broker.url(user).toUtf8() + "\nmqtt-id = hall\n");
        return file.fileName();
    }

    // The simulator on the line and the server on the broker, the INI file's way.
    bool startServer(const MosquittoBroker &broker, SimProcess &sim, ServerProcess &server)
    {
        return sim.start({"--link", link()}) &&
               server.start({"--port", link(), "--config", config(broker)}, environment());
    }
    // What a client that subscribes only now is given: the broker's retained copy.
    static std::optional<MqttProbe::Message> kept(const MosquittoBroker &broker,
                                                  const QString &topic)
    {
        MqttProbe later(broker.port(), topic);
        if (!later.ready())
            return std::nullopt;
        auto message = later.waitFor(topic);
        return message && message->retained ? message : std::nullopt;
    }

private slots:
    void setThroughTheServerReachesTheSwitcher()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.log()));
        MqttProbe probe(broker.port(), Prefix + QStringLiteral("/#"));
        QVERIFY(probe.ready());
        SimProcess sim;
        ServerProcess server;
        QVERIFY(startServer(broker, sim, server));

        QVERIFY2(probe.waitForPayload(Availability, "online", BrokerWaitMs),
                 qPrintable(server.log()));
        // The answer to the first check is published: the face was there before it.
        QVERIFY2(probe.waitForPayload(Prefix + "/output/3/input", "3", BrokerWaitMs),
                 qPrintable(server.log()));

        probe.publish(Prefix + "/output/3/input/set", "5");
        QVERIFY2(sim.waitForLog(QString::fromLatin1(RouteFiveToThree)), qPrintable(sim.log()));
        QVERIFY(probe.waitForPayload(Prefix + "/output/3/input", "5", BrokerWaitMs));

        // A panel that comes later finds the switcher's state kept by the broker.
        QCOMPARE(kept(broker, Prefix + "/output/3/input").value_or(MqttProbe::Message{}).payload,
                 QByteArray("5"));
        QVERIFY2(server.log().contains(
                     QStringLiteral("MQTT: connected to 127.0.0.1:%1").arg(broker.port())),
                 qPrintable(server.log()));
        QCOMPARE(server.terminate(), 0);
        QVERIFY(probe.waitForPayload(Availability, "offline", BrokerWaitMs));
    }

    void killedServerIsOfflineByItsWill()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.log()));
        MqttProbe probe(broker.port(), Availability);
        QVERIFY(probe.ready());
        SimProcess sim;
        ServerProcess server;
        QVERIFY(startServer(broker, sim, server));
        QVERIFY2(probe.waitForPayload(Availability, "online", BrokerWaitMs),
                 qPrintable(server.log()));

        server.kill();
        QVERIFY2(probe.waitForPayload(Availability, "offline", BrokerWaitMs),
                 qPrintable(broker.log()));
        QCOMPARE(kept(broker, Availability).value_or(MqttProbe::Message{}).payload,
                 QByteArray("offline"));
    }

    void wrongPasswordLeavesTheLineServing()
    {
        MosquittoBroker broker;
        broker.requirePassword(QStringLiteral("ha"), QStringLiteral("s3cret"));
        QVERIFY2(broker.start(), qPrintable(broker.log()));
        const QString passwordFile = broker.writeFile("password", "guessed-wrong\n");
        SimProcess sim;
        QVERIFY(sim.start({"--link", link()}));
        const quint16 port = ServerProcess::freePort();
        ServerProcess server;
        QVERIFY(server.start({"--port", link(), "--config", config(broker, "ha"),
                              "--mqtt-password-file", passwordFile, "--videohub",
                              QString::number(port)},
                             environment()));
        QVERIFY2(server.waitForLog(QStringLiteral("MQTT: "), BrokerWaitMs),
                 qPrintable(server.log()));

        test::VideohubClient panel;
        QVERIFY(QTest::qWaitFor([&] { return panel.connectTo(port); }, 5000));
        QVERIFY(!panel.takePrelude().isEmpty());
        panel.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(panel.takeUntil("\n\n"), QByteArray("ACK\n\n"));
        QVERIFY(sim.waitForLog(QString::fromLatin1(RouteFiveToThree)));

        // Past two retries: the refusal is said once, and never with the password.
        QTest::qWait(3500);
        const QString log = server.log();
        QVERIFY2(log.count(QStringLiteral("MQTT: ")) == 1, qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("guessed-wrong")));
        QCOMPARE(server.terminate(), 0);
    }
};

QTEST_GUILESS_MAIN(ServerMqttTest)
#include "test_server_mqtt.moc"
