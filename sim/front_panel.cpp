#include "sim/front_panel.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace ridadu::sim {

namespace {
constexpr int Ports = 8;

std::optional<int> portNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= Ports ? std::optional<int>(n) : std::nullopt;
}
} // namespace

std::variant<FrontPanelRoute, QString> parseFrontPanelLine(QByteArrayView line)
{
    const QString usage = QStringLiteral("type 'route IN OUT...' (OUT: 1-8, a comma list or all)");
    QStringList words =
        QString::fromUtf8(line).simplified().replace(u',', u' ').split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 3 || words.takeFirst() != u"route")
        return usage;
    const auto input = portNumber(words.takeFirst());
    if (!input)
        return QStringLiteral("the input must be 1-8; ") + usage;
    FrontPanelRoute route{*input - 1, 0};
    for (const QString &word : words) {
        if (word == u"all") {
            route.outputs = 0xFF;
            continue;
        }
        const auto output = portNumber(word);
        if (!output)
            return QStringLiteral("'%1' is no output 1-8; ").arg(word) + usage;
        route.outputs |= std::uint8_t(1u << (*output - 1));
    }
    return route;
}

FrontPanelInput::FrontPanelInput(int fd, QObject *parent)
    : QObject(parent), fd_(fd), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &FrontPanelInput::readAvailable);
}

void FrontPanelInput::readAvailable()
{
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) { // the end of the input, or none to read: nothing more will come
        notifier_->setEnabled(false);
        return;
    }
    pending_.append(buffer, n);
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        emit lineTyped(line);
    }
    if (pending_.size() > 4096)
        pending_.clear(); // no line is that long
}

} // namespace ridadu::sim
