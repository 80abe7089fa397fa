#pragma once
// A Videohub panel for tests: a plain TCP socket that writes the protocol's
// text as given and collects what the server sends.
//   VideohubClient panel;
//   QVERIFY(panel.connectTo(port));
//   QVERIFY(panel.takeUntil("END PRELUDE:\n\n").startsWith("PROTOCOL PREAMBLE:"));
//   panel.write("VIDEO OUTPUT ROUTING:\n0 4\n\n");
//   QCOMPARE(panel.takeUntil("\n\n"), QByteArray("ACK\n\n"));

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace ridadu::test {

class VideohubClient {
public:
    // from: the local address to connect from (127.0.0.2 is another panel's
    // address on the loopback), or null for any.
    bool connectTo(quint16 port, const QHostAddress &from = {},
                   const QHostAddress &to = QHostAddress::LocalHost);
    void write(const QByteArray &text);
    // Everything received up to and including the first text, taken out of
    // what was received; empty if it did not come in time.
    QByteArray takeUntil(const QByteArray &text, int timeoutMs = 3000);
    // The prelude, through END PRELUDE.
    QByteArray takePrelude() { return takeUntil("END PRELUDE:\n\n"); }
    // What arrives within waitMs that nobody has taken yet, and takes it.
    QByteArray takeRest(int waitMs = 200);
    // True once the server has closed the connection.
    bool waitForDrop(int timeoutMs = 3000);
    QTcpSocket &socket() { return socket_; }

private:
    void collect();

    QTcpSocket socket_;
    QByteArray received_;
};

} // namespace ridadu::test
