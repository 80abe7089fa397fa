#pragma once
// Whether the switcher did what was asked. Every route frame that leaves (a
// click, All:, a handed-over command, a face, the hex box) sets, for each of
// its outputs, the input the switcher should report within the reply time; a
// route echo or a full status counts as the report. An output still on
// another input when its time is up is told once, in one line for the
// outputs of one request, and noted in the traffic log. A recall leaves the
// outputs to a preset whose routing is not known here: it is not checked, and
// it ends the checks still waiting, whose outputs it moves anyway.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <map>

namespace ridadu {

class SwitcherSession;

struct RouteMiss {
    int output = 0;
    int wanted = 0;
    int reported = 0; // 0: the switcher never reported the output

    bool operator==(const RouteMiss &) const = default;
};

// The outputs of wanted (output -> input) that reported (output -> input)
// does not show on their wanted input, in output order.
QList<RouteMiss> routeMisses(const std::map<int, int> &wanted, const std::map<int, int> &reported);
// "Output 3 stayed on input 2, output 5 did not take input 6".
QString routeMissText(const QList<RouteMiss> &misses);

class RouteCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int ReplyTimeMs = 2000;

    explicit RouteCheck(SwitcherSession &session, QObject *parent = nullptr);

    // Expects each output (key, 1..8) to report its input (value) within the
    // reply time, replacing what an earlier request expected of it. For
    // requests that reach the switcher other than as one route frame.
    void expect(const std::map<int, int> &inputOfOutput);
    bool waiting() const { return !pending_.empty(); }

signals:
    // Once per request whose time ran out, with the line that says so.
    void routeNotTaken(const QList<ridadu::RouteMiss> &misses, const QString &text);
    // Every output waited for has reported the input it was asked for.
    void allTaken();

private:
    struct Pending {
        int wanted = 0;
        qint64 deadlineMs = 0;
    };
    void onSent(const QByteArray &bytes);
    void onReported(int output, int input);
    void checkDue();
    void armTimer();

    SwitcherSession &session_;
    std::map<int, Pending> pending_; // by output
    std::array<int, 8> reported_{};  // the last input each output reported; 0: none yet
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace ridadu
