/*
 * Filters and shapes the model's replies into OutputChunks for PacedWriter, and appends a log line
 * per reply. Replies are counted across calls, so --drop-ack N counts from the session's start.
 * Noise, when chosen, goes out as its own chunk followed by a pause before each reply.
 */
#include "sim/reply_policy.h"

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "sim/log_text.h"

namespace ridadu::sim {

ReplyPolicy::ReplyPolicy(ReplySettings settings, quint32 seed) : settings_(settings), random_(seed)
{
}

QList<OutputChunk> ReplyPolicy::shape(const QList<QByteArray> &replies, QStringList &log)
{
    QList<OutputChunk> chunks;
    for (const QByteArray &reply : replies) {
        // The counter also counts silent replies, and a dropAck of 0 never matches because
        // counting starts at 1.
        ++replyCount_;
        if (settings_.silent) {
            log.append(QStringLiteral("-- not sent (--silent): %1").arg(spacedHex(reply)));
            continue;
        }
        if (replyCount_ == settings_.dropAck) {
            log.append(QStringLiteral("-- not sent (--drop-ack %1): %2")
                           .arg(settings_.dropAck)
                           .arg(spacedHex(reply)));
            continue;
        }
        int pause = 0;
        if (settings_.noise != Noise::None) {
            const QByteArray noise = noiseBytes();
            log.append(QStringLiteral("-> %1  noise").arg(spacedHex(noise)));
            chunks.append({noise, NoisePauseMs});
            pause = NoisePauseMs; // keeps the next noise off this reply's tail
        }
        log.append(QStringLiteral("-> %1").arg(spacedHex(reply)));
        // The reply inherits the pause, so noise ahead of a following reply cannot run into this
        // one.
        chunks.append({reply, pause});
    }
    return chunks;
}

QByteArray ReplyPolicy::noiseBytes()
{
    if (settings_.noise == Noise::Text)
        return QByteArrayLiteral("OK\r\n");
    // Random bytes, but never 7B, so the junk cannot look like a frame start.
    QByteArray junk(3 + int(random_.bounded(6u)), '\0');
    for (char &b : junk) {
        auto value = random_.bounded(255u);
        // bounded(255u) gives 0 to 254. Moving values at or above FrameOpen up by one skips only
        // that value and keeps the rest of 0 to 255.
        b = char(value >= FrameOpen ? value + 1 : value);
    }
    return junk;
}

} // namespace ridadu::sim
