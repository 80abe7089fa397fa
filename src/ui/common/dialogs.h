#pragma once
// Every message box, file dialog and modal window goes through this seam, so
// tests can record messages and answer dialogs without a nested event loop.

#include <QString>

class QDialog;
class QWidget;

namespace ridadu {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with an OK button only; detail is extra text (may be empty).
    virtual void message(QWidget *parent, const QString &text, const QString &title,
                         const QString &detail = {}) = 0;
    // A message that does not wait for OK: it stays up until the user closes it
    // or withdrawNote(tag) takes it down, as when what it reports is over. A
    // newer note with the same tag replaces it. Unless overridden, shown as
    // message() shows it.
    virtual void note(QWidget *parent, const QString & /*tag*/, const QString &text,
                      const QString &title)
    {
        message(parent, text, title);
    }
    virtual void withdrawNote(const QString & /*tag*/) {}
    // A question with Yes and No; true for Yes. Unless overridden, the answer is
    // No, which leaves things as they are.
    virtual bool ask(QWidget *, const QString &, const QString &) { return false; }
    // Empty result when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption,
                                 const QString &filter) = 0;
    // selectedFilter, when given, receives the filter entry the user chose.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 QString *selectedFilter = nullptr) = 0;
    // Shows the window modally and returns its result once it is closed.
    virtual int execModal(QDialog *dialog) = 0;
};

// The installed implementation: the Qt one unless a test installed another.
Dialogs &dialogs();
// Installs d (not owned); nullptr restores the Qt implementation.
void setDialogs(Dialogs *d);

} // namespace ridadu
