/*
 * Serves one switcher session and the room's setup to the clients of a VideohubServer. Server
 * signals bring in new clients and parsed requests: greet sends the prelude, and answer replies or
 * turns the request into session and setup calls. Session and setup signals flow the other way, to
 * every client. The face keeps its own state: routing_ holds only what the switcher reported,
 * shownNames_ and shownLocks_ are the last values told so only changed ports go out, and
 * lockOwners_ records which client address took each lock. Routing reports are gathered into one
 * block through a zero-delay timer.
 */
#include "control/videohub_face.h"

#include "control/videohub_server.h"
#include "model/lock_rule.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"

#include <QTcpSocket>
#include <QTimer>

namespace ridadu {

using namespace videohub;

namespace {
// One bit per port: all eight.
constexpr std::uint8_t AllPorts = 0xFF;

// Bit k stands for port k, counted from 0.
bool has(std::uint8_t set, int index)
{
    return set & (1u << index);
}

// Bit k is set when name k differs; renaming only input 2 gives 0x04.
std::uint8_t changedNames(const std::array<QString, Ports> &before,
                          const std::array<QString, Ports> &after)
{
    std::uint8_t changed = 0;
    for (int k = 0; k < Ports; ++k)
        if (before[std::size_t(k)] != after[std::size_t(k)])
            changed |= std::uint8_t(1u << k);
    return changed;
}

// Lines come out in port order, one for each set bit.
std::vector<LabelLine> labelLines(const std::array<QString, Ports> &names, std::uint8_t which)
{
    std::vector<LabelLine> lines;
    for (int k = 0; k < Ports; ++k)
        if (has(which, k))
            lines.push_back({k, names[std::size_t(k)]});
    return lines;
}
} // namespace

VideohubFace::VideohubFace(SwitcherSession &session, RoomSetup &setup, VideohubServer &server,
                           HubIdentity identity, QObject *parent)
    : QObject(parent), session_(session), setup_(setup), server_(server),
      identity_(std::move(identity)), shownLocks_(setup.lockedOutputs()), shownNames_(setup.names())
{
    // -1 keeps an output out of routing blocks until the switcher reports it.
    routing_.fill(-1);
    connect(&server_, &VideohubServer::clientJoined, this, &VideohubFace::greet);
    connect(&server_, &VideohubServer::requestReceived, this, &VideohubFace::answer);
    connect(&session_, &SwitcherSession::routingReported, this, &VideohubFace::routingReported);
    // While the session was closed, clients heard only that the device was absent, so each one now
    // gets the full state.
    connect(&session_, &SwitcherSession::connected, this, [this] {
        for (QTcpSocket *client : server_.clients())
            sendState(client);
    });
    // Closing and losing the line are told to clients the same way.
    connect(&session_, &SwitcherSession::closed, this, &VideohubFace::deviceGone);
    connect(&session_, &SwitcherSession::connectionLost, this, &VideohubFace::deviceGone);
    connect(&setup_, &RoomSetup::namesChanged, this, &VideohubFace::namesChanged);
    connect(&setup_, &RoomSetup::locksChanged, this, &VideohubFace::locksChanged);
}

void VideohubFace::greet(QTcpSocket *client)
{
    // Preamble, state, end of prelude: the order a client expects on joining.
    server_.send(client, preambleBlock());
    sendState(client);
    server_.send(client, endPreludeBlock());
}

// With no switcher on the line the protocol says only that; the rest follows
// when it is back.
void VideohubFace::sendState(QTcpSocket *client)
{
    if (!session_.isOpen()) {
        server_.send(client, deviceAbsentBlock());
        return;
    }
    // Sent as one write, so the device, labels, locks and routing arrive together.
    server_.send(client, deviceBlock(identity_) + inputLabels(AllPorts) + outputLabels(AllPorts) +
                             locksFor(client, AllPorts) + knownRouting(AllPorts));
}

void VideohubFace::answer(QTcpSocket *client, const Request &request)
{
    // Ping and the change requests end in ACK or NAK below; the asks return early, because the
    // block sent back is their answer.
    bool accepted = true;
    switch (request.kind) {
    case RequestKind::Ping:
        break;
    case RequestKind::AskDevice:
        server_.send(client, session_.isOpen() ? deviceBlock(identity_) : deviceAbsentBlock());
        return;
    case RequestKind::AskInputLabels:
        server_.send(client, inputLabels(AllPorts));
        return;
    case RequestKind::AskOutputLabels:
        server_.send(client, outputLabels(AllPorts));
        return;
    case RequestKind::AskLocks:
        server_.send(client, locksFor(client, AllPorts));
        return;
    case RequestKind::AskRouting:
        server_.send(client, knownRouting(AllPorts));
        return;
    case RequestKind::Route:
        accepted = route(client, request.routes);
        break;
    case RequestKind::InputLabels:
    case RequestKind::OutputLabels:
        // Acknowledged first: the new labels reach every client after it.
        server_.send(client, ackBlock());
        // setNames announces the change, and namesChanged broadcasts it, this client included.
        rename(request);
        return;
    case RequestKind::Locks:
        // changeLocks sends its own ACK or NAK before anything changes.
        changeLocks(client, request.locks);
        return;
    case RequestKind::Refused:
        accepted = false;
        break;
    }
    server_.send(client, accepted ? ackBlock() : nakBlock());
}

// The window's "All:" sends one frame per input with its outputs in a mask;
// so does a route block, with a later line for an output replacing an earlier.
bool VideohubFace::route(QTcpSocket *client, const std::vector<RouteLine> &routes)
{
    // With no switcher, any route block is refused.
    if (!session_.isOpen())
        return false;
    // The input chosen for each output; the last line naming an output wins.
    std::array<int, Ports> chosen;
    chosen.fill(-1);
    std::vector<int> inputsInOrder;
    std::uint8_t named = 0;
    std::uint8_t lockedForClient = 0;
    for (const RouteLine &line : routes) {
        named |= std::uint8_t(1u << line.output);
        if (lockedAgainst(client, line.output))
            lockedForClient |= std::uint8_t(1u << line.output);
        chosen[std::size_t(line.output)] = line.input;
    }
    // A block names its outputs one by one, so one locked output refuses it whole.
    if (routeUnderLocks(named, false, lockedForClient, false).refused)
        return false;
    // Inputs in the order they first appear. For lines "0 2", "1 2", "0 3", chosen is 3 for output
    // 0 and 2 for output 1, so input 2 goes out with mask 0x02 and then input 3 with mask 0x01.
    for (const RouteLine &line : routes)
        if (std::find(inputsInOrder.begin(), inputsInOrder.end(), line.input) ==
            inputsInOrder.end())
            inputsInOrder.push_back(line.input);
    bool sent = true;
    for (const int input : inputsInOrder) {
        std::uint8_t mask = 0;
        for (int output = 0; output < Ports; ++output)
            if (chosen[std::size_t(output)] == input)
                mask |= std::uint8_t(1u << output);
        // An input whose every output was taken by a later line has an empty mask and is not sent.
        if (mask != 0)
            sent = session_.routeToOutputs(input + 1, mask) == SendResult::Sent && sent;
    }
    return sent;
}

void VideohubFace::rename(const Request &request)
{
    // A copy is edited and handed back whole; indexes were already checked to be below Ports by
    // the parser.
    IoNames names = setup_.names();
    auto &side = request.kind == RequestKind::InputLabels ? names.inputs : names.outputs;
    for (const LabelLine &label : request.labels)
        side[std::size_t(label.index)] = label.text;
    setup_.setNames(names); // cleans, stores and announces
}

// Answered before the change, which every client then hears of.
void VideohubFace::changeLocks(QTcpSocket *client, const std::vector<LockLine> &locks)
{
    // Every line is checked before any is applied, so one refused line leaves all locks as they
    // were. Force lines skip the check.
    for (const LockLine &lock : locks)
        if (lock.action != LockAction::Force && lockedAgainst(client, lock.output)) {
            server_.send(client, nakBlock());
            return;
        }
    server_.send(client, ackBlock());
    // Ownership is kept by address, so every connection from the same host owns the same locks.
    const QHostAddress address = server_.clientAddress(client);
    for (const LockLine &lock : locks) {
        // Release and Force both unlock and drop the owner.
        const bool take = lock.action == LockAction::Take;
        if (take)
            lockOwners_[lock.output] = address;
        else
            lockOwners_.erase(lock.output);
        // The setup counts outputs from 1. Its locksChanged then tells every client.
        setup_.setLocked(lock.output + 1, take);
    }
}

void VideohubFace::routingReported(int output, int input)
{
    // Reports from the session count from 1; anything outside 1..Ports is ignored.
    if (output < 1 || output > Ports)
        return;
    // A source the protocol cannot name is not shown as any other.
    routing_[std::size_t(output - 1)] = input >= 1 && input <= Ports ? input - 1 : -1;
    // The timer is armed only by the first report since the last send, so the reports of one
    // event-loop turn go out as one block.
    if (pendingRouting_ == 0)
        QTimer::singleShot(0, this, &VideohubFace::sendPendingRouting);
    pendingRouting_ |= std::uint8_t(1u << (output - 1));
}

// The eight reports of one status frame go out as one block.
void VideohubFace::sendPendingRouting()
{
    // Cleared before the block is built, so a report arriving during the send arms a new timer.
    const std::uint8_t which = std::exchange(pendingRouting_, 0);
    const QByteArray block = knownRouting(which);
    // When every pending output is unknown, the block would have no lines and is not sent.
    if (block != routingBlock({}))
        broadcast(block);
}

void VideohubFace::namesChanged(const IoNames &names)
{
    const std::uint8_t inputs = changedNames(shownNames_.inputs, names.inputs);
    const std::uint8_t outputs = changedNames(shownNames_.outputs, names.outputs);
    // Kept up to date even while the session is closed; sendState sends all labels once it is
    // back.
    shownNames_ = names;
    if (!session_.isOpen())
        return;
    if (inputs != 0)
        broadcast(inputLabels(inputs));
    if (outputs != 0)
        broadcast(outputLabels(outputs));
}

void VideohubFace::locksChanged(std::uint8_t lockedOutputs)
{
    // XOR marks the outputs whose lock changed.
    const auto changed = std::uint8_t(shownLocks_ ^ lockedOutputs);
    shownLocks_ = lockedOutputs;
    // A lock taken off in the window is nobody's any more.
    for (int k = 0; k < Ports; ++k)
        if (!has(lockedOutputs, k))
            lockOwners_.erase(k);
    // shownLocks_ is already updated, so a change while closed is not sent again later as a
    // difference.
    if (changed == 0 || !session_.isOpen())
        return;
    for (QTcpSocket *client : server_.clients())
        server_.send(client, locksFor(client, changed));
}

void VideohubFace::deviceGone()
{
    // Forgotten so that, once the line is back, only routing reported anew is shown.
    routing_.fill(-1);
    broadcast(deviceAbsentBlock());
}

void VideohubFace::broadcast(const QByteArray &bytes)
{
    for (QTcpSocket *client : server_.clients())
        server_.send(client, bytes);
}

bool VideohubFace::lockedAgainst(QTcpSocket *client, int output) const
{
    return lockStateFor(client, output) == LockState::Locked;
}

// A lock with no recorded owner, such as one set in the window, is Locked for every client.
LockState VideohubFace::lockStateFor(QTcpSocket *client, int output) const
{
    if (!setup_.isLocked(output + 1))
        return LockState::Unlocked;
    const auto owner = lockOwners_.find(output);
    if (owner != lockOwners_.end() && owner->second == server_.clientAddress(client))
        return LockState::Owned;
    return LockState::Locked;
}

QByteArray VideohubFace::locksFor(QTcpSocket *client, std::uint8_t outputs) const
{
    std::vector<std::pair<int, LockState>> lines;
    for (int k = 0; k < Ports; ++k)
        if (has(outputs, k))
            lines.emplace_back(k, lockStateFor(client, k));
    return locksBlock(lines);
}

QByteArray VideohubFace::inputLabels(std::uint8_t which) const
{
    return inputLabelsBlock(labelLines(setup_.names().inputs, which));
}

QByteArray VideohubFace::outputLabels(std::uint8_t which) const
{
    return outputLabelsBlock(labelLines(setup_.names().outputs, which));
}

QByteArray VideohubFace::knownRouting(std::uint8_t which) const
{
    std::vector<RouteLine> lines;
    // Outputs whose input is unknown are left out of the block.
    for (int k = 0; k < Ports; ++k)
        if (has(which, k) && routing_[std::size_t(k)] >= 0)
            lines.push_back({k, routing_[std::size_t(k)]});
    return routingBlock(lines);
}

} // namespace ridadu
