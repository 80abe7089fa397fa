/*
 * Drives a libmosquitto client with no thread of its own. start() loads the library and builds the
 * client. tryToConnect() resolves the host through Qt (unless TLS is on or the host is a literal
 * address) and calls mosquitto_connect_async. watchSocket() then puts the library's socket under
 * notifiers that call service(), which runs one non-blocking mosquitto_loop. The static callbacks
 * find the object through the userdata pointer and update connected_, trouble_ and the retry
 * delay. Whenever the socket is gone and nothing is pending, watchSocket() schedules a retry with
 * a doubling delay.
 */
#include "control/mqtt_client.h"

#include "control/mosquitto_library.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

namespace ridadu {

namespace {
QString errorText(const MosquittoLibrary &lib, int code)
{
    // MOSQ_ERR_ERRNO puts the real reason in errno, which is read here before any other call can
    // change it.
    if (code == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (code == MOSQ_ERR_TLS)
        return QStringLiteral("the TLS handshake failed (is the broker's certificate signed by "
                              "the CA file given, and does it name this host?)");
    return QString::fromUtf8(lib.mosquitto_strerror(code));
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}
} // namespace

MqttClient::MqttClient(const MqttSettings &settings, const Will &will,
                       const QStringList &subscriptions, QObject *parent)
    : QObject(parent), settings_(settings), will_(will), subscriptions_(subscriptions)
{
    // service() runs every second while a socket exists, so keep-alive traffic goes out even when
    // the socket stays quiet.
    housekeeping_.setInterval(HousekeepingMs);
    connect(&housekeeping_, &QTimer::timeout, this, &MqttClient::service);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &MqttClient::tryToConnect);
}

bool MqttClient::createClient()
{
    QString problem;
    lib_ = MosquittoLibrary::load(&problem);
    if (!lib_) {
        report(Trouble::NoLibrary, problem);
        return false;
    }
    // For example, switcher id "a1" gives client id "ridadu8r8-a1".
    const QByteArray clientId = utf8(QStringLiteral("ridadu8r8-") + settings_.switcherId);
    // `this` is the userdata, which is how the static callbacks reach this object.
    mosq_ = lib_->mosquitto_new(clientId.constData(), true, this);
    lib_->mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // Small messages that a panel waits for: no Nagle delay.
    lib_->mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
    lib_->mosquitto_connect_callback_set(mosq_, &MqttClient::onConnect);
    lib_->mosquitto_disconnect_callback_set(mosq_, &MqttClient::onDisconnect);
    lib_->mosquitto_message_callback_set(mosq_, &MqttClient::onMessage);
    const QByteArray willTopic = utf8(will_.topic);
    // The will uses QoS 1 and is retained, so the broker keeps it after publishing it on an
    // unexpected loss.
    lib_->mosquitto_will_set(mosq_, willTopic.constData(), int(will_.payload.size()),
                             will_.payload.constData(), 1, true);
    if (!settings_.broker.user.isEmpty()) {
        const QByteArray user = utf8(settings_.broker.user);
        const QByteArray password = utf8(settings_.password);
        // An empty password passes nullptr, which sends the user name alone.
        lib_->mosquitto_username_pw_set(
            mosq_, user.constData(), settings_.password.isEmpty() ? nullptr : password.constData());
    }
    if (settings_.broker.tls) {
        if (settings_.caFile.isEmpty()) {
            // With no CA file given, the system's certificate store verifies the broker.
            lib_->mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            const QByteArray caFile = QFile::encodeName(settings_.caFile);
            lib_->mosquitto_tls_set(mosq_, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return true;
}

MqttClient::~MqttClient()
{
    // If createClient() never succeeded there is nothing to free.
    if (!mosq_)
        return;
    // Leaving is no loss: nothing is reported on the way out.
    lib_->mosquitto_disconnect_callback_set(mosq_, nullptr);
    if (connected_)
        lib_->mosquitto_disconnect(mosq_); // written at once: the library runs no thread of its own
    lib_->mosquitto_destroy(mosq_);
}

QString MqttClient::brokerText() const
{
    const QString &host = settings_.broker.host;
    // An IPv6 literal is bracketed: host "::1" with port 1883 gives "[::1]:1883".
    return (host.contains(u':') ? u'[' + host + u']' : host) + u':' +
           QString::number(settings_.broker.port);
}

void MqttClient::start()
{
    // A failed creation leaves mosq_ null, so the next start() tries to load the library again.
    if (!mosq_ && !createClient())
        return;
    // Only the first start() connects directly. Every later attempt comes from the retry timer.
    if (!everTried_ && !retry_.isActive())
        tryToConnect();
}

void MqttClient::tryToConnect()
{
    everTried_ = true;
    const QString &host = settings_.broker.host;
    // libmosquitto would look the name up on this thread and stall it while a
    // name server does not answer; Qt looks it up on one of its own. TLS checks
    // the certificate against the name, so there the name goes as it is.
    if (settings_.broker.tls || !QHostAddress(host).isNull()) {
        connectToFirstOf({host});
        return;
    }
    lookingUp_ = true;
    // With this object as context, the result is dropped if the client is destroyed first.
    QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) {
        lookingUp_ = false;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            reportUnreachable(info.errorString());
            scheduleRetry();
            return;
        }
        QStringList addresses;
        for (const QHostAddress &address : info.addresses())
            addresses << address.toString();
        connectToFirstOf(addresses);
    });
}

void MqttClient::connectToFirstOf(const QStringList &hosts)
{
    // An address that refuses at once (a loopback port nobody listens on) gives
    // way to the next, as libmosquitto's own lookup would.
    int code = MOSQ_ERR_INVAL;
    for (const QString &host : hosts) {
        const QByteArray name = utf8(host);
        code = lib_->mosquitto_connect_async(mosq_, name.constData(), settings_.broker.port,
                                             KeepAliveSeconds);
        if (code == MOSQ_ERR_SUCCESS)
            break;
    }
    if (code != MOSQ_ERR_SUCCESS) {
        reportUnreachable(errorText(*lib_, code));
        scheduleRetry();
        return;
    }
    // Puts the new socket under notifiers, or schedules a retry if the library has none.
    watchSocket();
}

bool MqttClient::publish(const QString &topic, const QByteArray &payload, bool retained)
{
    if (!connected_)
        return false;
    const QByteArray name = utf8(topic);
    // QoS 0 with no message id wanted.
    const int code = lib_->mosquitto_publish(mosq_, nullptr, name.constData(), int(payload.size()),
                                             payload.constData(), 0, retained);
    // Enables the write notifier if the library now has bytes waiting to go out.
    watchSocket();
    return code == MOSQ_ERR_SUCCESS;
}

void MqttClient::service()
{
    if (lib_->mosquitto_socket(mosq_) < 0)
        return;
    // A zero time-out: the notifier has said the socket is ready, so this
    // reads, writes and keeps alive without waiting.
    disconnectHeard_ = false;
    // Timeout 0, at most one packet per call.
    const int code = lib_->mosquitto_loop(mosq_, 0, 1);
    // A failed TLS handshake closes the socket without calling back: without
    // this, a broker whose certificate is refused would never be reported.
    if (code != MOSQ_ERR_SUCCESS && lib_->mosquitto_socket(mosq_) < 0 && !disconnectHeard_)
        onDisconnect(mosq_, this, code);
    watchSocket();
}

void MqttClient::watchSocket()
{
    const int socket = lib_->mosquitto_socket(mosq_);
    // A changed socket (a new connection, or a closed one giving -1) replaces both notifiers.
    if (socket != socket_) {
        for (QSocketNotifier *notifier : {readable_, writable_}) {
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater(); // it may be the one whose signal runs now
            }
        }
        readable_ = writable_ = nullptr;
        socket_ = socket;
        if (socket_ >= 0) {
            readable_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
            writable_ = new QSocketNotifier(socket_, QSocketNotifier::Write, this);
            connect(readable_, &QSocketNotifier::activated, this, &MqttClient::service);
            connect(writable_, &QSocketNotifier::activated, this, &MqttClient::service);
            housekeeping_.start();
        } else {
            housekeeping_.stop();
        }
    }
    // The write notifier is enabled only while the library wants to write; a socket that is always
    // writable would otherwise fire without end.
    if (writable_)
        writable_->setEnabled(lib_->mosquitto_want_write(mosq_));
    // This is where a lost or failed connection turns into a retry, unless a retry or a lookup is
    // already pending.
    if (socket_ < 0 && !retry_.isActive() && !lookingUp_)
        scheduleRetry();
}

void MqttClient::scheduleRetry()
{
    connected_ = false;
    // An already pending retry keeps its time, and the delay is not doubled again.
    if (retry_.isActive())
        return;
    retry_.start(retryDelayMs_);
    // Successive delays are 1000, 2000, 4000, 8000, 16000 ms, then 30000 from then on, since 32000
    // is capped.
    retryDelayMs_ = std::min(retryDelayMs_ * 2, LastRetryMs);
}

void MqttClient::report(Trouble trouble, const QString &text)
{
    // Repeats of the same trouble are not reported. onConnect() resets trouble_ to None, so the
    // next trouble is told again.
    if (trouble == trouble_)
        return;
    trouble_ = trouble;
    emit problem(text);
}

void MqttClient::reportUnreachable(const QString &reason)
{
    report(Trouble::Away,
           QStringLiteral("Cannot reach the MQTT broker %1: %2").arg(brokerText(), reason));
}

void MqttClient::onConnect(mosquitto *, void *self, int code)
{
    auto *client = static_cast<MqttClient *>(self);
    if (code != 0) {
        // The broker closes the link after this; the disconnect callback retries.
        client->report(Trouble::Refused,
                       QStringLiteral("The MQTT broker %1 refused the connection: %2")
                           .arg(client->brokerText(),
                                QString::fromUtf8(client->lib_->mosquitto_connack_string(code))));
        return;
    }
    client->connected_ = true;
    // A successful connect restarts the back-off at FirstRetryMs.
    client->retryDelayMs_ = FirstRetryMs;
    client->trouble_ = Trouble::None;
    // Subscriptions are sent again on every connect, since the client is created with a clean
    // session.
    for (const QString &topic : client->subscriptions_) {
        const QByteArray name = utf8(topic);
        client->lib_->mosquitto_subscribe(client->mosq_, nullptr, name.constData(), 0);
    }
    emit client->connected();
}

void MqttClient::onDisconnect(mosquitto *, void *self, int code)
{
    auto *client = static_cast<MqttClient *>(self);
    client->disconnectHeard_ = true;
    const bool wasConnected = client->connected_;
    client->connected_ = false;
    // Only a lost connection emits disconnected(). A failure before connecting is reported as
    // unreachable, unless a refusal was already reported. The retry itself comes later, from
    // watchSocket().
    if (wasConnected) {
        client->report(
            Trouble::Away,
            QStringLiteral("Lost the MQTT broker %1; trying again").arg(client->brokerText()));
        emit client->disconnected();
    } else if (client->trouble_ != Trouble::Refused) {
        client->reportUnreachable(errorText(*client->lib_, code));
    }
}

void MqttClient::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *client = static_cast<MqttClient *>(self);
    // The payload bytes are copied into a QByteArray of exactly payloadlen bytes.
    emit client->messageReceived(
        QString::fromUtf8(message->topic),
        QByteArray(static_cast<const char *>(message->payload), message->payloadlen));
}

} // namespace ridadu
