#pragma once
// Messages raised by timers or the line, never by the user's own action, shown
// one at a time: a second one waits until the first box is closed, so boxes
// never stack and a handler is never entered again from a nested loop.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>

namespace ridadu {

class NoticeQueue {
public:
    // Shows the message now, or after the ones already up or waiting. A parent
    // that is gone by then is replaced by fallbackParent.
    void post(QWidget *parent, const QString &text, const QString &title,
              const QString &detail = {});
    void setFallbackParent(QWidget *parent) { fallbackParent_ = parent; }

private:
    struct Notice {
        QPointer<QWidget> parent;
        QString text, title, detail;
    };
    std::deque<Notice> pending_;
    QPointer<QWidget> fallbackParent_;
    bool showing_ = false;
};

} // namespace ridadu
