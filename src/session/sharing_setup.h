#pragma once
// What the window shares with the network: the Videohub face (address, port,
// the client addresses it serves) and the MQTT face (broker, password file,
// ids). Kept in the application's settings. The window edits it; whoever runs
// the faces follows changed() and tells a face that could not start through
// reportProblem(), so the window can show it without knowing the faces.

#include <QObject>
#include <QString>
#include <QStringList>

namespace ridadu {

struct SharingSettings {
    bool videohubOn = false;
    QString videohubAddress = QStringLiteral("127.0.0.1");
    int videohubPort = 9990;
    QStringList allowed; // CIDRs; empty: any address
    bool mqttOn = false;
    QString mqttUrl;
    QString mqttPasswordFile;
    QString mqttId;          // empty: made from the machine
    QString mqttTopicPrefix; // empty: ridadu8r8/<id>
    QString mqttDiscoveryPrefix;

    bool operator==(const SharingSettings &) const = default;
};

class SharingSetup : public QObject {
    Q_OBJECT
public:
    // Loads what the settings hold.
    explicit SharingSetup(QObject *parent = nullptr);

    const SharingSettings &settings() const { return settings_; }
    // Stores them and announces the change; the same settings again change
    // nothing unless a problem is reported.
    void setSettings(const SharingSettings &settings);

    // The faces' last trouble, empty when all that is on runs.
    const QString &problem() const { return problem_; }
    void reportProblem(const QString &text);
    void clearProblem();

signals:
    void changed(const ridadu::SharingSettings &settings);
    void problemReported(const QString &text);
    void problemCleared();

private:
    SharingSettings settings_;
    QString problem_;
};

} // namespace ridadu
