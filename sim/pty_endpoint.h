#pragma once
// The switcher's end of a pseudo-terminal. The client (the program) opens the
// slave device; this side reads and writes the master. While nobody has the
// slave open the master reports hang-up on every poll, so instead of spinning on
// it the endpoint rechecks on a slow timer and drops whatever it is asked to send.

#include "sim/line_endpoint.h"

#include <QTimer>

class QSocketNotifier;

namespace ridadu::sim {

class PtyEndpoint : public LineEndpoint {
    Q_OBJECT
public:
    static constexpr int ClientCheckMs = 75;

    explicit PtyEndpoint(QObject *parent = nullptr);
    ~PtyEndpoint() override;

    // Opens the pair with a raw slave (nothing echoed) and releases the slave for the client.
    bool open(QString *error) override;
    void close() override;
    QString devicePath() const override { return devicePath_; }
    qsizetype send(QByteArrayView bytes) override;

private:
    void readAvailable();
    void clientGone();
    void checkClient();
    bool hungUp() const;

    int master_ = -1;
    QString devicePath_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer clientCheck_;
    bool clientPresent_ = false;
    qint64 droppedBytes_ = 0;
};

} // namespace ridadu::sim
