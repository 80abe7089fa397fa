#pragma once
// Changes made at the switcher itself, typed on the simulator's standard
// input one per line: "route IN OUT..." (outputs as numbers, a comma list or
// "all") moves the routing as the front panel or the IR remote would, and
// nothing is sent on the line.

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

class QSocketNotifier;

namespace ridadu::sim {

struct FrontPanelRoute {
    int input = 0; // 0-7
    std::uint8_t outputs = 0;
};

// Outputs 1-8 as a mask, bit k for output k + 1; else the first word that is
// no output 1-8.
std::variant<std::uint8_t, QString> outputMask(const QStringList &words);

// The route a line asks for, or why it is not one.
std::variant<FrontPanelRoute, QString> parseFrontPanelLine(QByteArrayView line);

// Reads lines from a file descriptor (standard input) as they come; stops at
// the end of the input.
class FrontPanelInput : public QObject {
    Q_OBJECT
public:
    explicit FrontPanelInput(int fd, QObject *parent = nullptr);

signals:
    void lineTyped(const QByteArray &line);

private:
    void readAvailable();

    int fd_;
    QSocketNotifier *notifier_;
    QByteArray pending_;
};

} // namespace ridadu::sim
