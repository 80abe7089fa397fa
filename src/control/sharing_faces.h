#pragma once
// The faces the window serves: the Videohub and MQTT faces on the window's own
// session and room setup, started and stopped as its sharing settings say, so
// a client's route, label or lock is the window's at once. A face that cannot
// start is told to the sharing setup, once, and the rest goes on.

#include <QObject>
#include <QString>

#include "session/sharing_setup.h"

#include <memory>
#include <optional>

namespace ridadu {

class MqttFace;
class RoomSetup;
class SwitcherSession;
class VideohubFace;
class VideohubServer;

class SharingFaces : public QObject {
    Q_OBJECT
public:
    // Starts what the settings turn on now, and follows their changes.
    SharingFaces(SwitcherSession &session, RoomSetup &room, SharingSetup &sharing,
                 QObject *parent = nullptr);
    ~SharingFaces() override;

    // The Videohub face's port while it listens, else 0.
    quint16 videohubPort() const;
    bool mqttRunning() const { return mqtt_ != nullptr; }

private:
    void apply(const SharingSettings &settings);
    // The reason it could not start, empty when it runs.
    QString startVideohub(const SharingSettings &settings);
    // Its trouble goes to mqttProblem_, at once or later from the broker.
    void startMqtt(const SharingSettings &settings);
    void stop();
    // Tells the sharing setup what is wrong now, or that nothing is.
    void report();

    SwitcherSession &session_;
    RoomSetup &room_;
    SharingSetup &sharing_;
    std::unique_ptr<VideohubServer> videohubServer_;
    std::unique_ptr<VideohubFace> videohub_;
    std::unique_ptr<MqttFace> mqtt_;
    QString videohubProblem_;
    QString mqttProblem_;
    std::optional<SharingSettings> applied_;
};

} // namespace ridadu
