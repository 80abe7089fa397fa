/*
 * Shows every message, question and file dialog with Qt widgets behind the Dialogs interface, and
 * picks which implementation callers get. dialogs() returns the one setDialogs installed, else a
 * static Qt one. Notes are non-modal boxes kept by tag, so a new note or withdrawNote can close
 * the one already up.
 */
#include "ui/common/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QPointer>

namespace ridadu {

namespace {
class QtDialogs final : public Dialogs {
public:
    void message(QWidget *parent, const QString &text, const QString &title,
                 const QString &detail) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        // Messages quote names, file names and the switcher's text: never markup.
        box.setTextFormat(Qt::PlainText);
        if (!detail.isEmpty())
            box.setInformativeText(detail);
        box.exec();
    }
    void note(QWidget *parent, const QString &tag, const QString &text,
              const QString &title) override
    {
        // Closing any note with this tag first keeps at most one box per tag on screen.
        withdrawNote(tag);
        auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box->setTextFormat(Qt::PlainText);
        // The box deletes itself when closed; the QPointer in notes_ then turns null.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        notes_[tag] = box;
        box->show();
    }
    void withdrawNote(const QString &tag) override
    {
        // take removes the entry; a box the user already closed comes back null and is skipped.
        if (const QPointer<QMessageBox> box = notes_.take(tag))
            box->close();
    }
    bool ask(QWidget *parent, const QString &text, const QString &title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        // With No as default, Enter alone never confirms.
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, {}, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         QString *selectedFilter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, {}, filter, selectedFilter);
    }
    int execModal(QDialog *dialog) override { return dialog->exec(); }

private:
    QHash<QString, QPointer<QMessageBox>> notes_;
};

// Used whenever no test implementation is installed.
QtDialogs qtDialogs;
Dialogs *installed = nullptr;
} // namespace

Dialogs &dialogs()
{
    return installed ? *installed : qtDialogs;
}

void setDialogs(Dialogs *d)
{
    installed = d;
}

} // namespace ridadu
