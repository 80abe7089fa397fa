#pragma once
// A dialogs seam for tests: records every message instead of showing it,
// answers file dialogs from a script, and runs modal windows through a callback.

#include "ui/common/dialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

namespace ridadu::test {

struct RecordedMessage {
    QString text;
    QString title;
    QString detail;
};

class RecordingDialogs : public Dialogs {
public:
    RecordingDialogs() { setDialogs(this); }
    ~RecordingDialogs() override { setDialogs(nullptr); }

    void message(QWidget *, const QString &text, const QString &title,
                 const QString &detail) override;
    bool ask(QWidget *, const QString &text, const QString &title) override;
    QString openFileName(QWidget *, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &, const QString &filter,
                         QString *selectedFilter) override;
    int execModal(QDialog *dialog) override;
    // A note is recorded as a message; withdrawing it is recorded here.
    void withdrawNote(const QString &tag) override { withdrawnNotes << tag; }

    std::vector<RecordedMessage> messages;
    std::vector<RecordedMessage> questions;
    QList<bool> askAnswers;  // taken from the front; empty = No
    QStringList openAnswers; // taken from the front; empty = cancel
    QStringList saveAnswers;
    // The filter entry chosen with each save answer, from the front; none: the first entry.
    QStringList saveFilters;
    QStringList withdrawnNotes;
    // Runs while a message is "shown", like the nested loop of a real box.
    std::function<void(const RecordedMessage &)> onMessage;
    // Called with the window instead of a modal loop; returns its result.
    std::function<int(QDialog *)> onModal;
};

} // namespace ridadu::test
