#include "ui/edid/edid_window.h"

#include "core/texts_edid.h"
#include "session/edid_transfer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTimer>

namespace ridadu {

EdidWindow::EdidWindow(EdidTransfer &transfer, QWidget *parent)
    : KeepOpenDialog(parent), transfer_(transfer)
{
    createControls();
    connectInsight();
    attachToTransfer();
    // Right after Open EDID the focus is on its button, not in the grid:
    // Undo and Redo reach the grid from anywhere in the window.
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, grid_,
            &QPlainTextEdit::undo);
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, grid_,
            &QPlainTextEdit::redo);
}

EdidWindow::~EdidWindow()
{
    detachFromTransfer();
}

void EdidWindow::attachToTransfer()
{
    inputOptions_[0]->setChecked(true);
    transfer_.windowOpened(this);
    // Told after the status is shown: a verify's read-back matched the grid as it is now.
    connect(&transfer_, &EdidTransfer::ended, this, [this](const EdidTransferEnd &end) {
        if (transfer_.view() == this)
            statusAboutGrid_ = end.outcome == EdidOutcome::Verified;
    });
}

void EdidWindow::detachFromTransfer()
{
    transfer_.windowClosed(this);
}

void EdidWindow::startDownload()
{
    transfer_.startDownload();
}

void EdidWindow::startRead()
{
    transfer_.startRead();
}

void EdidWindow::chooseInput(int index)
{
    transfer_.selectInput(index);
}

void EdidWindow::timeOutElapsed()
{
    transfer_.timeOut();
}

QString EdidWindow::statusText() const
{
    return statusPanel_->text();
}

QString EdidWindow::gridText() const
{
    // The text box keeps line breaks as "\n"; the units count CR LF as two characters.
    return grid_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void EdidWindow::setGridText(const QString &text)
{
    grid_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidWindow::clearGrid()
{
    loadedFileSize_ = -1;
    replaceGrid({}, false);
}

void EdidWindow::replaceGrid(const QString &crLfText, bool joinPrevious)
{
    // Through the document's undo stack (clear and setPlainText would empty
    // it), so Ctrl+Z brings back a grid a wrong file or a read replaced.
    QTextCursor all(grid_->document());
    if (joinPrevious)
        all.joinPreviousEditBlock();
    else
        all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(QString(crLfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    all.endEditBlock();
}

void EdidWindow::appendToGrid(const QString &text)
{
    QTextCursor end(grid_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void EdidWindow::setProgress(double percent)
{
    progress_ = percent;
    progressBar_->setValue(int(percent));
}

void EdidWindow::setStatus(const QString &text)
{
    statusPanel_->setText(text);
    statusAboutGrid_ = false; // a transfer's own status; ended() says when it is about the grid
}

void EdidWindow::setGridStatus(const QString &text)
{
    setStatus(text);
    statusAboutGrid_ = true;
}

void EdidWindow::startTimeOut()
{
    timeOutTimer_->start();
}

void EdidWindow::stopTimeOut()
{
    timeOutTimer_->stop();
}

} // namespace ridadu
