#pragma once
// What a piece of line traffic means, in words a user can hand to support:
// "route input 3 → outputs 1, 2, 5", "status: 1←1 2←2 …", "text: bc".
// Widget-free and pure: bytes in, one line of text out.

#include "core/frame_format.h"
#include "model/io_names.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace ridadu {

enum class TrafficDirection : std::uint8_t {
    Sent,
    Received, // an accepted reply frame
    Dropped,  // bytes the receive path threw away
    Note,     // what the program made of the traffic; no bytes of its own
};

// One write that went out: a binary frame, a text command line or raw bytes.
QString sentMeaning(QByteArrayView bytes, const IoNames *names = nullptr);
// One accepted reply frame.
QString receivedMeaning(QByteArrayView bytes, const IoNames *names = nullptr);
// Bytes the receive path dropped, and why.
QString droppedMeaning(QByteArrayView bytes, DropReason reason);

} // namespace ridadu
