// ridadu-server: one switcher's line held by a program with no window, served
// to ridadu-ctl through the local control socket and, when asked, to Videohub
// panels over TCP. See ridadu-server(1).

#include "control/control_server.h"
#include "control/mqtt_face.h"
#include "control/videohub_face.h"
#include "control/videohub_server.h"
#include "core/quit_on_signal.h"
#include "server/line_keeper.h"
#include "server/server_options.h"
#include "session/keep_in_step.h"
#include "session/room_setup.h"
#include "session/route_check.h"
#include "session/switcher_session.h"
#include "session/traffic_log_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace ridadu;

namespace {

constexpr int UsageError = 2;
constexpr int CannotServe = 3;
// Long enough for a frame at 9600 baud, short enough for a service stop.
constexpr int LastBytesMs = 1000;

void tell(const QString &line)
{
    const QByteArray bytes = QStringLiteral("ridadu-server: %1\n").arg(line).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

struct Faces {
    std::unique_ptr<VideohubServer> server;
    std::unique_ptr<VideohubFace> face;
    std::unique_ptr<MqttFace> mqtt;
};

bool startVideohub(const ServerOptions &options, SwitcherSession &session, RoomSetup &room,
                   Faces &faces)
{
    faces.server = std::make_unique<VideohubServer>();
    faces.server->setAllowed(options.allowed);
    QString error;
    const ListenAddress &at = *options.videohub;
    if (!faces.server->listen(at.address, at.port, &error)) {
        tell(QStringLiteral("cannot serve the Videohub protocol on %1 port %2: %3")
                 .arg(at.address.toString())
                 .arg(at.port)
                 .arg(error));
        return false;
    }
    const QString name =
        options.name.isEmpty() ? QStringLiteral("RIDADU 8R8 %1").arg(options.port) : options.name;
    faces.face = std::make_unique<VideohubFace>(
        session, room, *faces.server,
        videohub::HubIdentity{name, videohub::uniqueIdOnThisMachine(options.port.toUpper())});
    tell(QStringLiteral("Videohub protocol on %1 port %2")
             .arg(at.address.toString())
             .arg(faces.server->serverPort()));
    return true;
}

// The broker may be away or refuse us: the line carries on either way, and
// the face tries again by itself.
void startMqtt(const MqttSettings &settings, SwitcherSession &session, RoomSetup &room,
               Faces &faces)
{
    faces.mqtt = std::make_unique<MqttFace>(session, room, settings);
    QObject::connect(faces.mqtt.get(), &MqttFace::problem,
                     [](const QString &text) { tell(QStringLiteral("MQTT: %1").arg(text)); });
    QObject::connect(faces.mqtt.get(), &MqttFace::brokerConnected, [&settings](const QString &at) {
        tell(QStringLiteral("MQTT: connected to %1 as %2").arg(at, settings.topicPrefix));
    });
    faces.mqtt->start();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The names and locks are the window's, in the same settings.
    QCoreApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    QCoreApplication::setApplicationName(QStringLiteral("ridadu8r8"));

    const ServerOptionsParse parsed = parseServerOptions(app.arguments());
    if (!parsed.options) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.toUtf8().constData(), stdout);
            return 0;
        }
        tell(parsed.message);
        return UsageError;
    }
    const ServerOptions &options = *parsed.options;
    if (!quitOnSignals()) {
        tell(QStringLiteral("cannot catch SIGTERM"));
        return CannotServe;
    }

    SwitcherSession session;
    TrafficLogFile log;
    if (!options.logPath.isEmpty()) {
        QString reason;
        if (!log.open(options.logPath, reason)) {
            tell(QStringLiteral("cannot write the log %1: %2").arg(options.logPath, reason));
            return CannotServe;
        }
        log.follow(session.traffic());
        QObject::connect(&log, &TrafficLogFile::failed, [](const QString &reason) {
            tell(QStringLiteral("the log stopped: %1").arg(reason));
        });
    }
    RoomSetup room;
    Faces faces;
    if (options.videohub && !startVideohub(options, session, room, faces))
        return CannotServe;
    // Before the line opens, so the answer to its first check is published.
    if (options.mqtt)
        startMqtt(*options.mqtt, session, room, faces);

    ControlServer control(session);
    QString error;
    if (!control.listen(controlSocketPath(), &error))
        tell(QStringLiteral("ridadu-ctl cannot hand commands here: %1").arg(error));

    KeepInStep keepInStep(session);
    keepInStep.setIntervalSeconds(options.keepInStepSeconds);
    // A route a panel or client asked for that the switcher did not take
    // belongs in the journal as well as in the traffic log.
    RouteCheck routeCheck(session);
    QObject::connect(&routeCheck, &RouteCheck::routeNotTaken,
                     [](const QList<RouteMiss> &, const QString &text) { tell(text); });
    LineKeeper line(session, options.port, tell);
    line.start();
    QCoreApplication::exec();

    // Clients go first, so none is told of a line that is closing; then what
    // was written leaves before the port closes.
    faces.mqtt.reset(); // says offline itself
    faces.face.reset();
    faces.server.reset();
    session.waitForBytesWritten(LastBytesMs);
    session.close();
    tell(QStringLiteral("%1: closed").arg(line.portText()));
    return 0;
}
