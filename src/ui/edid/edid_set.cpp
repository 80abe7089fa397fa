/*
 * EdidSet passes the user's actions to the shared EdidTransfer and, as its EdidView, shows what
 * the transfer reports in the grid, progress bar, status panel and timeout timer. It attaches on
 * construction and detaches on destruction.
 */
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
    // Controls are made first: attaching checks the first input option.
    createControls();
    connectInsight();
    attachToTransfer();
}

EdidSet::~EdidSet()
{
    // Detaching here means the transfer no longer holds this window once it is gone.
    detachFromTransfer();
}

void EdidSet::attachToTransfer()
{
    inputOptions_[0]->setChecked(true);
    transfer_.windowOpened(this);
}

void EdidSet::detachFromTransfer()
{
    transfer_.windowClosed(this);
}

void EdidSet::startDownload()
{
    transfer_.startDownload();
}

void EdidSet::startRead()
{
    transfer_.startRead();
}

void EdidSet::chooseInput(int index)
{
    transfer_.selectInput(index);
}

void EdidSet::timeOutElapsed()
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
    return grid_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void EdidSet::setGridText(const QString &text)
{
    grid_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidSet::clearGrid()
{
    // -1 marks that no loaded file size applies to the grid any longer.
    loadedFileSize_ = -1;
    grid_->clear();
}

void EdidSet::appendToGrid(const QString &text)
{
    // Inserting at the end adds no paragraph break of its own, unlike appendPlainText.
    QTextCursor end(grid_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidSet::setProgress(double percent)
{
    progress_ = percent;
    // The bar drops the fraction: 49.9 shows as 49.
    progressBar_->setValue(int(percent));
}

void EdidSet::setStatus(const QString &text)
{
    statusPanel_->setText(text);
}

void EdidSet::startTimeOut()
{
    timeOutTimer_->start();
}

void EdidSet::stopTimeOut()
{
    timeOutTimer_->stop();
}

} // namespace ridadu
