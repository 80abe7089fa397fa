#pragma once
// Wires one simulator run together: a pseudo-terminal or a TCP port in, switcher model, reply
// options, paced writer out, and the log on stderr.

#include "sim/device_link.h"
#include "sim/line_endpoint.h"
#include "sim/paced_writer.h"
#include "sim/reply_policy.h"
#include "sim/switcher_model.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

namespace ridadu::sim {

struct SimOptions {
    int baud = 9600; // 0: unpaced
    bool edidReadFails = false;
    bool quiet = false;
    qint64 closeAfter = 0; // 0: never
    QString linkPath;
    std::optional<quint16> tcpPort; // serve on 127.0.0.1:port instead of a pseudo-terminal
    ReplySettings replies;
    int chatterMs = 0;          // > 0: a routing report every chatterMs, asked or not
    std::uint8_t stuckOutputs = 0; // bit k: output k + 1 ignores routes
    bool frontPanel = false;       // routing changes typed on standard input
    int corruptEdidOffset = -1; // -1: stores keep what is written
    QList<std::pair<int, QByteArray>> storedEdids; // input (0-7), image
};

class SimSession : public QObject {
    Q_OBJECT
public:
    // Quiet time after which an unfinished frame or line is given up.
    static constexpr int ExpireMs = 200;

    explicit SimSession(const SimOptions &options, QObject *parent = nullptr);

    // Opens the pseudo-terminal and creates the link; on failure sets error.
    bool start(QString *error);
    QString devicePath() const { return endpoint_->devicePath(); }

signals:
    // The run is over by itself (--close-after) and the program should exit.
    void finished(int exitCode);

private:
    void onReceived(const QByteArray &bytes);
    void sendReplies(const QList<QByteArray> &replies);
    void log(const QString &line);
    void logModel();
    void frontPanelLine(const QByteArray &line);

    SimOptions options_;
    std::unique_ptr<LineEndpoint> endpoint_;
    SwitcherModel model_;
    ReplyPolicy policy_;
    PacedWriter writer_;
    DeviceLink link_;
    QTimer expireTimer_;
    QTimer chatterTimer_;
    qint64 receivedTotal_ = 0;
};

} // namespace ridadu::sim
