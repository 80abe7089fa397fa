/*
 * Runs the window's Videohub server with its face and its MQTT face as the sharing settings say,
 * and re-applies whenever the sharing setup announces a change. apply compares the new settings
 * with the last ones applied, field group by field group, and restarts only a face whose settings
 * changed or whose last start failed. Each face keeps its own problem text. report joins the texts
 * that are not empty and hands them to the sharing setup, or clears the problem there. A Videohub
 * face is always dropped before the server it holds a reference to.
 */
#include "control/sharing_faces.h"

#include "control/mqtt_face.h"
#include "control/videohub_face.h"
#include "control/videohub_server.h"
#include "core/texts_sharing.h"
#include "session/sharing_setup.h"

#include <QSysInfo>

namespace ridadu {

SharingFaces::SharingFaces(SwitcherSession &session, RoomSetup &room, SharingSetup &sharing,
                           QObject *parent)
    : QObject(parent), session_(session), room_(room), sharing_(sharing)
{
    // Connected before the first apply, so no change made after construction is missed.
    connect(&sharing_, &SharingSetup::changed, this, &SharingFaces::apply);
    // Applied at once, so whatever is already turned on starts with the object.
    apply(sharing_.settings());
}

SharingFaces::~SharingFaces()
{
    // Tears the faces down in stop's order, not in the order members are destroyed.
    stop();
}

quint16 SharingFaces::videohubPort() const
{
    // Both checks are needed: a server that exists may have stopped listening.
    return videohubServer_ && videohubServer_->isListening() ? videohubServer_->serverPort() : 0;
}

void SharingFaces::stop()
{
    // The faces before the server they speak through; MQTT says offline as it goes.
    videohub_.reset();
    videohubServer_.reset();
    mqtt_.reset();
}

namespace {
// Only these fields restart the Videohub face, so an MQTT-only change leaves its clients
// connected.
bool sameVideohub(const SharingSettings &a, const SharingSettings &b)
{
    return a.videohubOn == b.videohubOn && a.videohubAddress == b.videohubAddress &&
           a.videohubPort == b.videohubPort && a.allowed == b.allowed;
}

// Only these fields restart MQTT; a change to the Videohub fields alone leaves the broker
// connection alone.
bool sameMqtt(const SharingSettings &a, const SharingSettings &b)
{
    return a.mqttOn == b.mqttOn && a.mqttUrl == b.mqttUrl &&
           a.mqttPasswordFile == b.mqttPasswordFile && a.mqttId == b.mqttId &&
           a.mqttTopicPrefix == b.mqttTopicPrefix && a.mqttDiscoveryPrefix == b.mqttDiscoveryPrefix;
}
} // namespace

void SharingFaces::apply(const SharingSettings &settings)
{
    // A face whose settings stayed and that runs keeps its clients; one that
    // failed is tried again.
    if (!applied_ || !sameVideohub(*applied_, settings) || !videohubProblem_.isEmpty()) {
        // The face goes first because it holds a reference to the server.
        videohub_.reset();
        videohubServer_.reset();
        // A face that is turned off leaves no problem behind.
        videohubProblem_ = settings.videohubOn ? startVideohub(settings) : QString();
    }
    if (!applied_ || !sameMqtt(*applied_, settings) || !mqttProblem_.isEmpty()) {
        mqtt_.reset();
        // Cleared before starting, since startMqtt or its signals may set it again.
        mqttProblem_.clear();
        if (settings.mqttOn)
            startMqtt(settings); // its trouble may be told while it starts
    }
    // Kept even when a start failed; the problem text, not the settings, makes the next apply try
    // again.
    applied_ = settings;
    report();
}

void SharingFaces::report()
{
    // removeAll drops empty texts as well as null ones, so with only an MQTT problem the report is
    // that one line.
    QStringList problems{videohubProblem_, mqttProblem_};
    problems.removeAll(QString());
    if (problems.isEmpty())
        sharing_.clearProblem();
    else
        sharing_.reportProblem(problems.join(u'\n'));
}

QString SharingFaces::startVideohub(const SharingSettings &settings)
{
    // Text that is not an address gives a null QHostAddress, which the check further down refuses.
    const QHostAddress address(settings.videohubAddress);
    const auto port = quint16(settings.videohubPort);
    QString error;
    QList<AllowedSubnet> allowed;
    // The first allowed entry that does not parse fails the whole start before any server exists.
    for (const QString &text : settings.allowed) {
        const auto subnet = parseAllowedSubnet(text);
        if (!subnet)
            return texts::SharingVideohubFailed.arg(settings.videohubAddress)
                .arg(port)
                .arg(texts::SharingBadAllowed.arg(text));
        allowed << *subnet;
    }
    // Built locally and kept only once it listens, so after a failure videohubServer_ stays null
    // and videohubPort reports 0.
    auto server = std::make_unique<VideohubServer>();
    server->setAllowed(allowed);
    if (address.isNull() || !server->listen(address, port, &error))
        return texts::SharingVideohubFailed.arg(settings.videohubAddress)
            .arg(port)
            .arg(address.isNull() ? texts::SharingBadAddress.arg(settings.videohubAddress) : error);
    videohubServer_ = std::move(server);
    // The unique id is keyed by this machine and "window", so it stays the same across runs on one
    // machine.
    const videohub::HubIdentity identity{
        QStringLiteral("RIDADU 8R8 %1").arg(QSysInfo::machineHostName()),
        videohub::uniqueIdOnThisMachine(QStringLiteral("window"))};
    videohub_ = std::make_unique<VideohubFace>(session_, room_, *videohubServer_, identity);
    // An empty reason tells apply the face runs.
    return {};
}

void SharingFaces::startMqtt(const SharingSettings &settings)
{
    MqttOptions options;
    options.url = settings.mqttUrl.trimmed();
    options.passwordFile = settings.mqttPasswordFile.trimmed();
    // With no id given, one is made topic-safe from the host name plus "-window".
    options.switcherId = settings.mqttId.trimmed().isEmpty()
                             ? topicSafeId(QSysInfo::machineHostName() + QStringLiteral("-window"))
                             : settings.mqttId.trimmed();
    options.topicPrefix = settings.mqttTopicPrefix.trimmed();
    options.discoveryPrefix = settings.mqttDiscoveryPrefix.trimmed();
    QString reason;
    // The options are checked here; on refusal no face is made, so mqttRunning stays false.
    const auto mqttSettings = ridadu::mqttSettings(options, &reason);
    if (!mqttSettings) {
        mqttProblem_ = texts::SharingMqttRefused.arg(reason);
        return;
    }
    mqtt_ = std::make_unique<MqttFace>(session_, room_, *mqttSettings);
    // The broker's trouble comes at once or later, once per trouble; a connection
    // clears it.
    connect(mqtt_.get(), &MqttFace::problem, this, [this](const QString &text) {
        mqttProblem_ = texts::SharingMqttProblem.arg(text);
        report();
    });
    connect(mqtt_.get(), &MqttFace::brokerConnected, this, [this] {
        mqttProblem_.clear();
        report();
    });
    mqtt_->start();
}

} // namespace ridadu
