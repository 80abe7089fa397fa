#pragma once
// The Videohub face of one switcher session: what the session and the room's
// setup say, told to every client of a VideohubServer, and what clients ask,
// turned into the same operations the window uses.
//  - Routing comes from routingReported only: a client never sees a route the
//    switcher did not take. A route block becomes one route frame per input,
//    its outputs in one mask.
//  - Labels are the room's names, cleaned by the names rules.
//  - Locks are the room's locks. A lock belongs to the address that took it
//    (O there, L elsewhere); the window's own locks are L for everyone; F
//    takes any lock off.

#include "control/videohub_protocol.h"
#include "model/io_names.h"

#include <QHostAddress>
#include <QObject>

#include <array>
#include <cstdint>
#include <map>

class QTcpSocket;

namespace ridadu {

class RoomSetup;
class SwitcherSession;
class VideohubServer;

class VideohubFace : public QObject {
    Q_OBJECT
public:
    VideohubFace(SwitcherSession &session, RoomSetup &setup, VideohubServer &server,
                 videohub::HubIdentity identity, QObject *parent = nullptr);

private:
    void greet(QTcpSocket *client);
    void sendState(QTcpSocket *client);
    void answer(QTcpSocket *client, const videohub::Request &request);
    bool route(QTcpSocket *client, const std::vector<videohub::RouteLine> &routes);
    void rename(const videohub::Request &request);
    void changeLocks(QTcpSocket *client, const std::vector<videohub::LockLine> &locks);

    void routingReported(int output, int input);
    void sendPendingRouting();
    void namesChanged(const IoNames &names);
    void locksChanged(std::uint8_t lockedOutputs);
    void deviceGone();
    void broadcast(const QByteArray &bytes);

    // Locked against this client: by the window, or by another address.
    bool lockedAgainst(QTcpSocket *client, int output) const;
    videohub::LockState lockStateFor(QTcpSocket *client, int output) const;
    QByteArray locksFor(QTcpSocket *client, std::uint8_t outputs) const;
    QByteArray inputLabels(std::uint8_t which) const;
    QByteArray outputLabels(std::uint8_t which) const;
    QByteArray knownRouting(std::uint8_t which) const;

    SwitcherSession &session_;
    RoomSetup &setup_;
    VideohubServer &server_;
    videohub::HubIdentity identity_;
    std::array<int, videohub::Ports> routing_; // input by output, -1 unknown
    std::uint8_t pendingRouting_ = 0;
    std::map<int, QHostAddress> lockOwners_; // by output
    std::uint8_t shownLocks_;
    IoNames shownNames_;
};

} // namespace ridadu
