/*
 * Builds one discovery config message per entity: for each output a select for its input and a
 * switch for its lock, one recall button per preset, and one connectivity sensor for the line,
 * which makes 3 × Ports + 1 messages. ConfigWriter adds the fields every entity shares and forms
 * each topic as prefix/component/switcher id/object id/config, carrying compact JSON.
 */
#include "control/mqtt_discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ridadu {

namespace {
// One count serves the outputs, the inputs offered and the presets.
constexpr int Ports = IoNames::Ports;

QString numbered(const QString &what, int k, const QString &name)
{
    // numbered("Output", 2, "Projector") gives "Output 2 Projector"; with an empty name it gives
    // "Output 2".
    const QString text = QStringLiteral("%1 %2").arg(what).arg(k);
    return name.isEmpty() ? text : text + u' ' + name;
}

class ConfigWriter {
public:
    ConfigWriter(const MqttTopics &topics, const DiscoveredDevice &device)
        : topics_(topics), device_(device)
    {
    }

    // The fields every entity carries: its name, a unique id, the device and,
    // unless it is the line itself, the availability.
    QJsonObject entity(const QString &objectId, const QString &name, bool followsAvailability) const
    {
        // unique_id and object_id carry the same value, built from the switcher id and the object
        // id.
        QJsonObject o{{QStringLiteral("name"), name},
                      {QStringLiteral("unique_id"), uniqueId(objectId)},
                      {QStringLiteral("object_id"), uniqueId(objectId)},
                      {QStringLiteral("device"), deviceBlock()}};
        if (followsAvailability)
            o.insert(QStringLiteral("availability_topic"), topics_.availability());
        return o;
    }

    DiscoveryConfig config(const QString &component, const QString &objectId,
                           const QJsonObject &payload) const
    {
        // With switcher id s1 and object output_3, a select's topic is
        // PREFIX/select/s1/output_3/config.
        return {QStringLiteral("%1/%2/%3/%4/config")
                    .arg(topics_.discoveryPrefix(), component, device_.switcherId, objectId),
                QJsonDocument(payload).toJson(QJsonDocument::Compact)};
    }

private:
    QString uniqueId(const QString &objectId) const
    {
        // The switcher id is part of the id, so the entities of two switchers do not collide.
        return QStringLiteral("ridadu8r8_%1_%2").arg(device_.switcherId, objectId);
    }

    QJsonObject deviceBlock() const
    {
        // Every entity carries the same identifiers, so all of them group under one device.
        return {{QStringLiteral("identifiers"),
                 QJsonArray{QStringLiteral("ridadu8r8_") + device_.switcherId}},
                {QStringLiteral("name"), device_.name},
                {QStringLiteral("manufacturer"), QStringLiteral("RIDADU")},
                {QStringLiteral("model"), QStringLiteral("RIDADU 8R8")}};
    }

    const MqttTopics &topics_;
    const DiscoveredDevice &device_;
};

// The state topic carries the input's number; the select shows its option.
// The options stand in the template as a JSON list, which is also a Jinja list.
QString optionTemplate(const QJsonArray &options)
{
    const QString list = QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
    // A state of "3" shows the third option. A value outside 1..Ports, or one that is not a
    // number, is shown as it is.
    return QStringLiteral("{% set options = ") + list +
           QStringLiteral(" %}{{ options[value | int - 1] if 1 <= value | int <= %1 else value }}")
               .arg(Ports);
}
} // namespace

QList<DiscoveryConfig> discoveryConfigs(const MqttTopics &topics, const DiscoveredDevice &device,
                                        const IoNames &names)
{
    const ConfigWriter writer(topics, device);
    QList<DiscoveryConfig> configs;

    QJsonArray options;
    // Built once, one option per input in order, and shared by every select.
    for (int k = 1; k <= Ports; ++k)
        options.append(inputOption(names, k));
    for (int n = 1; n <= Ports; ++n) {
        // Outputs are numbered from 1 but stored from index 0.
        const QString &outputName = names.outputs[std::size_t(n - 1)];
        const QString objectId = QStringLiteral("output_%1").arg(n);
        QJsonObject select =
            writer.entity(objectId, numbered(QStringLiteral("Output"), n, outputName), true);
        select.insert(QStringLiteral("command_topic"), topics.routeCommand(n));
        select.insert(QStringLiteral("state_topic"), topics.outputInput(n));
        select.insert(QStringLiteral("options"), options);
        select.insert(QStringLiteral("value_template"), optionTemplate(options));
        select.insert(QStringLiteral("icon"), QStringLiteral("mdi:video-input-hdmi"));
        configs << writer.config(QStringLiteral("select"), objectId, select);

        const QString lockId = QStringLiteral("output_%1_lock").arg(n);
        QJsonObject lock =
            writer.entity(lockId, numbered(QStringLiteral("Lock output"), n, outputName), true);
        lock.insert(QStringLiteral("command_topic"), topics.lockCommand(n));
        lock.insert(QStringLiteral("state_topic"), topics.outputLocked(n));
        // The switch's on and off payloads are the bytes lockPayload() gives.
        lock.insert(QStringLiteral("payload_on"), QString::fromLatin1(lockPayload(true)));
        lock.insert(QStringLiteral("payload_off"), QString::fromLatin1(lockPayload(false)));
        lock.insert(QStringLiteral("icon"), QStringLiteral("mdi:lock"));
        configs << writer.config(QStringLiteral("switch"), lockId, lock);
    }
    for (int k = 1; k <= Ports; ++k) {
        const QString objectId = QStringLiteral("preset_%1_recall").arg(k);
        QJsonObject button =
            writer.entity(objectId, QStringLiteral("Recall preset %1").arg(k), true);
        // All buttons publish to one topic, and only the pressed payload, the preset number, tells
        // them apart.
        button.insert(QStringLiteral("command_topic"), topics.presetRecall());
        button.insert(QStringLiteral("payload_press"), QString::number(k));
        configs << writer.config(QStringLiteral("button"), objectId, button);
    }
    // The line's own state is the availability, so it must not follow it.
    QJsonObject line = writer.entity(QStringLiteral("line"), QStringLiteral("Line"), false);
    // The sensor reads the availability topic directly, taking "online" as on and "offline" as
    // off.
    line.insert(QStringLiteral("state_topic"), topics.availability());
    line.insert(QStringLiteral("payload_on"), QStringLiteral("online"));
    line.insert(QStringLiteral("payload_off"), QStringLiteral("offline"));
    line.insert(QStringLiteral("device_class"), QStringLiteral("connectivity"));
    configs << writer.config(QStringLiteral("binary_sensor"), QStringLiteral("line"), line);
    return configs;
}

} // namespace ridadu
