// The window serving what ridadu-server would: the Sharing window turns the
// faces on, and they run on the window's own session and room setup. A
// Videohub panel's route lights the window's lamps once the switcher (the test,
// at the pty) reports it; a click in the window's grid reaches the panel; a
// port already taken gives one message and nothing else; an MQTT set reaches
// the line.

#include "control/sharing_faces.h"
#include "core/texts_sharing.h"
#include "session/room_setup.h"
#include "session/sharing_setup.h"
#include "support/main_window_probe.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/videohub_client.h"
#include "support/window_rig.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>

using namespace ridadu;
using test::VideohubClient;

namespace {
const QByteArray Ack = "ACK\n\n";
// Output 3 from input 5, as the window and the switcher both say it.
const QByteArray Output3FromInput5 = QByteArray::fromHex("7B7B01020404FB7D7D");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The Sharing window as the tools menu opens it.
QWidget *openSharingWindow(MainWindow &w)
{
    w.findChild<QAction *>(QStringLiteral("showSharing"))->trigger();
    return w.findChild<QWidget *>(QStringLiteral("SharingWindow"));
}

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Turns the Videohub face on at port from the Sharing window.
void serveVideohub(QWidget &sharing, quint16 port)
{
    test::press(sharing.findChild<QCheckBox *>(QStringLiteral("sharingVideohubOn")));
    typeInto(sharing.findChild<QSpinBox *>(QStringLiteral("sharingVideohubPort")),
             QString::number(port));
    test::press(sharing.findChild<QPushButton *>(QStringLiteral("sharingApply")));
}

// Turns the MQTT face on with url from the Sharing window, without discovery.
void shareOnMqtt(QWidget &sharing, const QString &url, const QString &id)
{
    test::press(sharing.findChild<QCheckBox *>(QStringLiteral("sharingMqttOn")));
    typeInto(sharing.findChild<QLineEdit *>(QStringLiteral("sharingMqttUrl")), url);
    typeInto(sharing.findChild<QLineEdit *>(QStringLiteral("sharingMqttId")), id);
    typeInto(sharing.findChild<QLineEdit *>(QStringLiteral("sharingMqttDiscoveryPrefix")),
             QStringLiteral("off"));
    test::press(sharing.findChild<QPushButton *>(QStringLiteral("sharingApply")));
}
} // namespace

class WindowSharingTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    void init() { test::PrivateSettings::clear(); }

    void panelAndWindowSeeOneSwitcher()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        SharingFaces faces(w.session(), w.roomSetup(), w.sharing());
        QCOMPARE(faces.videohubPort(), quint16(0)); // off until turned on
        QWidget *sharing = openSharingWindow(w);
        QVERIFY(sharing);
        const quint16 port = freePort();
        serveVideohub(*sharing, port);
        QCOMPARE(faces.videohubPort(), port);

        VideohubClient panel;
        QVERIFY(panel.connectTo(port));
        QVERIFY(!panel.takePrelude().isEmpty());
        panel.write("VIDEO OUTPUT ROUTING:\n2 4\n\n");
        QCOMPARE(panel.takeUntil("\n\n"), Ack);
        QCOMPARE(pty.read(int(Output3FromInput5.size())), Output3FromInput5);
        QCOMPARE(test::litLamps(w), QStringLiteral("00000000"));
        pty.write(Output3FromInput5);
        QTRY_COMPARE(test::litLamps(w), QStringLiteral("00500000"));
        QCOMPARE(panel.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT ROUTING:\n2 4\n\n"));

        // Output 1 from input 2, clicked in the window's grid.
        test::press(test::gridButton(w, 12));
        const QByteArray clicked = QByteArray::fromHex("7B7B01020101F57D7D");
        QCOMPARE(pty.read(int(clicked.size())), clicked);
        pty.write(clicked);
        QCOMPARE(panel.takeUntil("\n\n"), QByteArray("VIDEO OUTPUT ROUTING:\n0 1\n\n"));

        // A lock taken by the panel is the window's lock at once.
        panel.write("VIDEO OUTPUT LOCKS:\n5 O\n\n");
        QCOMPARE(panel.takeUntil(Ack), Ack);
        QTRY_VERIFY(w.roomSetup().isLocked(6));
        QVERIFY(dialogs.messages.empty());

        // A change to the other face leaves the panel connected.
        typeInto(sharing->findChild<QLineEdit *>(QStringLiteral("sharingMqttId")),
                 QStringLiteral("hall-a"));
        test::press(sharing->findChild<QPushButton *>(QStringLiteral("sharingApply")));
        QCOMPARE(w.sharing().settings().mqttId, QStringLiteral("hall-a"));
        panel.write("PING:\n\n");
        QVERIFY(panel.takeUntil(Ack).endsWith(Ack));

        // Turned off: the panel is let go.
        test::press(sharing->findChild<QCheckBox *>(QStringLiteral("sharingVideohubOn")));
        test::press(sharing->findChild<QPushButton *>(QStringLiteral("sharingApply")));
        QVERIFY(panel.waitForDrop());
        QCOMPARE(faces.videohubPort(), quint16(0));
    }

    void aTakenPortIsOneMessage()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        SharingFaces faces(w.session(), w.roomSetup(), w.sharing());
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        QWidget *sharing = openSharingWindow(w);
        serveVideohub(*sharing, other.serverPort());
        QTRY_COMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(dialogs.messages[0].text.startsWith(
            texts::SharingVideohubFailed.arg(QStringLiteral("127.0.0.1"))
                .arg(other.serverPort())
                .arg(QString())));
        QCOMPARE(sharing->findChild<QLabel *>(QStringLiteral("sharingStatus"))->text(),
                 dialogs.messages[0].text);
        QCOMPARE(faces.videohubPort(), quint16(0));
        // The window goes on: a click still reaches the line.
        test::press(test::gridButton(w, 12));
        QCOMPARE(pty.read(9), QByteArray::fromHex("7B7B01020101F57D7D"));

        // Once the port is free, Apply again serves it, and the status says so.
        const quint16 port = other.serverPort();
        other.close();
        test::press(sharing->findChild<QPushButton *>(QStringLiteral("sharingApply")));
        QCOMPARE(faces.videohubPort(), port);
        QCOMPARE(sharing->findChild<QLabel *>(QStringLiteral("sharingStatus"))->text(),
                 texts::SharingAllRunning);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
    }

    void anMqttSetReachesTheLine()
    {
        test::MosquittoBroker broker;
        QVERIFY(broker.start());
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        SharingFaces faces(w.session(), w.roomSetup(), w.sharing());
        test::MqttProbe probe(broker.port(), QStringLiteral("ridadu8r8/window-test/#"));
        QVERIFY(probe.ready());
        shareOnMqtt(*openSharingWindow(w), broker.url(), QStringLiteral("window-test"));
        QVERIFY(faces.mqttRunning());
        QVERIFY(probe.waitFor(QStringLiteral("ridadu8r8/window-test/availability")));

        probe.publish(QStringLiteral("ridadu8r8/window-test/output/3/input/set"), "5");
        QCOMPARE(pty.read(int(Output3FromInput5.size()), 5000), Output3FromInput5);
        pty.write(Output3FromInput5);
        QTRY_COMPARE(test::litLamps(w), QStringLiteral("00500000"));
        QVERIFY(dialogs.messages.empty());
    }

    // A loopback port nobody listens on refuses while the face starts; that
    // trouble is shown like one that comes later, and the line goes on.
    void aBrokerNobodyListensOnIsOneMessage()
    {
        test::WindowRig rig;
        auto [pty, dialogs, w] = rig.parts();
        SharingFaces faces(w.session(), w.roomSetup(), w.sharing());
        const quint16 port = freePort();
        QWidget *sharing = openSharingWindow(w);
        shareOnMqtt(*sharing, QStringLiteral("mqtt://127.0.0.1:%1").arg(port),
                    QStringLiteral("window-test"));
        QTRY_COMPARE(dialogs.messages.size(), std::size_t(1));
        const QString expected = texts::SharingMqttProblem.arg(
            QStringLiteral("Cannot reach the MQTT broker 127.0.0.1:%1: ").arg(port));
        QVERIFY2(dialogs.messages[0].text.startsWith(expected),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(sharing->findChild<QLabel *>(QStringLiteral("sharingStatus"))->text(),
                 dialogs.messages[0].text);
        test::press(test::gridButton(w, 12));
        QCOMPARE(pty.read(9), QByteArray::fromHex("7B7B01020101F57D7D"));
    }
};

QTEST_MAIN(WindowSharingTest)
#include "test_window_sharing.moc"
