#pragma once
// The switcher on an MQTT broker: one session and the room's names and locks,
// published as retained state with Home Assistant discovery, and commands
// taken from the command topics (see mqtt_topics.h). State comes only from what
// the switcher reports; a command that is malformed, names a locked output or
// finds the line down gets a message on the error topic and sends nothing.

#include "control/mqtt_client.h"
#include "control/mqtt_settings.h"
#include "control/mqtt_topics.h"

#include <QObject>

#include <array>

namespace ridadu {

class RoomSetup;
class SwitcherSession;

class MqttFace : public QObject {
    Q_OBJECT
public:
    MqttFace(SwitcherSession &session, RoomSetup &room, const MqttSettings &settings,
             QObject *parent = nullptr);
    // Says offline before it leaves the broker.
    ~MqttFace() override;

    void start() { client_.start(); }
    const MqttTopics &topics() const { return topics_; }
    bool isBrokerConnected() const { return client_.isConnected(); }

signals:
    // Connected to the broker, or what went wrong with it: once per trouble,
    // for the window's one message or the server's log line.
    void brokerConnected(const QString &broker);
    void problem(const QString &text);

private:
    void publishEverything();
    void publishAvailability();
    void publishRouting(int output);
    void publishLock(int output);
    void publishNames();
    void publishDiscovery();
    void take(const QString &topic, const QByteArray &payload);
    void refuse(const QString &what, const QByteArray &payload, const QString &why);
    // Why a command that sends to the switcher cannot go now; empty when it can.
    QString lineProblem() const;

    SwitcherSession &session_;
    RoomSetup &room_;
    MqttSettings settings_;
    MqttTopics topics_;
    MqttClient client_;
    std::array<int, 8> routing_{}; // 0: not reported yet
};

} // namespace ridadu
