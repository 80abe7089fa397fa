#include "ui/common/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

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
    bool ask(QWidget *parent, const QString &text, const QString &title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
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
};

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
