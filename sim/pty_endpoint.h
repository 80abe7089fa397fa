#pragma once
// The switcher's end of a pseudo-terminal. The client (the program) opens the
// slave device; this side reads and writes the master. While nobody has the
// slave open the master reports hang-up on every poll, so instead of spinning on
// it the endpoint rechecks on a slow timer and drops whatever it is asked to send.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace ridadu::sim {

class PtyEndpoint : public QObject {
    Q_OBJECT
public:
    static constexpr int ClientCheckMs = 75;

    explicit PtyEndpoint(QObject *parent = nullptr);
    ~PtyEndpoint() override;

    // Opens the pair with a raw slave (nothing echoed) and releases the slave for the client.
    bool open(QString *error);
    void close();
    QString devicePath() const { return devicePath_; }

    // Returns the bytes taken: all of them when nobody listens (they are dropped),
    // 0 when the line is full.
    qsizetype send(QByteArrayView bytes);

signals:
    void received(const QByteArray &bytes);
    void note(const QString &text);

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
