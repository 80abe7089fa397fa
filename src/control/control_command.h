#pragma once
// One scripted command for the switcher and what became of it: what
// ridadu-ctl asks for, whether it runs the command on its own session or hands
// it to a running window over the control socket. Both travel as one line of
// JSON; a line that is not a well-formed command is refused, never guessed at.

#include "model/frame_meaning.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace ridadu {

enum class ControlVerb {
    Status,
    Route,
    Recall,
    Save,
    EdidRead,
    EdidWrite,
    RegisterRead,
    RegisterWrite,
    Reset,
    Send,
    Monitor, // a window streams its traffic to the client until it goes
};

inline constexpr int MaxCommandTimeoutMs = 600000;

// Exit codes that scripts can branch on.
namespace exitcode {
inline constexpr int Success = 0;
inline constexpr int Usage = 2;
inline constexpr int PortUnavailable = 3;
inline constexpr int NoAnswer = 4;
inline constexpr int Refused = 5; // the switcher refused or did not take a route, or an
                                  // EDID failed its check
} // namespace exitcode

struct ControlCommand {
    ControlVerb verb = ControlVerb::Status;
    int input = 0;            // 1..8: route, edid
    std::uint8_t outputs = 0; // route: bit 0 is output 1
    // route: outputs deliberately not routed (locked); the routing is asked for
    // after the route, so the client can say which input each stayed on
    std::uint8_t leftAlone = 0;
    int preset = 0;           // 1..8
    int chip = 0;             // 1..8
    std::uint8_t device = 0;
    std::uint8_t reg = 0;
    std::uint8_t value = 0;
    QByteArray bytes;     // send: the raw bytes; edid write: the 256-byte image
    bool verify = false;  // edid write: read back and compare
    int timeoutMs = 2000; // 1..MaxCommandTimeoutMs
    QString port;         // the device the client means; a window runs it only when it
                          // holds that one
};

struct ControlResult {
    int exitCode = exitcode::Success;
    QString error;              // one line, when exitCode is not Success
    std::map<int, int> routing; // output -> input, as the switcher reported it
    QByteArray edid;            // edid read: the 256 bytes
    QString check;              // edid read/write: what the EDID check said
    int registerValue = -1;     // register read
    QList<QByteArray> frames;   // send: every reply frame within the timeout
    bool portHeld = true;       // false: the window does not hold the port asked for
    // route: outputs that did not take the input asked for -> the input they
    // reported (0: none)
    std::map<int, int> notTaken;
};

// The verb's word on the command line and on the socket ("status", "edid-read"
// ...).
QString verbName(ControlVerb verb);
std::optional<ControlVerb> verbNamed(const QString &name);

// The protocol's version; a line of another version is refused.
inline constexpr int ControlProtocolVersion = 1;
// Longer lines are refused without being parsed.
inline constexpr int MaxControlLineBytes = 4096;

// One line of JSON each, ending in "\n".
QByteArray commandLine(const ControlCommand &command);
QByteArray resultLine(const ControlResult &result);
// One monitored entry: {"t": ms since the epoch, "dir": "sent", "hex": "7b7b…",
// "meaning": "…"}.
QByteArray trafficLine(qint64 msecsSinceEpoch, const QString &direction, const QByteArray &bytes,
                       const QString &meaning);
// The entry a traffic line carries; a direction other than sent or received
// reads as dropped.
struct MonitoredTraffic {
    qint64 msecsSinceEpoch = 0;
    TrafficDirection direction = TrafficDirection::Dropped;
    QByteArray bytes;
    QString meaning;
};
MonitoredTraffic parseTrafficLine(QByteArrayView line);
// Nothing, with the reason in error, for a line that is not one.
std::optional<ControlCommand> parseCommandLine(QByteArrayView line, QString *error);
std::optional<ControlResult> parseResultLine(QByteArrayView line, QString *error);

} // namespace ridadu
