// The control socket when another local user got there first: a folder or
// link planted where the socket goes is refused and left as it is, nothing of
// the user's is removed, and ridadu-ctl tells a server run by another user
// nothing. Planting another user's folder needs root (chown); otherwise skipped.

#include "core/own_files.h"
#include "control/control_server.h"
#include "session/switcher_session.h"
#include "support/pty_pair.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ridadu;

namespace {
// The uid and gid given to planted folders and to the forked server, so ownership checks see a
// user other than the one running the test.
constexpr uid_t OtherUid = 65534; // nobody

// Replaces any content at path; a file that cannot be opened fails the running test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Waits up to 10 s for the report pipe to become readable and returns false on timeout, so a child
// that never reports fails the test instead of blocking the read below forever.
bool waitReadable(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 10000) > 0;
}

// A server of another user at path: answers the first line with a forged
// result and reports through the pipe how many bytes it was handed.
pid_t startForeignServer(const QString &path, int reportFd)
{
    // The parent gets the child's pid at once; the child runs the rest of this function and ends
    // with _exit, never returning into the test.
    const QByteArray name = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    signal(SIGPIPE, SIG_IGN); // the client may hang up before the forged reply
    // The group is changed before the user, since after setuid the process could no longer change
    // its group; exit codes 3 and 4 tell a failed identity change from a failed bind or listen.
    if (setgid(OtherUid) != 0 || setuid(OtherUid) != 0)
        _exit(3);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0)
        _exit(4);
    // 'r' tells the parent the socket is bound and listening, so ridadu-ctl is started only once a
    // connection can reach this server.
    const char ready = 'r';
    (void)!write(reportFd, &ready, 1);
    // Only the first client is served, and the forged line is written before anything is read, so
    // the client sees the result whatever it would have sent.
    const int client = accept(listener, nullptr, nullptr);
    const char forged[] =
        "{\"v\":1,\"exit\":5,\"held\":true,\"error\":\"\\u001b]0;OWNED\\u0007\"}\n";
    (void)!write(client, forged, sizeof forged - 1);
    // Counts every byte until the client closes; the second report is 'y' if any byte of a command
    // arrived and 'n' if none did.
    char buffer[4096];
    ssize_t total = 0;
    for (ssize_t n; (n = read(client, buffer, sizeof buffer)) > 0;)
        total += n;
    const char count = total > 0 ? 'y' : 'n';
    (void)!write(reportFd, &count, 1);
    _exit(0);
}
} // namespace

class ControlSocketSafetyTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // A fresh session and server for each attempt; both are destroyed on return, so a successful
    // listen does not outlast the call.
    bool listenAt(const QString &path, QString *error)
    {
        SwitcherSession session;
        ControlServer server(session);
        return server.listen(path, error);
    }

private slots:
    void init()
    {
        // Every test but aHandedCommandIsNeverSentAgain is skipped unless the effective uid is
        // root, including those that plant nothing.
        if (geteuid() != 0 &&
            QTest::currentTestFunction() != QByteArray("aHandedCommandIsNeverSentAgain"))
            QSKIP("planting another user's folder needs root (chown)");
    }

    // A window that took the command and went away without a result: the
    // client must not send the command again on a port of its own.
    void aHandedCommandIsNeverSentAgain()
    {
        // The pty's slave is given as the port, so anything the client sent on its own would be
        // readable from pty.
        test::PtyPair pty;
        QLocalServer window;
        QVERIFY(window.listen(dir.filePath("window-control")));
        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RIDADU_CONTROL_SOCKET", dir.filePath("window-control"));
        ctl.setProcessEnvironment(env);
        // The environment points the client at the listening socket, so the command is handed
        // there before the client would touch the port.
        ctl.start(RIDADU_CTL_PATH, {"--port", pty.slavePath(), "route", "2", "1"});
        QVERIFY(window.waitForNewConnection(5000));
        QLocalSocket *client = window.nextPendingConnection();
        QVERIFY(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
        QVERIFY(client->readLine().contains("\"route\""));
        // Disconnects right after the command line was read, without writing a result line.
        client->disconnectFromServer(); // gone without a word
        QVERIFY(ctl.waitForFinished(10000));
        // Exit 4 and the message show the client knew the command had been handed over and did not
        // fall back to the port.
        QCOMPARE(ctl.exitCode(), 4);
        QVERIFY(ctl.readAllStandardError().contains("it was not sent again"));
        // A read of one byte that yields nothing within 500 ms: no route frame went out on the
        // pty.
        QCOMPARE(pty.read(1, 500), QByteArray()); // nothing on the line
    }

    // Each row names how the folder is planted and a phrase the refusal must contain.
    void plantedFoldersAreRefusedAndKept_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("why");
        QTest::newRow("another user's folder") << "foreign"
                                               << "belongs to another user";
        QTest::newRow("a link to the user's folder") << "link"
                                                     << "is a link";
        QTest::newRow("a folder others may enter") << "open"
                                                   << "not 0700";
        QTest::newRow("inside another user's folder") << "foreign parent"
                                                      << "another user could";
    }
    void plantedFoldersAreRefusedAndKept()
    {
        QFETCH(QString, plant);
        QFETCH(QString, why);
        // A separate base per row, so one row's plant never meets the next.
        QTemporaryDir base;
        // victim holds a file named control like the socket; it must be unchanged afterwards,
        // showing nothing was removed or replaced through the plant.
        const QString victim = base.filePath("victim");
        QVERIFY(QDir().mkdir(victim));
        writeFile(victim + "/control", "the user's file");
        // Named like the folder the server makes for its socket, so listenAt meets the plant where
        // it would create its own.
        QString folder = base.filePath("ridadu8r8");
        if (plant == u"foreign") {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(chmod(QFile::encodeName(folder), 0700) == 0);
            // Mode 0700 is set first, so the owner is the only thing wrong with this folder.
            QVERIFY(chown(QFile::encodeName(folder), OtherUid, OtherUid) == 0);
        } else if (plant == u"link") {
            // The link points at the user's own folder, so a server that followed it would put its
            // socket over victim/control.
            QVERIFY(QFile::link(victim, folder));
        } else if (plant == u"open") {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(chmod(QFile::encodeName(folder), 0755) == 0);
        } else {
            // The remaining row: the parent belongs to OtherUid, who could swap its contents; the
            // folder inside it is not created here.
            const QString parent = base.filePath("ridadu8r8-0");
            QVERIFY(QDir().mkdir(parent));
            QVERIFY(chown(QFile::encodeName(parent), OtherUid, OtherUid) == 0);
            folder = parent + "/ridadu8r8";
        }
        QString error;
        // listen must fail and its error must name this row's reason.
        QVERIFY(!listenAt(folder + "/control", &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        QFile kept(victim + "/control");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's file"));
    }

    void aFileWhereTheSocketGoesIsKept()
    {
        // A private folder made with the same helper the server uses, then a regular file where
        // the socket goes: listen must refuse with "not a socket" and leave the file in place.
        const QString folder = dir.filePath("own");
        QString error;
        QVERIFY2(makePrivateFolder(folder, &error), qPrintable(error));
        writeFile(folder + "/control", "not a socket");
        QVERIFY(!listenAt(folder + "/control", &error));
        QVERIFY2(error.contains("not a socket"), qPrintable(error));
        QVERIFY(QFileInfo(folder + "/control").isFile());
    }

    void aFreshFolderIsTheUsersAlone()
    {
        // Neither folder exists yet; listen creates them. The mask 07777 keeps the setuid, setgid
        // and sticky bits, so any of them set would also fail the 0700 comparison.
        const QString folder = dir.filePath("fresh/ridadu8r8");
        QString error;
        QVERIFY2(listenAt(folder + "/control", &error), qPrintable(error));
        struct stat st {};
        QCOMPARE(lstat(QFile::encodeName(folder), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(st.st_uid, getuid());
    }

    void withoutRuntimeFolderTheSessionsOwnIsFound()
    {
        // With XDG_RUNTIME_DIR unset and TMPDIR at dir, the path is under /run/user/UID when that
        // folder is the user's own, else under TMPDIR; for uid 1000 without it:
        // dir/ridadu8r8-1000/ridadu8r8/control.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const QString path = controlSocketPath();
        // Restored straight after the call, before any comparison can leave the test early with
        // the environment changed.
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", tmp);
        const QString session = QStringLiteral("/run/user/%1").arg(getuid());
        const QString expected =
            isOwnFolder(session)
                ? session + "/ridadu8r8/control"
                : dir.filePath(QStringLiteral("ridadu8r8-%1/ridadu8r8/control").arg(getuid()));
        QCOMPARE(path, expected);
    }

    void ctlTellsAnotherUsersServerNothing()
    {
        QTemporaryDir shared;
        // Mode 0777 so the child, running as OtherUid, may bind its socket in this folder.
        QVERIFY(chmod(QFile::encodeName(shared.path()), 0777) == 0);
        const QString path = shared.filePath("control");
        int report[2];
        QVERIFY(pipe(report) == 0);
        const pid_t server = startForeignServer(path, report[1]);
        // Kills and reaps the child and closes both pipe ends on every way out of the test, a
        // failed check included.
        const auto reap = qScopeGuard([&] {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
            close(report[0]);
            close(report[1]);
        });
        char ready = 0;
        // Waits for 'r', so ridadu-ctl starts only once the foreign socket accepts connections.
        QVERIFY(waitReadable(report[0]));
        QCOMPARE(read(report[0], &ready, 1), ssize_t(1));
        QCOMPARE(ready, 'r');

        QProcess ctl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RIDADU_CONTROL_SOCKET", path);
        ctl.setProcessEnvironment(env);
        ctl.setWorkingDirectory(dir.path());
        // A port that does not exist and an -o file: had the client trusted the forged result or
        // fallen back to the port, in2.bin or another exit code would show it.
        ctl.start(RIDADU_CTL_PATH, {"--port", dir.filePath("no-such-device"), "edid", "read", "2",
                                    "-o", dir.filePath("in2.bin")});
        QVERIFY(ctl.waitForFinished(10000));
        const QByteArray err = ctl.readAllStandardError();
        // The client must name the owner mismatch, must not print the forged error text, must exit
        // 3 and must write no file.
        QVERIFY2(err.contains("served by another user"), err.constData());
        QVERIFY(!err.contains("OWNED"));
        QCOMPARE(ctl.exitCode(), 3);
        QVERIFY(!QFileInfo::exists(dir.filePath("in2.bin")));

        char handed = 0;
        // The child reports its count only after the client hung up, so this second byte says
        // whether any command was sent.
        QVERIFY(waitReadable(report[0]));
        QCOMPARE(read(report[0], &handed, 1), ssize_t(1));
        QCOMPARE(handed, 'n'); // not one byte of the command
    }
};

QTEST_GUILESS_MAIN(ControlSocketSafetyTest)
#include "test_control_socket_safety.moc"
