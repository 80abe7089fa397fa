/*
 * Implements the test dialogs seam: messages and questions are appended to lists, while answers,
 * file names and filters are taken one at a time from the front of scripted lists, with a fixed
 * fallback once a list runs dry.
 */
#include "support/recording_dialogs.h"

namespace ridadu::test {

void RecordingDialogs::message(QWidget *, const QString &text, const QString &title,
                               const QString &detail)
{
    messages.push_back({text, title, detail});
    if (onMessage)
        onMessage(messages.back());
}

bool RecordingDialogs::ask(QWidget *, const QString &text, const QString &title)
{
    questions.push_back({text, title, {}});
    // The question is recorded even when no answer is scripted; an empty list answers No.
    return !askAnswers.isEmpty() && askAnswers.takeFirst();
}

QString RecordingDialogs::openFileName(QWidget *, const QString &, const QString &)
{
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString RecordingDialogs::saveFileName(QWidget *, const QString &, const QString &filter,
                                       QString *selectedFilter)
{
    // With no scripted filter, the first ";;"-separated entry of filter is reported as the chosen
    // one.
    const QString chosen = saveFilters.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                 : saveFilters.takeFirst();
    if (selectedFilter)
        *selectedFilter = chosen;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

int RecordingDialogs::execModal(QDialog *dialog)
{
    return onModal ? onModal(dialog) : QDialog::Rejected;
}

} // namespace ridadu::test
