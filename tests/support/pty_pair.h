#pragma once
// A real pseudo-terminal for tests: the program opens slavePath() as its serial
// port, the test reads and writes the master end.

#include <QByteArray>
#include <QString>

namespace ridadu::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return master_ >= 0; }
    const QString &slavePath() const { return slavePath_; }

    void write(const QByteArray &bytes);
    // Like write, but waits in poll instead of running the event loop, so it
    // can be called from a thread of its own.
    void writeBlocking(const QByteArray &bytes);
    // Everything that arrives within timeoutMs, returning early once at least
    // minBytes (> 0) have come and the line has been quiet for a moment.
    QByteArray read(int minBytes, int timeoutMs = 2000);
    // Returns as soon as count bytes have come (or what came by timeoutMs).
    QByteArray readExactly(int count, int timeoutMs = 2000);
    // Closes the master end, as when a USB adapter is pulled.
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

} // namespace ridadu::test
