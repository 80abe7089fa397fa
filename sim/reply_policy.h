#pragma once
// Decides what of the model's replies actually goes on the line, for the test
// options --silent, --drop-ack and --noise, and logs each reply sent or held back.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

namespace ridadu::sim {

enum class Noise { None, Junk, Text };

struct ReplySettings {
    bool silent = false;
    int dropAck = 0; // the Nth reply (counting from 1) is not sent; 0 = none
    Noise noise = Noise::None;
};

// Bytes to send, then how long the line stays quiet before anything else.
struct OutputChunk {
    QByteArray bytes;
    int pauseAfterMs = 0;

    bool operator==(const OutputChunk &) const = default;
};

class ReplyPolicy {
public:
    // Long enough for the program to close the noise as a frame of its own, so
    // the reply after it still arrives whole: 30 ms of silence close a frame,
    // and a busy machine may read the line late.
    static constexpr int NoisePauseMs = 150;

    explicit ReplyPolicy(ReplySettings settings,
                         quint32 seed = QRandomGenerator::global()->generate());

    QList<OutputChunk> shape(const QList<QByteArray> &replies, QStringList &log);

private:
    QByteArray noiseBytes();

    ReplySettings settings_;
    QRandomGenerator random_;
    int replyCount_ = 0;
};

} // namespace ridadu::sim
