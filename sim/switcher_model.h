#pragma once
// The switcher's side of the protocol, free of I/O: received bytes go in, reply
// frames and log lines come out. Holds the routing, presets, EDID stores and
// chip registers. Checksum errors are logged but acted on, like the device does.

#include "sim/stream_parser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ridadu::sim {

class SwitcherModel {
public:
    static constexpr int Ports = 8;
    static constexpr int EdidChunk = 16;
    // Input (0-7) feeding each output.
    using Routing = std::array<std::uint8_t, Ports>;

    explicit SwitcherModel(bool edidReadFails = false);

    // Takes bytes as they arrive; returns the reply frames they call for, in order.
    QList<QByteArray> receive(QByteArrayView bytes);
    // The line went quiet: gives up on an unfinished frame or line and resyncs.
    QList<QByteArray> expire();
    // Log lines written since the last call.
    QStringList takeLog() { return std::exchange(log_, {}); }

    const Routing &routing() const { return routing_; }

    // Outputs (bit k: output k + 1) that keep their input whatever is asked,
    // as behind a failing output card; a route's echo leaves them out.
    void setStuckOutputs(std::uint8_t outputs) { stuck_ = outputs; }
    // A change made at the front panel or with the IR remote: the routing
    // moves and nothing is sent. input 0-7.
    void routeFromFrontPanel(int input, std::uint8_t outputs);

    // Replaces input's (0-7) EDID store, zero-filled to 256 bytes.
    void setStoredEdid(int input, const QByteArray &image);
    // Every EDID write stores the byte at offset with its lowest bit flipped,
    // as a faulty store would, so a read-back differs from what was sent.
    void corruptEdidByteOnWrite(int offset) { corruptEdidOffset_ = offset; }

private:
    struct Outcome {
        Outcome(QString w, std::optional<QByteArray> r = std::nullopt)
            : what(std::move(w)), reply(std::move(r))
        {
        }
        QString what;
        std::optional<QByteArray> reply;
    };

    QList<QByteArray> handle(const QList<StreamItem> &items);
    std::optional<QByteArray> handleFrame(const QByteArray &frame);
    void handleText(const StreamItem &item);
    Outcome act(std::uint8_t code, QByteArrayView p);
    Outcome edidRead(QByteArrayView p);
    Outcome edidWrite(QByteArrayView p);
    QByteArray fullStatus() const;
    // Takes each output's input from routing, except the stuck outputs'.
    void applyRouting(const Routing &routing);
    // A route of input to outputs; returns the outputs that took it.
    std::uint8_t route(std::uint8_t input, std::uint8_t outputs);

    bool edidReadFails_;
    bool edidMode_ = false;
    StreamParser parser_;
    Routing routing_;
    std::array<Routing, Ports> presets_;
    std::array<QByteArray, Ports> edid_;
    std::map<std::uint32_t, std::uint8_t> registers_; // key: chip, device address, register
    QStringList log_;
    int corruptEdidOffset_ = -1;
    std::uint8_t stuck_ = 0;
};

} // namespace ridadu::sim
