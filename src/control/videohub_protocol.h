#pragma once
// The Videohub Ethernet protocol, as text: a client's byte stream cut into
// blocks (a header line ending in a colon, lines, an empty line), the blocks a
// client sends read into typed requests, and the blocks this side sends. No
// sockets here. Indexes on this protocol count from 0.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ridadu::videohub {

inline constexpr int Ports = 8;
inline constexpr int DefaultTcpPort = 9990;
// A line longer than this, or a block with more lines, is refused whole; what
// a client sends beyond it is read and thrown away, never kept.
inline constexpr int MaxLineBytes = 512;
inline constexpr int MaxBlockLines = 64;

// One block as received: the header without its colon, and its lines, each
// without the line end. tooLong marks a block that broke a limit: its lines
// were dropped and it is to be refused.
struct ReceivedBlock {
    QByteArray header;
    QList<QByteArray> lines;
    bool tooLong = false;
    bool operator==(const ReceivedBlock &) const = default;
};

// Cuts a byte stream into blocks, however the bytes are split up. LF ends a
// line, a CR before it is dropped; empty lines between blocks are ignored.
// Holds at most one line and MaxBlockLines lines at any time.
class BlockReader {
public:
    std::vector<ReceivedBlock> feed(QByteArrayView bytes);

private:
    void endLine(std::vector<ReceivedBlock> &done);
    void overflow();

    QByteArray line_;
    ReceivedBlock block_;
    bool inBlock_ = false;
    bool discardingLine_ = false; // the rest of an overlong line
};

enum class LockAction : std::uint8_t {
    Take,    // O
    Release, // U
    Force,   // F
};

struct RouteLine {
    int output = 0; // 0-based
    int input = 0;
    bool operator==(const RouteLine &) const = default;
};
struct LabelLine {
    int index = 0;
    QString text; // as sent; the names rules clean it
    bool operator==(const LabelLine &) const = default;
};
struct LockLine {
    int output = 0;
    LockAction action = LockAction::Take;
    bool operator==(const LockLine &) const = default;
};

enum class RequestKind : std::uint8_t {
    Ping,
    // A header alone: send that block again.
    AskDevice,
    AskInputLabels,
    AskOutputLabels,
    AskLocks,
    AskRouting,
    Route,
    InputLabels,
    OutputLabels,
    Locks,
    // Malformed, out of range, too long, or a block not served here: NAK.
    Refused,
};

struct Request {
    RequestKind kind = RequestKind::Refused;
    std::vector<RouteLine> routes;
    std::vector<LabelLine> labels;
    std::vector<LockLine> locks;
};

Request parseRequest(const ReceivedBlock &block);

// What this side sends.
enum class LockState : char {
    Unlocked = 'U',
    Owned = 'O',  // locked by the client that reads it
    Locked = 'L', // locked by someone else
};

struct HubIdentity {
    QString friendlyName;
    QString uniqueId; // 12 hex digits
};

QByteArray preambleBlock();
QByteArray deviceBlock(const HubIdentity &identity);
// The device is gone (line closed or lost); clients keep what they had.
QByteArray deviceAbsentBlock();
QByteArray endPreludeBlock();
QByteArray ackBlock();
QByteArray nakBlock();

// Names as the user gave them; an empty name reads "Input 3" / "Output 3".
QByteArray inputLabelsBlock(const std::vector<LabelLine> &labels);
QByteArray outputLabelsBlock(const std::vector<LabelLine> &labels);
QByteArray locksBlock(const std::vector<std::pair<int, LockState>> &locks);
QByteArray routingBlock(const std::vector<RouteLine> &routes);

// A stable id for a switcher from what names it on this machine: 12 upper-case
// hex digits.
QString uniqueIdFor(QByteArrayView switcherKey);
// The same, keyed by this machine's id (its host name where it has none) and
// place, which names the switcher on it ("COM1", "window").
QString uniqueIdOnThisMachine(const QString &place);

} // namespace ridadu::videohub
