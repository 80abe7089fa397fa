// The MQTT face against a real mosquitto, with the switcher's line on a real
// pseudo-terminal: commands from the command topics become the exact frames
// the window sends, state is published only once the switcher reports it,
// locks and malformed payloads refuse with a message and send nothing, and the
// face survives a broker restart, a wrong password and a TLS broker it does
// not trust.

#include "control/mqtt_face.h"
#include "session/room_setup.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_probe.h"
#include "support/private_settings.h"
#include "support/session_rig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace ridadu;
using test::MosquittoBroker;
using test::MqttProbe;

namespace {
// The topic prefix for switcher id "test", which every settingsFor call and the TLS test set.
const QString P = QStringLiteral("ridadu8r8/test");

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Pulls the "why" string out of the JSON error payload. When no message came, it returns a
// placeholder so that comparisons fail with a readable value.
QString why(const std::optional<MqttProbe::Message> &error)
{
    return error ? QJsonDocument::fromJson(error->payload).object().value("why").toString()
                 : QStringLiteral("(no error message)");
}
} // namespace

// Init starts a fresh broker, a session on a pseudo-terminal, a room, a probe subscribed to every
// topic, and a running face. It then waits for availability "online", so every slot begins
// connected.
class MqttFaceTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;
    std::unique_ptr<MosquittoBroker> broker;
    std::unique_ptr<test::SessionRig> rig;
    std::unique_ptr<RoomSetup> room;
    std::unique_ptr<MqttFace> face;
    std::unique_ptr<MqttProbe> probe;

    // Settings go through the same mqttSettings parsing the program uses. A rejected URL or
    // password file ends the whole run through qFatal and prints the reason.
    MqttSettings settingsFor(const QString &url, const QString &passwordFile = {})
    {
        MqttOptions o;
        o.url = url;
        o.passwordFile = passwordFile;
        o.switcherId = QStringLiteral("test");
        QString reason;
        const std::optional<MqttSettings> s = mqttSettings(o, &reason);
        if (!s)
            qFatal("%s", qPrintable(reason));
        return *s;
    }

    void startFace(const MqttSettings &settings)
    {
        face = std::make_unique<MqttFace>(rig->session, *room, settings);
        face->start();
    }

    // What the switcher answers to a route: the same frame.
    void switcherEchoes(const QByteArray &frame) { rig->pty.write(frame); }

    // Reads at most one byte within 300 ms. An empty result means the face wrote nothing to the
    // line.
    bool lineStaysQuiet() { return rig->pty.read(1, 300).isEmpty(); }

    // Starts the face and watches three tries, 1 s and 2 s apart: connected
    // once, or one message (kept in message) and no more. The line routes
    // either way.
    void connectsOrComplainsOnce(const MqttSettings &settings, bool accepted,
                                 QString *message = nullptr)
    {
        // The spies are attached before start so that no signal from the first try is missed.
        face = std::make_unique<MqttFace>(rig->session, *room, settings);
        QSignalSpy problems(face.get(), &MqttFace::problem);
        QSignalSpy connected(face.get(), &MqttFace::brokerConnected);
        face->start();
        // 3.5 s lasts beyond the third try, so a second complaint would be counted.
        QTest::qWait(3500);
        if (message && !problems.isEmpty())
            *message = problems.first().first().toString();
        QCOMPARE(connected.count(), accepted ? 1 : 0);
        QCOMPARE(problems.count(), accepted ? 0 : 1);
        // Whatever the broker did, the session still routes and writes the expected nine-byte
        // frame.
        QCOMPARE(rig->session.route(2, 6), SendResult::Sent);
        QCOMPARE(rig->pty.readExactly(9), bytes("7B7B01020120147D7D"));
    }

private slots:
    void init()
    {
        test::PrivateSettings::clear();
        broker = std::make_unique<MosquittoBroker>();
        // On failure the broker's log becomes the message.
        QVERIFY2(broker->start(), qPrintable(broker->log()));
        rig = std::make_unique<test::SessionRig>();
        QVERIFY(rig->opened);
        room = std::make_unique<RoomSetup>();
        probe = std::make_unique<MqttProbe>(broker->port(), QStringLiteral("#"));
        QVERIFY(probe->ready());
        startFace(settingsFor(broker->url()));
        QVERIFY2(probe->waitForPayload(P + "/availability", "online"), qPrintable(broker->log()));
    }
    // The face goes first, while broker and probe still run, and the broker goes last.
    void cleanup()
    {
        face.reset();
        probe.reset();
        room.reset();
        rig.reset();
        broker.reset();
    }

    void inputSetSendsTheFrameAndPublishesOnlyWhatTheSwitcherReports()
    {
        // The set must put exactly the route frame on the line.
        probe->publish(P + "/output/3/input/set", "5");
        const QByteArray frame = bytes("7B7B01020404FB7D7D");
        QCOMPARE(rig->pty.readExactly(frame.size()), frame);
        QTest::qWait(100);
        // 100 ms is enough for a publication to show up, and none may come before the switcher
        // answers.
        QVERIFY(probe->messagesOn(P + "/output/3/input").isEmpty()); // never before the reply
        switcherEchoes(frame);
        QVERIFY(probe->waitForPayload(P + "/output/3/input", "5"));

        // A new subscriber sees the value only because it was published retained.
        MqttProbe latecomer(broker->port(), P + "/output/3/input");
        QVERIFY(latecomer.ready());
        const auto retained = latecomer.waitFor(P + "/output/3/input");
        QVERIFY(retained);
        QVERIFY(retained->retained);
        QCOMPARE(retained->payload, QByteArray("5"));
    }

    void lockedOutputRefusesASet()
    {
        room->setLocked(3, true);
        // Waiting for "ON" makes sure the face knows of the lock before the set is tried.
        QVERIFY(probe->waitForPayload(P + "/output/3/locked", "ON"));
        probe->publish(P + "/output/3/input/set", "5");
        QCOMPARE(why(probe->waitFor(P + "/error")), QStringLiteral("output 3 is locked"));
        // A refused set writes no byte to the line.
        QVERIFY(lineStaysQuiet());
    }

    void lockSetFromTheBrokerLocksTheRoom()
    {
        // The lock topic drives the room itself, in both directions.
        probe->publish(P + "/output/2/locked/set", "ON");
        QTRY_VERIFY(room->isLocked(2));
        QVERIFY(probe->waitForPayload(P + "/output/2/locked", "ON"));
        probe->publish(P + "/output/2/locked/set", "OFF");
        QTRY_VERIFY(!room->isLocked(2));
    }

    void malformedPayloadsGetAnErrorAndSendNothing_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "the payload is empty";
        QTest::newRow("0") << QByteArray("0") << "there is no input 0: inputs are 1 to 8";
        QTest::newRow("9") << QByteArray("9") << "there is no input 9: inputs are 1 to 8";
        QTest::newRow("abc") << QByteArray("abc") << "no input is called \"abc\"";
        // 10 KiB of '5' goes past the 256-byte limit, and the message names that limit.
        QTest::newRow("10 KB") << QByteArray(10 * 1024, '5')
                               << "the payload is longer than 256 bytes";
        // C3 followed by 28 is not valid UTF-8, because 28 is no continuation byte.
        QTest::newRow("invalid UTF-8") << QByteArray("\xC3\x28") << "the payload is not UTF-8 text";
    }
    void malformedPayloadsGetAnErrorAndSendNothing()
    {
        QFETCH(QByteArray, payload);
        probe->publish(P + "/output/4/input/set", payload);
        const auto error = probe->waitFor(P + "/error");
        QTEST(why(error), "reason");
        // Error messages must not be retained.
        QVERIFY(!error->retained);
        QVERIFY(lineStaysQuiet());
    }

    void recallHonoursLocks_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QByteArray>("frame"); // empty: refused
        QTest::newRow("no lock") << false << bytes("7B7B030103F77D7D");
        // With output 6 locked, recalling preset 4 is refused and the error names output 6.
        QTest::newRow("output 6 locked") << true << QByteArray();
    }
    void recallHonoursLocks()
    {
        QFETCH(bool, locked);
        QFETCH(QByteArray, frame);
        room->setLocked(6, locked);
        probe->publish(P + "/preset/recall", "4");
        if (frame.isEmpty()) {
            QVERIFY(why(probe->waitFor(P + "/error")).contains("the locked output 6"));
            QVERIFY(lineStaysQuiet());
        } else {
            QCOMPARE(rig->pty.readExactly(frame.size()), frame);
        }
    }

    void lineDownShowsOfflineAndRefuses()
    {
        // Closing the session turns availability to "offline", and a set then gets the line-down
        // error.
        rig->session.close();
        QVERIFY(probe->waitForPayload(P + "/availability", "offline"));
        probe->publish(P + "/output/1/input/set", "2");
        QCOMPARE(why(probe->waitFor(P + "/error")),
                 QStringLiteral("the line to the switcher is down"));
    }

    void discoveryFollowsHomeAssistantAndTheNames()
    {
        const QString select = QStringLiteral("homeassistant/select/test/output_1/config");
        QVERIFY(probe->waitFor(select));
        probe->clear();
        // The probe is cleared first, so the second waitFor can only be met by the discovery
        // config the face sends again after Home Assistant's "online".
        probe->publish(QStringLiteral("homeassistant/status"), "online");
        QVERIFY(probe->waitFor(select));

        probe->clear();
        IoNames names = room->names();
        // Index 2 is input 3, so the output select's options must then read "3 Camera", retained
        // for later subscribers.
        names.inputs[2] = QStringLiteral("Camera");
        room->setNames(names);
        QVERIFY(probe->waitFor(P + "/names"));
        MqttProbe latecomer(broker->port(), select);
        QVERIFY(latecomer.ready());
        const auto config = latecomer.waitFor(select);
        QVERIFY(config);
        QVERIFY(config->retained);
        QVERIFY(config->payload.contains("\"3 Camera\""));
    }

    void brokerRestartRepublishesTheState()
    {
        probe.reset();
        // An echo with no command before it still reports output 3 on input 5. This is the state
        // that must come back after the restart.
        switcherEchoes(bytes("7B7B01020404FB7D7D"));
        QTest::qWait(200); // the reply reaches the session
        QVERIFY(broker->stop());
        QTRY_VERIFY(!face->isBrokerConnected());
        QVERIFY(broker->start()); // remembers nothing: no persistence
        MqttProbe fresh(broker->port(), QStringLiteral("#"));
        QVERIFY(fresh.ready());
        // 5 s gives the face time to reconnect and publish the state again.
        QVERIFY(fresh.waitForPayload(P + "/output/3/input", "5", 5000));
        QVERIFY(fresh.waitForPayload(P + "/availability", "online"));
        QVERIFY(fresh.waitFor(QStringLiteral("homeassistant/switch/test/output_1_lock/config")));
    }

    void brokerByHostName()
    {
        face.reset();
        probe->clear();
        // The same port reached through "localhost", so the host name has to be resolved.
        startFace(settingsFor(QStringLiteral("mqtt://localhost:%1").arg(broker->port())));
        QVERIFY(probe->waitForPayload(P + "/availability", "online"));
    }

    void closedFaceSaysOffline()
    {
        face.reset();
        QVERIFY(probe->waitForPayload(P + "/availability", "offline"));
    }

    void passwordFromAFile_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("accepted");
        // The broker's password is "s3cret", so accepting this row means the file's trailing
        // newline is not part of the password.
        QTest::newRow("right") << QByteArray("s3cret\n") << true;
        QTest::newRow("wrong") << QByteArray("guess\n") << false;
    }
    void passwordFromAFile()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, accepted);
        face.reset();
        MosquittoBroker guarded;
        guarded.requirePassword(QStringLiteral("ha"), QStringLiteral("s3cret"));
        QVERIFY2(guarded.start(), qPrintable(guarded.log()));
        const QString file = guarded.writeFile(QStringLiteral("password"), password);
        QString text;
        connectsOrComplainsOnce(settingsFor(guarded.url(QStringLiteral("ha")), file), accepted,
                                &text);
        // The helper failed, so text may be empty and the checks below would mislead.
        if (QTest::currentTestFailed())
            return;
        // A wrong password must be reported as refused.
        QVERIFY2(accepted || text.contains("refused"), qPrintable(text));
        // The message must never repeat the password it tried.
        QVERIFY(!text.contains("guess"));
    }

    void tlsBroker_data()
    {
        QTest::addColumn<QString>("trusted"); // which authority the face trusts
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("says"); // in the one message
        QTest::newRow("the broker's own authority") << "broker" << true << true << "";
        QTest::newRow("another authority") << "other" << true << false << "TLS handshake failed";
        // The system's authorities do not include the test broker's, so the handshake fails. Only
        // "TLS handshake" is required here.
        QTest::newRow("the system's authorities") << "system" << true << false << "TLS handshake";
        QTest::newRow("a CA file that holds no certificate")
            << "garbage" << true << false << "TLS handshake failed";
        // Plain MQTT against the TLS listener is expected to report the connection lost.
        QTest::newRow("plain MQTT to a TLS listener") << "none" << false << false << "lost";
    }
    void tlsBroker()
    {
        QFETCH(QString, trusted);
        QFETCH(bool, tls);
        QFETCH(bool, accepted);
        QFETCH(QString, says);
        face.reset();
        // other is never started; only its CA file is used, as an authority the secure broker did
        // not sign with.
        MosquittoBroker secure, other;
        QVERIFY(secure.requireTls());
        QVERIFY(other.requireTls());
        QVERIFY2(secure.start(), qPrintable(secure.log()));
        MqttOptions o;
        o.url = tls ? secure.url() : QStringLiteral("mqtt://127.0.0.1:%1").arg(secure.port());
        // "system" and "none" leave caFile empty.
        o.caFile = trusted == "broker"  ? secure.caFile()
                   : trusted == "other" ? other.caFile()
                   : trusted == "garbage"
                       ? secure.writeFile(QStringLiteral("garbage.pem"), "not a certificate\n")
                       : QString();
        o.switcherId = QStringLiteral("test");
        QString reason;
        const std::optional<MqttSettings> settings = mqttSettings(o, &reason);
        QVERIFY2(settings, qPrintable(reason));
        QString text;
        connectsOrComplainsOnce(*settings, accepted, &text);
        // The accepted row expects "", which any text contains.
        QVERIFY2(text.contains(says), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(MqttFaceTest)
#include "test_mqtt_face.moc"
