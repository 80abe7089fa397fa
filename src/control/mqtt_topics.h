#pragma once
// The MQTT face's topics under its prefix, and the rules that turn a message
// on a command topic into one command or into the reason it is refused. Pure:
// no broker, no session.
//   PREFIX/availability             online | offline (retained; offline is the will)
//   PREFIX/output/N/input           input number feeding output N (retained)
//   PREFIX/output/N/input/set       an input number, an input's option ("3 Camera") or name
//   PREFIX/output/N/locked          ON | OFF (retained)
//   PREFIX/output/N/locked/set      ON | OFF
//   PREFIX/preset/recall, …/save    a preset number 1-8
//   PREFIX/names                    the names as the Names file holds them (retained)
//   PREFIX/error                    {"what", "payload", "why"} per refused command

#include "model/io_names.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ridadu {

class MqttTopics {
public:
    // discoveryPrefix empty: Home Assistant's status is not followed.
    MqttTopics(const QString &prefix, const QString &discoveryPrefix);

    QString availability() const { return prefix_ + QStringLiteral("/availability"); }
    QString outputInput(int output) const;
    QString outputLocked(int output) const;
    QString routeCommand(int output) const { return outputInput(output) + QStringLiteral("/set"); }
    QString lockCommand(int output) const { return outputLocked(output) + QStringLiteral("/set"); }
    QString presetRecall() const { return prefix_ + QStringLiteral("/preset/recall"); }
    QString presetSave() const { return prefix_ + QStringLiteral("/preset/save"); }
    QString names() const { return prefix_ + QStringLiteral("/names"); }
    QString error() const { return prefix_ + QStringLiteral("/error"); }
    // Where Home Assistant says "online" when it starts; empty without discovery.
    QString homeAssistantStatus() const;
    // Every topic the face takes commands from.
    QStringList subscriptions() const;

    const QString &prefix() const { return prefix_; }
    const QString &discoveryPrefix() const { return discoveryPrefix_; }

private:
    QString prefix_;
    QString discoveryPrefix_;
};

enum class MqttCommandKind { Route, Lock, Recall, Save, HomeAssistantOnline };

struct MqttCommand {
    MqttCommandKind kind = MqttCommandKind::Route;
    int output = 0; // 1..8: Route, Lock
    int input = 0;  // 1..8: Route
    bool locked = false;
    int preset = 0; // 1..8: Recall, Save
};

struct MqttCommandRead {
    std::optional<MqttCommand> command;
    QString what; // the command topic below the prefix, e.g. output/3/input/set
    QString why;  // why it was refused; empty with a command or a message to ignore
};

// Longest payload a command may have; a longer one is refused unread.
inline constexpr int MaxCommandPayload = 256;

// What a message received on topic asks for.
MqttCommandRead readMqttCommand(const MqttTopics &topics, const QString &topic,
                                const QByteArray &payload, const IoNames &names);

// How input k is offered in Home Assistant: its number, then its name if it has one
// ("3 Camera"). A command naming an option is read by its number, so an
// automation written before a rename still reaches the same input.
QString inputOption(const IoNames &names, int input);

inline QByteArray lockPayload(bool locked)
{
    return locked ? "ON" : "OFF";
}

// {"what":…,"payload":…,"why":…}: the payload shortened and made printable.
QByteArray mqttErrorPayload(const QString &what, const QByteArray &payload, const QString &why);

} // namespace ridadu
