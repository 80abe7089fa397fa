// Where the control socket goes: one left by a window that crashed is taken
// over, one a live window listens on is not, and a path no socket can have is
// refused with a reason.

#include "control/control_server.h"
#include "core/unix_listener.h"
#include "session/switcher_session.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ridadu;

namespace {
// A socket file with nobody behind it, as a crashed window leaves one.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
} // namespace

class ControlSocketListenTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void whoGetsThePath_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("listens");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing there") << "" << true << "";
        QTest::newRow("a socket a crashed window left") << "dead" << true << "";
        QTest::newRow("a window that listens")
            << "live" << false << "another window already listens at";
        QTest::newRow("too long for a socket") << "long" << false << "too long for a socket";
    }
    void whoGetsThePath()
    {
        QFETCH(QString, before);
        QFETCH(bool, listens);
        QFETCH(QString, reason);
        QString path = dir.filePath(QStringLiteral("control-%1").arg(QTest::currentDataTag()));
        path.replace(' ', '-');
        UnixListener otherWindow;
        QString error;
        if (before == "dead")
            QVERIFY(leaveDeadSocket(path));
        if (before == "live")
            QVERIFY(otherWindow.listen(path, &error));
        if (before == "long")
            path = dir.filePath(QString(120, 'x'));
        SwitcherSession session;
        ControlServer server(session);
        QCOMPARE(server.listen(path, &error), listens);
        QVERIFY2(error.contains(reason), qPrintable(error));
        if (!listens)
            return;
        QCOMPARE(QFileInfo(path).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(1000));
        client.write("not a command\n");
        // The window answers, with an error, on the same event loop.
        QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 2000);
    }
};

QTEST_GUILESS_MAIN(ControlSocketListenTest)
#include "test_control_socket_listen.moc"
