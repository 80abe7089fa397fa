#pragma once
// Home Assistant MQTT discovery for one switcher: a device holding a select
// per output (its options are the inputs), a button per preset recall, a
// switch per output lock and a connectivity binary sensor for the line. Pure:
// the face publishes what this returns, retained, when it connects, when Home
// Assistant comes online and when a name changes.

#include "control/mqtt_topics.h"
#include "model/io_names.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ridadu {

struct DiscoveryConfig {
    QString topic; // DISCOVERY/<component>/<switcher id>/<object id>/config
    QByteArray payload;
};

struct DiscoveredDevice {
    QString switcherId;
    QString name;
};

QList<DiscoveryConfig> discoveryConfigs(const MqttTopics &topics, const DiscoveredDevice &device,
                                        const IoNames &names);

} // namespace ridadu
