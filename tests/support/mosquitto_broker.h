#pragma once
// A real mosquitto broker for a test, on 127.0.0.1 at a free port, with a
// config file the rig writes (no persistence, so a restart forgets what was
// retained):
//   MosquittoBroker broker;
//   broker.requirePassword("ha", "secret");   // optional, before start()
//   broker.requireTls();                       // optional: mqtts with a CA of its own
//   QVERIFY(broker.start());                   // waits until it takes connections
//   ... broker.url("ha") is mqtt://ha@127.0.0.1:PORT ...
//   QVERIFY(broker.stop());                    // start() again: same port
// The destructor stops it too.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace ridadu::test {

class MosquittoBroker {
public:
    MosquittoBroker();
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker &) = delete;
    MosquittoBroker &operator=(const MosquittoBroker &) = delete;

    void requirePassword(const QString &user, const QString &password);
    // Makes a certificate authority and a certificate for localhost and
    // 127.0.0.1 signed by it; the broker then speaks TLS only. False when
    // openssl failed.
    bool requireTls();
    // The authority's certificate, once requireTls() made it.
    QString caFile() const { return caFile_; }
    bool start(int timeoutMs = 5000);
    // Ends it (SIGTERM, then SIGKILL); true when it ended cleanly.
    bool stop();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

    quint16 port() const { return port_; }
    // mqtt://, or mqtts://localhost (the name the certificate holds) with TLS.
    QString url(const QString &user = {}) const;
    // A file in the rig's folder holding text, e.g. a password file.
    QString writeFile(const QString &name, const QByteArray &text) const;
    QString log() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString user_;
    QString password_;
    QString caFile_;
};

} // namespace ridadu::test
