/*
 * Turns typed front-panel lines into routing requests. FrontPanelInput watches a descriptor with a
 * QSocketNotifier, gathers bytes until a newline and emits each whole line. parseFrontPanelLine
 * turns that text into a 0-based input and an output bitmask, or an error message that ends with
 * the usage text. outputMask does the output half and is also used for --stuck-outputs.
 */
#include "sim/front_panel.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace ridadu::sim {

namespace {
constexpr int Ports = 8;

// Gives a value only when the whole text is an integer from 1 to Ports, so "0", "9" and "x" all
// give nullopt.
std::optional<int> portNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= Ports ? std::optional<int>(n) : std::nullopt;
}
} // namespace

// Duplicates are harmless because bits are ORed, and an empty list gives mask 0. Example: {"3", "
// 5"} sets bits 2 and 4, which gives 0x14. On failure the word is returned untrimmed.
std::variant<std::uint8_t, QString> outputMask(const QStringList &words)
{
    std::uint8_t mask = 0;
    for (const QString &word : words) {
        const auto output = portNumber(word.trimmed());
        if (!output)
            return word;
        mask |= std::uint8_t(1u << (*output - 1));
    }
    return mask;
}

std::variant<FrontPanelRoute, QString> parseFrontPanelLine(QByteArrayView line)
{
    const QString usage = QStringLiteral("type 'route IN OUT...' (OUT: 1-8, a comma list or all)");
    // Commas become spaces, so "route 2 1,3" and "route 2 1 3" split into the same words.
    QStringList words =
        QString::fromUtf8(line).simplified().replace(u',', u' ').split(u' ', Qt::SkipEmptyParts);
    // Three words are needed at least: the keyword, the input and one output or "all".
    if (words.size() < 3 || words.takeFirst() != u"route")
        return usage;
    const auto input = portNumber(words.takeFirst());
    if (!input)
        return QStringLiteral("the input must be 1-8; ") + usage;
    // "all" may stand among numbers: they add nothing, but must be outputs.
    const bool all = words.removeAll(QStringLiteral("all")) > 0;
    const auto outputs = outputMask(words);
    if (const auto *bad = std::get_if<QString>(&outputs))
        return QStringLiteral("'%1' is no output 1-8; ").arg(*bad) + usage;
    // The input moves to 0-based. Example: "route 2 1,3" gives input 1 and outputs 0x05. "route 2
    // all" leaves no words, so the mask is 0, but all forces 0xFF.
    FrontPanelRoute route{*input - 1, all ? std::uint8_t(0xFF) : std::get<std::uint8_t>(outputs)};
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
    // There is one read per notifier activation, and any rest triggers the notifier again.
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) { // the end of the input, or none to read: nothing more will come
        notifier_->setEnabled(false);
        return;
    }
    pending_.append(buffer, n);
    // Each complete line is emitted without its newline. A CR before it stays, and
    // parseFrontPanelLine's simplified() drops it.
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        emit lineTyped(line);
    }
    // A run of over 4096 bytes with no newline is thrown away.
    if (pending_.size() > 4096)
        pending_.clear(); // no line is that long
}

} // namespace ridadu::sim
