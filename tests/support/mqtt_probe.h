#pragma once
// A separate MQTT client for tests, as Home Assistant or mosquitto_sub would
// be: libmosquitto on its own thread, subscribed to one filter, recording every
// message. Waiting runs the test's event loop, so the code under test moves.
//   MqttProbe probe(broker.port(), "ridadu8r8/#");
//   QVERIFY(probe.ready());
//   probe.publish("ridadu8r8/x/output/3/input/set", "5");
//   QCOMPARE(probe.waitFor("ridadu8r8/x/output/3/input")->payload, "5");

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

struct mosquitto;
struct mosquitto_message;

namespace ridadu::test {

class MqttProbe {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
    };

    MqttProbe(quint16 port, const QString &filter);
    ~MqttProbe();
    MqttProbe(const MqttProbe &) = delete;
    MqttProbe &operator=(const MqttProbe &) = delete;

    // Connected and subscribed (waits for it).
    bool ready(int timeoutMs = 3000);
    void publish(const QString &topic, const QByteArray &payload, bool retained = false);

    QList<Message> messages() const;
    QList<Message> messagesOn(const QString &topic) const;
    void clear();
    // The first message on topic since the last clear(), waiting for it.
    std::optional<Message> waitFor(const QString &topic, int timeoutMs = 3000) const;
    // The latest message on topic, after waiting for one with this payload.
    bool waitForPayload(const QString &topic, const QByteArray &payload,
                        int timeoutMs = 3000) const;

private:
    static void onSubscribe(mosquitto *, void *self, int, int, const int *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    mosquitto *mosq_ = nullptr;
    std::atomic<bool> subscribed_{false};
    mutable std::mutex mutex_;
    QList<Message> messages_;
};

} // namespace ridadu::test
