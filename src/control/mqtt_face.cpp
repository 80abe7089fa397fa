/*
 * Binds one switcher session and the room's names and locks to an MQTT client. The constructor
 * wires the client's connect and message signals and the session's and room's change signals, and
 * each change republishes only the retained topics it touches. publishEverything sends discovery,
 * names, each output's lock and routing, then availability; it runs on every broker connect and
 * whenever Home Assistant reports online. Incoming messages go through take: lock changes go
 * straight to the room, while routes, recalls and saves reach the session only if the line is open
 * and the lock rules allow, and every refusal lands on the error topic.
 */
#include "control/mqtt_face.h"

#include "control/mqtt_discovery.h"
#include "model/lock_rule.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"

namespace ridadu {

namespace {
constexpr int Ports = IoNames::Ports;
const QByteArray Online = "online";
const QByteArray Offline = "offline";

// Bit k-1 stands for output k, so output 1 gives 0x01 and output 3 gives 0x04; the mask format is
// what the session and the lock rules take.
std::uint8_t outputBit(int output)
{
    return std::uint8_t(1u << (output - 1));
}

// Phrases a mask for an error message: 0x05 gives "outputs 1, 3", 0x04 gives "output 3".
QString outputList(std::uint8_t outputs)
{
    QStringList numbers;
    for (int k = 1; k <= Ports; ++k)
        if (outputs & outputBit(k))
            numbers << QString::number(k);
    return (numbers.size() == 1 ? QStringLiteral("output ") : QStringLiteral("outputs ")) +
           numbers.join(QStringLiteral(", "));
}
} // namespace

MqttFace::MqttFace(SwitcherSession &session, RoomSetup &room, const MqttSettings &settings,
                   QObject *parent)
    : QObject(parent), session_(session), room_(room), settings_(settings),
      topics_(settings.topicPrefix, settings.discoveryPrefix),
      client_(settings, {topics_.availability(), Offline}, topics_.subscriptions())
{
    connect(&client_, &MqttClient::connected, this, [this] {
        publishEverything();
        emit brokerConnected(client_.brokerText());
    });
    connect(&client_, &MqttClient::problem, this, &MqttFace::problem);
    connect(&client_, &MqttClient::messageReceived, this, &MqttFace::take);

    // Reports for outputs outside 1..Ports are dropped so routing_ is only ever indexed
    // 0..Ports-1.
    connect(&session_, &SwitcherSession::routingReported, this, [this](int output, int input) {
        if (output < 1 || output > Ports)
            return;
        routing_[std::size_t(output - 1)] = input;
        publishRouting(output);
    });
    connect(&session_, &SwitcherSession::connected, this, &MqttFace::publishAvailability);
    connect(&session_, &SwitcherSession::closed, this, &MqttFace::publishAvailability);
    connect(&session_, &SwitcherSession::connectionLost, this, &MqttFace::publishAvailability);
    // locksChanged does not say which output changed, so every lock is republished.
    connect(&room_, &RoomSetup::locksChanged, this, [this] {
        for (int n = 1; n <= Ports; ++n)
            publishLock(n);
    });
    connect(&room_, &RoomSetup::namesChanged, this, [this] {
        publishNames();
        publishDiscovery(); // the options and entity names follow the names
    });
}

MqttFace::~MqttFace()
{
    client_.publish(topics_.availability(), Offline, true);
}

void MqttFace::publishEverything()
{
    publishDiscovery();
    publishNames();
    for (int n = 1; n <= Ports; ++n) {
        publishLock(n);
        publishRouting(n);
    }
    publishAvailability();
}

void MqttFace::publishAvailability()
{
    client_.publish(topics_.availability(), session_.isOpen() ? Online : Offline, true);
}

void MqttFace::publishRouting(int output)
{
    // Zero means the switcher has not reported this output yet; nothing is published, so the
    // broker keeps whatever it already retains rather than a guessed input.
    const int input = routing_[std::size_t(output - 1)];
    if (input > 0)
        client_.publish(topics_.outputInput(output), QByteArray::number(input), true);
}

void MqttFace::publishLock(int output)
{
    client_.publish(topics_.outputLocked(output), lockPayload(room_.isLocked(output)), true);
}

void MqttFace::publishNames()
{
    client_.publish(topics_.names(), ioNamesToJson(room_.names()), true);
}

void MqttFace::publishDiscovery()
{
    // An empty discovery prefix is how the settings record "off".
    if (topics_.discoveryPrefix().isEmpty())
        return;
    const DiscoveredDevice device{settings_.switcherId, settings_.deviceName};
    for (const DiscoveryConfig &config : discoveryConfigs(topics_, device, room_.names()))
        client_.publish(config.topic, config.payload, true);
}

QString MqttFace::lineProblem() const
{
    return session_.isOpen() ? QString() : QStringLiteral("the line to the switcher is down");
}

void MqttFace::take(const QString &topic, const QByteArray &payload)
{
    // A read with neither command nor reason is a message to ignore, such as a foreign topic or a
    // Home Assistant status other than online; it gets no error.
    const MqttCommandRead read = readMqttCommand(topics_, topic, payload, room_.names());
    if (!read.command) {
        if (!read.why.isEmpty())
            refuse(read.what, payload, read.why);
        return;
    }
    const MqttCommand &c = *read.command;
    if (c.kind == MqttCommandKind::HomeAssistantOnline) {
        publishEverything();
        return;
    }
    // Locks live in the room, not the switcher, so they are handled before the line check and
    // still work while the line is down. A lock command that changes nothing republishes the
    // current state as its answer.
    if (c.kind == MqttCommandKind::Lock) {
        if (room_.isLocked(c.output) == c.locked)
            publishLock(c.output); // unchanged: confirm what stands
        else
            room_.setLocked(c.output, c.locked);
        return;
    }
    if (const QString why = lineProblem(); !why.isEmpty()) {
        refuse(read.what, payload, why);
        return;
    }
    SendResult sent = SendResult::Sent;
    switch (c.kind) {
    case MqttCommandKind::Route:
        // A locked output keeps its source, as in the window.
        if (routeUnderLocks(outputBit(c.output), false, room_.lockedOutputs(), false).refused) {
            refuse(read.what, payload, QStringLiteral("output %1 is locked").arg(c.output));
            return;
        }
        sent = session_.routeToOutputs(c.input, outputBit(c.output));
        break;
    case MqttCommandKind::Recall:
        // The window asks before a recall changes locked outputs; nobody can
        // be asked here, so the recall waits until they are unlocked.
        if (const LockVerdict v = recallUnderLocks(std::nullopt, room_.lockedOutputs(), false);
            v.refused) {
            // The refusal lists the outputs in v.locked through outputList, for example "the
            // locked outputs 2, 5".
            refuse(read.what, payload,
                   QStringLiteral("preset %1 would also change the locked %2; unlock first")
                       .arg(c.preset)
                       .arg(outputList(v.locked)));
            return;
        }
        sent = session_.recallPreset(c.preset);
        break;
    case MqttCommandKind::Save:
        sent = session_.savePreset(c.preset);
        break;
    case MqttCommandKind::Lock:
    // These kinds have already returned above; they are listed only so the switch covers the whole
    // enum.
    case MqttCommandKind::HomeAssistantOnline:
        break;
    }
    // Any result other than Sent is reported as a refusal, because the command did not reach the
    // switcher.
    if (sent != SendResult::Sent)
        refuse(read.what, payload, QStringLiteral("the switcher's port took nothing"));
}

void MqttFace::refuse(const QString &what, const QByteArray &payload, const QString &why)
{
    // Published unretained, so only subscribers present at that moment see a refusal, and a later
    // subscriber is not handed an old one.
    client_.publish(topics_.error(), mqttErrorPayload(what, payload, why), false);
}

} // namespace ridadu
