#pragma once
// A libmosquitto client driven from the Qt event loop of the thread that owns
// it: the broker socket sits under two QSocketNotifiers (read always, write
// while the library has bytes to send), its keep-alive runs on a timer, and
// every callback arrives on this thread, in order with the session's signals.
// Connects with a will, subscribes again after every connect, and when the
// broker is away tries again after 1 s, doubling to 30 s. Nothing is kept for
// a broker that is away: publish() while disconnected sends nothing, and the
// owner publishes its state afresh on connected().
// libmosquitto is opened by the first start(); when it cannot be, problem()
// says why and the client stays idle.
// Never delete it from a slot connected to its signals; use deleteLater().

#include "control/mqtt_settings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

struct mosquitto;
struct mosquitto_message;
class QSocketNotifier;

namespace ridadu {

struct MosquittoLibrary;

class MqttClient : public QObject {
    Q_OBJECT
public:
    static constexpr int FirstRetryMs = 1000;
    static constexpr int LastRetryMs = 30000;
    static constexpr int HousekeepingMs = 1000;
    static constexpr int KeepAliveSeconds = 30;

    struct Will {
        QString topic;
        QByteArray payload;
    };

    MqttClient(const MqttSettings &settings, const Will &will, const QStringList &subscriptions,
               QObject *parent = nullptr);
    // Leaves the broker politely when connected, so the will is not sent.
    ~MqttClient() override;
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    void start();
    bool isConnected() const { return connected_; }
    // Sends now, or nothing when not connected.
    bool publish(const QString &topic, const QByteArray &payload, bool retained);
    // How long the next wait before trying again will be.
    int retryDelayMs() const { return retryDelayMs_; }
    // "HOST:PORT", for messages.
    QString brokerText() const;

signals:
    void connected();
    void disconnected();
    // What went wrong, said once for each kind of trouble, not at every retry;
    // it never holds the password.
    void problem(const QString &text);
    void messageReceived(const QString &topic, const QByteArray &payload);

private:
    static void onConnect(mosquitto *, void *self, int code);
    static void onDisconnect(mosquitto *, void *self, int code);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    // Opens the library and makes the library's client; false when it cannot.
    bool createClient();
    void tryToConnect();
    void connectToFirstOf(const QStringList &hosts);
    void service();
    void watchSocket();
    void scheduleRetry();
    // The kinds of trouble; each is told once until a connection succeeds.
    enum class Trouble { None, NoLibrary, Away, Refused };
    void report(Trouble trouble, const QString &text);
    void reportUnreachable(const QString &reason);

    MqttSettings settings_;
    Will will_;
    QStringList subscriptions_;
    const MosquittoLibrary *lib_ = nullptr;
    mosquitto *mosq_ = nullptr;
    QSocketNotifier *readable_ = nullptr;
    QSocketNotifier *writable_ = nullptr;
    int socket_ = -1;
    QTimer housekeeping_;
    QTimer retry_;
    int retryDelayMs_ = FirstRetryMs;
    bool connected_ = false;
    bool everTried_ = false;
    bool lookingUp_ = false;
    bool disconnectHeard_ = false; // during one service()
    Trouble trouble_ = Trouble::None;
};

} // namespace ridadu
