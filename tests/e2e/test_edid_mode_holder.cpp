// One EDID transfer at a time: an edid write handed to the window over its
// control socket and "EDID Set" pressed in the window, in both orders. The
// test plays the switcher on the pty, and what reaches the pty is the oracle:
// every chunk of a download for its own input, no second mode entered, and the
// mode left only by whoever entered it.

#include "control/control_command.h"
#include "control/control_server.h"
#include "session/switcher_session.h"
#include "support/edid_fixture.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/edid/edid_window.h"

#include <QLocalSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ridadu;

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D");
const QByteArray EnterEdidMode = hex("7B7B14020000067D7D");
const QByteArray LeaveEdidMode = hex("7B7B14020101087D7D");
const QByteArray ModeAck = hex("7B7B1400047D7D");
const QByteArray WriteAck = hex("7B7B1800087D7D");
constexpr int ChunkFrameSize = 25;
constexpr int Chunks = 16;

// What a write chunk frame says: its input (1-based), offset and values.
struct Chunk {
    int input = 0;
    int offset = 0;
    QByteArray values;
};

Chunk chunkOf(const QByteArray &frame)
{
    if (frame.size() != ChunkFrameSize || std::uint8_t(frame[2]) != 0x18)
        return {};
    return {std::uint8_t(frame[4]) + 1, std::uint8_t(frame[5]), frame.mid(6, 16)};
}
} // namespace

class EdidModeHolderTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<test::WindowRig> rig;
    std::unique_ptr<ControlServer> server;
    std::unique_ptr<QLocalSocket> client;
    const QByteArray image = test::testEdid(3);

    QString socketPath() const { return dir.filePath("control"); }
    test::PtyPair &pty() { return rig->pty; }
    MainWindow &window() { return rig->window(); }

    // Hands "edid write input" to the window, as ridadu-ctl does.
    void handOverEdidWrite(int input)
    {
        ControlCommand command;
        command.verb = ControlVerb::EdidWrite;
        command.input = input;
        command.bytes = image;
        command.port = pty().slavePath();
        client->write(commandLine(command));
        client->flush();
    }
    std::optional<ControlResult> result(int timeoutMs = 5000)
    {
        if (!QTest::qWaitFor([&] { return client->canReadLine(); }, timeoutMs))
            return std::nullopt;
        QString error;
        return parseResultLine(client->readLine(), &error);
    }
    void pressEdidSet() { test::press(window().findChild<QPushButton *>("Command9")); }
    // Waits until the last reply has been dispatched, so the next one is a frame of its own.
    void settle()
    {
        auto *watchdog = window().findChild<QTimer *>("Timer2");
        QVERIFY(QTest::qWaitFor([&] { return !watchdog->isActive(); }));
    }

private slots:
    void init()
    {
        rig = std::make_unique<test::WindowRig>();
        pty().write(StatusReply);
        settle();
        server = std::make_unique<ControlServer>(window().session());
        QString error;
        QVERIFY2(server->listen(socketPath(), &error), qPrintable(error));
        client = std::make_unique<QLocalSocket>();
        client->connectToServer(socketPath());
        QVERIFY(client->waitForConnected(2000));
    }
    void cleanup()
    {
        client.reset();
        server.reset();
        rig.reset();
    }

    // The download goes on, every chunk for input 3, while the window is refused.
    void handedWriteFirstKeepsTheWindowOut()
    {
        handOverEdidWrite(3);
        QCOMPARE(pty().readExactly(EnterEdidMode.size()), EnterEdidMode);
        pty().write(ModeAck);
        QList<Chunk> chunks{chunkOf(pty().readExactly(ChunkFrameSize))};

        bool windowOpened = false;
        rig->dialogs.onModal = [&](QDialog *) {
            windowOpened = true;
            return 0;
        };
        pressEdidSet();
        QVERIFY(!windowOpened);
        QCOMPARE(rig->dialogs.messages.size(), std::size_t(1));
        const QString said = rig->dialogs.messages.back().text;
        QVERIFY2(said.contains(QStringLiteral("ridadu-ctl")) && said.contains("input 3"),
                 qPrintable(said));

        while (chunks.size() < Chunks) {
            pty().write(WriteAck);
            chunks << chunkOf(pty().readExactly(ChunkFrameSize));
        }
        QByteArray written;
        for (int n = 0; n < Chunks; ++n) {
            QCOMPARE(chunks[n].input, 3);
            QCOMPARE(chunks[n].offset, n * 16);
            written += chunks[n].values;
        }
        QCOMPARE(written, image);
        pty().write(WriteAck);
        QCOMPARE(pty().readExactly(LeaveEdidMode.size()), LeaveEdidMode);
        pty().write(ModeAck);
        const auto r = result();
        QVERIFY(r);
        QCOMPARE(r->exitCode, exitcode::Success);

        // Once the command is done, "EDID Set" opens the window as ever.
        pressEdidSet();
        QVERIFY(windowOpened);
        QCOMPARE(pty().readExactly(EnterEdidMode.size() + LeaveEdidMode.size()),
                 EnterEdidMode + LeaveEdidMode);
    }

    // Refused at once, naming the window and its input, with nothing sent;
    // the mode is left once, when the window closes.
    void windowFirstRefusesTheHandedWrite()
    {
        std::optional<ControlResult> refused;
        QByteArray whileOpen;
        rig->dialogs.onModal = [&](QDialog *d) {
            pty().readExactly(EnterEdidMode.size());
            pty().write(ModeAck);
            settle();
            // The user reads input 1 back; the command arrives meanwhile.
            test::press(d->findChild<QPushButton *>("ReadEDIDBtn"));
            whileOpen = pty().readExactly(9);
            handOverEdidWrite(3);
            refused = result();
            whileOpen += pty().read(1, 300);
            return 0;
        };
        pressEdidSet();
        QVERIFY(refused);
        QCOMPARE(refused->exitCode, exitcode::Refused);
        QVERIFY2(refused->error.contains("Input 3") && refused->error.contains("EDID window"),
                 qPrintable(refused->error));
        QCOMPARE(whileOpen, hex("7B7B15020000077D7D")); // the window's read, nothing else
        QCOMPARE(pty().read(1, 300), LeaveEdidMode);

        // With the window closed the same command is taken.
        handOverEdidWrite(3);
        QCOMPARE(pty().readExactly(EnterEdidMode.size()), EnterEdidMode);
    }
};

QTEST_MAIN(EdidModeHolderTest)
#include "test_edid_mode_holder.moc"
