/*
 * Ties the simulator together. Bytes from the endpoint go into the model. The replies the model
 * returns pass through ReplyPolicy, which decides what is sent and logs it, and then into
 * PacedWriter, which pushes them out through the endpoint's send. The expire timer, the chatter
 * timer and the front panel feed the same model and writer. The object must be constructed before
 * start() opens the endpoint, and finished(0) asks main to end the event loop.
 */
#include "sim/sim_session.h"

#include "core/frame_format.h"
#include "sim/front_panel.h"
#include "sim/pty_endpoint.h"
#include "sim/tcp_endpoint.h"

#include <cstdio>
#include <unistd.h>

namespace ridadu::sim {

// A set tcpPort chooses the TCP endpoint, and otherwise a pseudo-terminal is used.
SimSession::SimSession(const SimOptions &options, QObject *parent)
    : QObject(parent), options_(options),
      endpoint_(options.tcpPort ? std::unique_ptr<LineEndpoint>(new TcpEndpoint(*options.tcpPort))
                                : std::make_unique<PtyEndpoint>()),
      model_(options.edidReadFails), policy_(options.replies),
      writer_([this](QByteArrayView bytes) { return endpoint_->send(bytes); }, options.baud)
{
    model_.corruptEdidByteOnWrite(options.corruptEdidOffset);
    model_.setStuckOutputs(options.stuckOutputs);
    for (const auto &[input, image] : options.storedEdids)
        model_.setStoredEdid(input, image);
    expireTimer_.setSingleShot(true);
    expireTimer_.setInterval(ExpireMs);
    // Restarted by every onReceived, so it fires ExpireMs after the last received bytes. Any
    // replies expire() returns go out like other replies.
    connect(&expireTimer_, &QTimer::timeout, this, [this] {
        const auto replies = model_.expire();
        logModel();
        sendReplies(replies);
    });
    connect(endpoint_.get(), &LineEndpoint::received, this, &SimSession::onReceived);
    connect(endpoint_.get(), &LineEndpoint::note, this, &SimSession::log);
    // The rest of a paced reply must not greet the next client.
    connect(endpoint_.get(), &LineEndpoint::clientLeft, this, [this] { writer_.clear(); });
}

bool SimSession::start(QString *error)
{
    if (!endpoint_->open(error))
        return false;
    // If the link cannot be made, start fails even though the endpoint is already open, and main
    // then exits with 1.
    if (!options_.linkPath.isEmpty() && !link_.create(options_.linkPath, devicePath(), error))
        return false;
    const QString pacing = options_.baud > 0 ? QStringLiteral("paced at %1 baud").arg(options_.baud)
                                             : QStringLiteral("unpaced");
    if (options_.chatterMs > 0) {
        // Output 2 shows input 3, again and again: a peer whose frames answer
        // nothing that was asked.
        connect(&chatterTimer_, &QTimer::timeout, this, [this] {
            // Chatter goes straight to the writer, past ReplyPolicy. It is neither logged nor
            // counted for --drop-ack, and it is sent even with --silent.
            writer_.enqueue({buildFrame(code::Route, {0x02, 0x03})});
        });
        chatterTimer_.start(options_.chatterMs);
    }
    if (options_.frontPanel) {
        // Parented to the session, so it lives as long as the session does.
        auto *panel = new FrontPanelInput(STDIN_FILENO, this);
        connect(panel, &FrontPanelInput::lineTyped, this, &SimSession::frontPanelLine);
    }
    log(QStringLiteral("-- switcher on %1%2, %3")
            .arg(devicePath(),
                 options_.linkPath.isEmpty() ? QString()
                                             : QStringLiteral(" (link %1)").arg(options_.linkPath),
                 pacing));
    return true;
}

void SimSession::onReceived(const QByteArray &bytes)
{
    QByteArrayView taken(bytes);
    // Example: closeAfter 10, receivedTotal_ 8, and 5 new bytes. closing is true and taken shrinks
    // to 2, so the model sees exactly the first 10 bytes.
    const bool closing =
        options_.closeAfter > 0 && receivedTotal_ + taken.size() >= options_.closeAfter;
    if (closing)
        taken.truncate(options_.closeAfter - receivedTotal_);
    receivedTotal_ += taken.size();

    const auto replies = model_.receive(taken);
    logModel();
    if (closing) {
        // As if the adapter were pulled: nothing more goes out.
        log(QStringLiteral("-- received %1 bytes: closing the device (--close-after)")
                .arg(receivedTotal_));
        // Pending output is dropped before the endpoint closes, so no paced rest is written. The
        // replies to the final bytes are never shaped or sent.
        writer_.clear();
        endpoint_->close();
        link_.remove();
        emit finished(0);
        return;
    }
    sendReplies(replies);
    expireTimer_.start();
}

void SimSession::sendReplies(const QList<QByteArray> &replies)
{
    QStringList lines;
    const auto chunks = policy_.shape(replies, lines);
    for (const QString &line : lines)
        log(line);
    for (const OutputChunk &chunk : chunks)
        writer_.enqueue(chunk);
}

void SimSession::frontPanelLine(const QByteArray &line)
{
    // Empty or blank lines are skipped without a log line.
    if (line.trimmed().isEmpty())
        return;
    const auto parsed = parseFrontPanelLine(line);
    if (const auto *why = std::get_if<QString>(&parsed)) {
        log(QStringLiteral("!! front panel: %1").arg(*why));
        return;
    }
    const auto &route = std::get<FrontPanelRoute>(parsed);
    // Only the model changes. Nothing is queued for the line, and the model's own log shows the
    // move.
    model_.routeFromFrontPanel(route.input, route.outputs);
    logModel();
}

void SimSession::logModel()
{
    for (const QString &line : model_.takeLog())
        log(line);
}

void SimSession::log(const QString &line)
{
    // --quiet silences model lines, reply lines and endpoint notes alike.
    if (options_.quiet)
        return;
    std::fputs(qPrintable(line + u'\n'), stderr);
    std::fflush(stderr);
}

} // namespace ridadu::sim
