/*
 * Wraps one libmosquitto client whose network loop runs on its own thread. The callbacks run on
 * that thread: onSubscribe sets the atomic subscribed_ flag, and onMessage appends to messages_
 * under mutex_, while the test thread reads copies under the same lock. Every wait polls every 5
 * ms through QTest::qWait, so the test's event loop keeps running.
 */
#include "support/mqtt_probe.h"

#include <QDeadlineTimer>
#include <QTest>

#include <mosquitto.h>

namespace ridadu::test {

MqttProbe::MqttProbe(quint16 port, const QString &filter)
{
    mosquitto_lib_init();
    // this is passed as user data so the static callbacks can reach the instance.
    mosq_ = mosquitto_new(nullptr, true, this);
    mosquitto_subscribe_callback_set(mosq_, &MqttProbe::onSubscribe);
    mosquitto_message_callback_set(mosq_, &MqttProbe::onMessage);
    // Keepalive is 30 s. If connecting fails, nothing is subscribed and the loop never starts, so
    // ready() returns false when its timeout ends.
    if (mosquitto_connect(mosq_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS)
        return;
    // A QoS 0 subscription, queued before the loop thread starts.
    mosquitto_subscribe(mosq_, nullptr, filter.toUtf8().constData(), 0);
    mosquitto_loop_start(mosq_);
}

MqttProbe::~MqttProbe()
{
    mosquitto_disconnect(mosq_);
    // The forced stop joins the loop thread before destroy, so no callback runs on a destroyed
    // object.
    mosquitto_loop_stop(mosq_, true);
    mosquitto_destroy(mosq_);
}

bool MqttProbe::ready(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!subscribed_ && !deadline.hasExpired())
        QTest::qWait(5);
    return subscribed_;
}

void MqttProbe::publish(const QString &topic, const QByteArray &payload, bool retained)
{
    // Published at QoS 1; retained sets the retain flag.
    mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                      payload.constData(), 1, retained);
}

QList<MqttProbe::Message> MqttProbe::messages() const
{
    const std::lock_guard lock(mutex_);
    return messages_;
}

QList<MqttProbe::Message> MqttProbe::messagesOn(const QString &topic) const
{
    QList<Message> on;
    for (const Message &m : messages())
        if (m.topic == topic)
            on << m;
    return on;
}

void MqttProbe::clear()
{
    const std::lock_guard lock(mutex_);
    messages_.clear();
}

std::optional<MqttProbe::Message> MqttProbe::waitFor(const QString &topic, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<Message> on = messagesOn(topic);
        // Returns the earliest recorded message on the topic, even if later ones have arrived.
        if (!on.isEmpty())
            return on.first();
        if (deadline.hasExpired())
            return std::nullopt;
        QTest::qWait(5);
    }
}

bool MqttProbe::waitForPayload(const QString &topic, const QByteArray &payload, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Matches any recorded message with this payload, not only the newest.
        for (const Message &m : messagesOn(topic))
            if (m.payload == payload)
                return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
}

void MqttProbe::onSubscribe(mosquitto *, void *self, int, int, const int *)
{
    static_cast<MqttProbe *>(self)->subscribed_ = true;
}

void MqttProbe::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *probe = static_cast<MqttProbe *>(self);
    const std::lock_guard lock(probe->mutex_);
    probe->messages_.append(
        {QString::fromUtf8(message->topic),
         QByteArray(static_cast<const char *>(message->payload), message->payloadlen),
         message->retain});
}

} // namespace ridadu::test
