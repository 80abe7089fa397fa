/*
 * Shows queued messages one after another from the first post call, so later posts only wait in
 * the queue.
 */
#include "ui/common/notice_queue.h"

#include "ui/common/dialogs.h"

namespace ridadu {

void NoticeQueue::post(QWidget *parent, const QString &text, const QString &title,
                       const QString &detail)
{
    pending_.push_back({parent, text, title, detail});
    // A post made while a box is up, even from inside its nested loop, only queues; the running
    // loop shows it next.
    if (showing_)
        return;
    showing_ = true;
    while (!pending_.empty()) {
        const Notice notice = pending_.front();
        pending_.pop_front();
        // A parent deleted while waiting reads as null, and the fallback is used instead.
        QWidget *shownOn = notice.parent ? notice.parent.data() : fallbackParent_.data();
        dialogs().message(shownOn, notice.text, notice.title, notice.detail);
    }
    showing_ = false;
}

} // namespace ridadu
