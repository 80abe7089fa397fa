/*
 * Runs mosquitto as a child process whose config, password file, certificates and log all live in
 * a temporary folder. requirePassword() and requireTls() only record settings or make files, and
 * start() reads them to write the config, so both must come before it. start() then polls with TCP
 * connects until the broker accepts one; stop() ends the process, and the port stays the same for
 * a later start().
 */
#include "support/mosquitto_broker.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace ridadu::test {

namespace {
constexpr int GraceMs = 5000;

// True only when the program ends by itself within GraceMs with exit code 0; its stderr goes to
// the test's own output.
bool runsCleanly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(GraceMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

quint16 freePort()
{
    // Port 0 lets the system pick a free port; the server closes on return, and only the number is
    // kept for the broker to bind.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
} // namespace

MosquittoBroker::MosquittoBroker() : port_(freePort())
{
    // Both streams append to the same broker.log, so log() keeps earlier runs' output across
    // restarts.
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("broker.log")), QIODevice::Append);
    process_.setStandardOutputFile(dir_.filePath(QStringLiteral("broker.log")), QIODevice::Append);
    // A crashed test must not leave brokers behind.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

MosquittoBroker::~MosquittoBroker()
{
    stop();
}

void MosquittoBroker::requirePassword(const QString &user, const QString &password)
{
    user_ = user;
    password_ = password;
}

bool MosquittoBroker::requireTls()
{
    const QString ca = dir_.filePath(QStringLiteral("ca.crt"));
    const QString caKey = dir_.filePath(QStringLiteral("ca.key"));
    const QString key = dir_.filePath(QStringLiteral("server.key"));
    const QString request = dir_.filePath(QStringLiteral("server.csr"));
    const QString certificate = dir_.filePath(QStringLiteral("server.crt"));
    const QString names =
        writeFile(QStringLiteral("server.ext"), "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    // Unencrypted P-256 keys (-nodes), so the broker loads them without a passphrase.
    const QStringList newKey = {
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const QString openssl = QStringLiteral("openssl");
    // Three openssl runs: a self-signed authority, then a key and request for CN localhost, then
    // that request signed by the authority with the names from server.ext. The || chain stops at
    // the first failure.
    if (!runsCleanly(openssl, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey +
                                  QStringList{QStringLiteral("-days"), QStringLiteral("2"),
                                              QStringLiteral("-subj"),
                                              QStringLiteral("/CN=ridadu test authority"),
                                              QStringLiteral("-keyout"), caKey,
                                              QStringLiteral("-out"), ca}) ||
        !runsCleanly(openssl,
                     QStringList{QStringLiteral("req")} + newKey +
                         QStringList{QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                     QStringLiteral("-keyout"), key, QStringLiteral("-out"),
                                     request}) ||
        !runsCleanly(openssl,
                     {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                      request, QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey,
                      QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                      QStringLiteral("2"), QStringLiteral("-extfile"), names,
                      QStringLiteral("-out"), certificate}))
        return false;
    // Set only after all three steps succeed; start() writes TLS lines only when caFile_ is
    // non-empty.
    caFile_ = ca;
    return true;
}

QString MosquittoBroker::writeFile(const QString &name, const QByteArray &text) const
{
    QFile file(dir_.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return file.fileName();
}

bool MosquittoBroker::start(int timeoutMs)
{
    QByteArray config = "listener " + QByteArray::number(port_) + " 127.0.0.1\n" +
                        "persistence false\n"
                        // Started by root (CI), it would otherwise switch to a user
                        // that cannot read this folder.
                        "user root\n";
    // Anonymous access when no user was required. Otherwise an empty password file is created,
    // mosquitto_passwd -b adds the user, and a failure there makes start() return false.
    if (user_.isEmpty()) {
        config += "allow_anonymous true\n";
    } else {
        const QString passwords = writeFile(QStringLiteral("passwords"), {});
        QProcess passwd;
        passwd.start(QStringLiteral("mosquitto_passwd"),
                     {QStringLiteral("-b"), passwords, user_, password_});
        if (!passwd.waitForFinished(GraceMs) || passwd.exitCode() != 0)
            return false;
        config += "allow_anonymous false\npassword_file " + passwords.toLocal8Bit() + '\n';
    }
    // These lines point at the server key and certificate that requireTls() wrote next to the
    // authority.
    if (!caFile_.isEmpty())
        config += "cafile " + caFile_.toLocal8Bit() + "\ncertfile " +
                  dir_.filePath(QStringLiteral("server.crt")).toLocal8Bit() + "\nkeyfile " +
                  dir_.filePath(QStringLiteral("server.key")).toLocal8Bit() + '\n';
    const QString configFile = writeFile(QStringLiteral("mosquitto.conf"), config);
    process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), configFile});
    if (!process_.waitForStarted(timeoutMs))
        return false;
    // Allows at most timeoutMs after launch, trying a connection about every 220 ms at worst (200
    // ms connect wait plus 20 ms). It gives up early once the broker process has exited, and log()
    // then shows its output.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && isRunning()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200))
            return true;
        QTest::qWait(20);
    }
    return false;
}

bool MosquittoBroker::stop()
{
    // Nothing to end: reports how the last run ended.
    if (!isRunning())
        return process_.exitStatus() == QProcess::NormalExit;
    process_.terminate();
    // SIGTERM first; a broker still running after GraceMs is killed, and the result then counts as
    // unclean.
    if (!process_.waitForFinished(GraceMs)) {
        process_.kill();
        process_.waitForFinished(GraceMs);
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QString MosquittoBroker::url(const QString &user) const
{
    const QString userPart = user.isEmpty() ? QString() : user + u'@';
    const QString scheme =
        caFile_.isEmpty() ? QStringLiteral("mqtt://") : QStringLiteral("mqtts://");
    const QString host =
        caFile_.isEmpty() ? QStringLiteral("127.0.0.1") : QStringLiteral("localhost");
    return scheme + userPart + host + u':' + QString::number(port_);
}

QString MosquittoBroker::log() const
{
    QFile file(dir_.filePath(QStringLiteral("broker.log")));
    // Empty when the log cannot be read.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

} // namespace ridadu::test
