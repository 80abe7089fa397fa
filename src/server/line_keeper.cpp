/*
 * Drives a SwitcherSession's cycle of opening and checking from its signals. tryOpen opens the
 * port by COM number or by path or address, then asks the switcher for an answer. Failures and a
 * silent switcher go through retryLater, which tells one line and arms a single-shot timer whose
 * delay doubles up to a cap. A successful connect resets the delay and the heard flag, and any
 * received frame sets that flag.
 */
#include "server/line_keeper.h"

#include "core/tcp_address.h"
#include "session/switcher_session.h"

#include <QRegularExpression>

namespace ridadu {

LineKeeper::LineKeeper(SwitcherSession &session, QString port,
                       std::function<void(const QString &)> tell, QObject *parent)
    : QObject(parent), session_(session), port_(std::move(port)), tell_(std::move(tell))
{
    // Case-insensitive, so "com3" gives comNumber_ 3; "COM0" matches but leaves 0, so it is opened
    // as a device path.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = com.match(port_); m.hasMatch())
        comNumber_ = m.captured(1).toInt();
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &LineKeeper::tryOpen);
    connect(&session_, &SwitcherSession::connectionLost, this, [this](const QString &reason) {
        // Only a network port is retried here; a local device is left to the session's
        // auto-reconnect, switched on in start().
        if (looksLikeTcpAddress(port_))
            retryLater(QStringLiteral("connection lost: %1").arg(reason));
        else
            tell_(QStringLiteral("%1: connection lost: %2; waiting for it to come back")
                      .arg(portText(), reason));
    });
    connect(&session_, &SwitcherSession::connected, this, [this] {
        nextRetryMs_ = FirstRetryMs;
        heardSinceOpen_ = false;
        tell_(QStringLiteral("%1: open").arg(portText()));
    });
    connect(&session_, &SwitcherSession::frameReceived, this, [this] { heardSinceOpen_ = true; });
    connect(&session_, &SwitcherSession::noAnswer, this, &LineKeeper::checkAgainLater);
}

void LineKeeper::start()
{
    session_.setAutoReconnect(true);
    tryOpen();
}

QString LineKeeper::portText() const
{
    const QString path = session_.devicePath();
    return comNumber_ > 0 && !path.isEmpty() ? QStringLiteral("%1 (%2)").arg(port_, path) : port_;
}

void LineKeeper::tryOpen()
{
    // When the timer fires after checkAgainLater and the port is still open, the switcher is only
    // asked again; the port is not reopened.
    if (session_.isOpen()) { // open, but not answered yet
        session_.checkConnection(false);
        return;
    }
    const OpenResult opened =
        comNumber_ > 0 ? session_.open(comNumber_) : session_.openDevice(port_);
    if (!opened.ok) {
        retryLater(QStringLiteral("cannot open: %1").arg(opened.reason));
        return;
    }
    // Its answer brings the routing.
    session_.checkConnection(false);
}

// Only a switcher never heard since the port opened: a watchdog that runs out
// later belongs to a command, whose sender is told.
void LineKeeper::checkAgainLater()
{
    if (!session_.isOpen() || heardSinceOpen_)
        return;
    retryLater(QStringLiteral("the switcher does not answer"));
}

void LineKeeper::retryLater(const QString &why)
{
    tell_(QStringLiteral("%1: %2; trying again in %3 s")
              .arg(portText(), why)
              .arg(nextRetryMs_ / 1000));
    retry_.start(nextRetryMs_);
    // Delays run 1, 2, 4, 8, 16 and then 30 s each time, because 32000 is capped to 30000.
    nextRetryMs_ = std::min(nextRetryMs_ * 2, LongestRetryMs);
}

} // namespace ridadu
