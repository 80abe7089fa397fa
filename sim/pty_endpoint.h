#pragma once
// The switcher's end of a pseudo-terminal. The client (the program) opens the
// slave device; this side reads and writes the master. The endpoint keeps a
// slave descriptor of its own, so that when a client goes away without
// clearing the exclusive flag it set (killed, or crashed) the flag can still be
// cleared, as a real adapter frees on close. With that descriptor open the
// master never hangs up, so clients coming and going are seen by watching the
// device node's opens and closes.

#include "sim/line_endpoint.h"

class QSocketNotifier;

namespace ridadu::sim {

class PtyEndpoint : public LineEndpoint {
    Q_OBJECT
public:
    explicit PtyEndpoint(QObject *parent = nullptr);
    ~PtyEndpoint() override;

    // Opens the pair with a raw slave (nothing echoed) and waits for a client.
    bool open(QString *error) override;
    void close() override;
    QString devicePath() const override { return devicePath_; }
    qsizetype send(QByteArrayView bytes) override;

private:
    void readAvailable();
    void takeOpensAndCloses();
    void clientCame();
    void clientGone();

    int master_ = -1;
    int ownSlave_ = -1;
    int watch_ = -1; // inotify on the slave's device node
    QString devicePath_;
    QSocketNotifier *masterNotifier_ = nullptr;
    QSocketNotifier *watchNotifier_ = nullptr;
    int clients_ = 0; // open descriptors of the slave besides our own
    qint64 droppedBytes_ = 0;
};

} // namespace ridadu::sim
