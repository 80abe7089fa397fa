/*
 * Loads the sharing settings from QSettings at construction. setSettings writes every field back
 * and emits changed when the settings differ or a problem is outstanding. reportProblem and
 * clearProblem hold the last trouble text and signal only when it changes. Repeating one message,
 * or clearing twice, therefore stays quiet.
 */
#include "session/sharing_setup.h"

#include <QSettings>

namespace ridadu {

namespace {
const QString VideohubOnKey = QStringLiteral("sharing/videohub");
const QString VideohubAddressKey = QStringLiteral("sharing/videohubAddress");
const QString VideohubPortKey = QStringLiteral("sharing/videohubPort");
const QString AllowedKey = QStringLiteral("sharing/allow");
const QString MqttOnKey = QStringLiteral("sharing/mqtt");
const QString MqttUrlKey = QStringLiteral("sharing/mqttUrl");
const QString MqttPasswordFileKey = QStringLiteral("sharing/mqttPasswordFile");
const QString MqttIdKey = QStringLiteral("sharing/mqttId");
const QString MqttTopicPrefixKey = QStringLiteral("sharing/mqttTopicPrefix");
const QString MqttDiscoveryPrefixKey = QStringLiteral("sharing/mqttDiscoveryPrefix");
} // namespace

SharingSetup::SharingSetup(QObject *parent) : QObject(parent)
{
    const QSettings stored;
    // A default-built SharingSettings supplies the fallback address and port, so these values live
    // only in the struct.
    const SharingSettings defaults;
    settings_.videohubOn = stored.value(VideohubOnKey, false).toBool();
    settings_.videohubAddress =
        stored.value(VideohubAddressKey, defaults.videohubAddress).toString();
    const int port = stored.value(VideohubPortKey, defaults.videohubPort).toInt();
    // A stored port outside 1..65535, or one that is not a number (toInt gives 0), falls back to
    // the default: 70000 gives defaults.videohubPort.
    settings_.videohubPort = port >= 1 && port <= 65535 ? port : defaults.videohubPort;
    // A missing key gives an empty list, which the struct takes as any address.
    settings_.allowed = stored.value(AllowedKey).toStringList();
    settings_.mqttOn = stored.value(MqttOnKey, false).toBool();
    settings_.mqttUrl = stored.value(MqttUrlKey).toString();
    settings_.mqttPasswordFile = stored.value(MqttPasswordFileKey).toString();
    // An empty id or topic prefix is kept as read; the struct gives empty its own meaning.
    settings_.mqttId = stored.value(MqttIdKey).toString();
    settings_.mqttTopicPrefix = stored.value(MqttTopicPrefixKey).toString();
    settings_.mqttDiscoveryPrefix = stored.value(MqttDiscoveryPrefixKey).toString();
}

void SharingSetup::setSettings(const SharingSettings &settings)
{
    // The same settings again are tried again while something failed: the
    // port may be free now.
    if (settings == settings_ && problem_.isEmpty())
        return;
    // Every field is written, not only the changed ones, so the store always matches settings_ as
    // a whole.
    settings_ = settings;
    QSettings stored;
    stored.setValue(VideohubOnKey, settings_.videohubOn);
    stored.setValue(VideohubAddressKey, settings_.videohubAddress);
    stored.setValue(VideohubPortKey, settings_.videohubPort);
    stored.setValue(AllowedKey, settings_.allowed);
    stored.setValue(MqttOnKey, settings_.mqttOn);
    stored.setValue(MqttUrlKey, settings_.mqttUrl);
    stored.setValue(MqttPasswordFileKey, settings_.mqttPasswordFile);
    stored.setValue(MqttIdKey, settings_.mqttId);
    stored.setValue(MqttTopicPrefixKey, settings_.mqttTopicPrefix);
    stored.setValue(MqttDiscoveryPrefixKey, settings_.mqttDiscoveryPrefix);
    // When a problem stands, this is emitted even for equal settings, so whoever runs the faces
    // tries them again.
    emit changed(settings_);
}

void SharingSetup::reportProblem(const QString &text)
{
    // Equal text is ignored, so a failure reported again on every retry signals once.
    if (text == problem_)
        return;
    problem_ = text;
    emit problemReported(problem_);
}

void SharingSetup::clearProblem()
{
    // Nothing to clear means no signal.
    if (problem_.isEmpty())
        return;
    problem_.clear();
    emit problemCleared();
}

} // namespace ridadu
