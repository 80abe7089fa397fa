#include "ui/edid/edid_set.h"

#include "session/edid_transfer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextCursor>
#include <QTimer>

namespace ridadu {

EdidSet::EdidSet(EdidTransfer &transfer, QWidget *parent)
    : KeepOpenDialog(parent), transfer_(transfer)
{
    createControls();
    Form_Load();
}

EdidSet::~EdidSet()
{
    Form_Unload();
}

void EdidSet::Form_Load()
{
    Option1[0]->setChecked(true);
    transfer_.windowOpened(this);
}

void EdidSet::Form_Unload()
{
    transfer_.windowClosed(this);
}

void EdidSet::DownloadBtn_Click()
{
    transfer_.startDownload();
}

void EdidSet::ReadEDIDBtn_Click()
{
    transfer_.startRead();
}

void EdidSet::Option1_Click(int index)
{
    transfer_.selectInput(index);
}

void EdidSet::Timer1_Timer()
{
    transfer_.timeOut();
}

QString EdidSet::statusText() const
{
    return statusPanel_->text();
}

QString EdidSet::gridText() const
{
    // The text box keeps line breaks as "\n"; the units count CR LF as two characters.
    return Text1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void EdidSet::setGridText(const QString &text)
{
    Text1->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidSet::clearGrid()
{
    Text1->clear();
}

void EdidSet::appendToGrid(const QString &text)
{
    QTextCursor end(Text1->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidSet::setProgress(double percent)
{
    progress_ = percent;
    ProgressBar1->setValue(int(percent));
}

void EdidSet::setStatus(const QString &text)
{
    statusPanel_->setText(text);
}

void EdidSet::startTimeOut()
{
    Timer1->start();
}

void EdidSet::stopTimeOut()
{
    Timer1->stop();
}

} // namespace ridadu
