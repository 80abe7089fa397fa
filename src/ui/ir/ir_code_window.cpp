/*
 * Drives the IR code editor. The constructor builds the boxes and paints them all white. Read
 * clears every box and sends the read line. Write collects every box's text, lets ir::checkCodes
 * choose box colours and a status, and sends the custom code only when the check allows it.
 * colours_ mirrors each box's painted colour, and a box that gains focus is repainted white.
 */
#include "ui/ir/ir_code_window.h"

#include "core/texts.h"
#include "session/device_port.h"
#include "ui/common/dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace ridadu {

namespace {
QColor screenColour(ir::BoxColour colour)
{
    // A value outside the three named cases also ends up white.
    switch (colour) {
    case ir::BoxColour::Orange:
        return QColor(255, 128, 0);
    case ir::BoxColour::Green:
        return QColor(0, 255, 0);
    case ir::BoxColour::White:
        break;
    }
    return QColor(255, 255, 255);
}
} // namespace

IrCodeWindow::IrCodeWindow(DevicePort &port, QWidget *parent) : KeepOpenDialog(parent), port_(port)
{
    setObjectName(QStringLiteral("IrSet"));
    setWindowTitle(texts::IrSetCaption);
    buildControls();
    // Every box starts white, so colours_ and the painted palettes agree before the first check.
    for (int i = 0; i < ir::CodeBoxes; ++i)
        setBoxColour(i, ir::BoxColour::White);
}

QString IrCodeWindow::statusText() const
{
    return checkStatus_->text();
}

void IrCodeWindow::setBoxColour(int index, ir::BoxColour colour)
{
    // colours_ records what each box shows, so writeCodes can pass the current colours to the
    // check and repaint only the boxes that change.
    colours_[std::size_t(index)] = colour;
    QLineEdit *box = codeBoxes_[std::size_t(index)];
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, screenColour(colour));
    pal.setColor(QPalette::Text, Qt::black); // every box colour is a light one
    box->setPalette(pal);
}

bool IrCodeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const QVariant index = watched->property("index");
        // Only a box named "codetxt" that carries an index property counts; any other watched
        // object passes through untouched.
        if (watched->objectName() == QLatin1String("codetxt") && index.isValid())
            setBoxColour(index.toInt(), ir::BoxColour::White);
    }
    // The base result is returned, so the focus event still reaches the box.
    return QDialog::eventFilter(watched, event);
}

void IrCodeWindow::send(const QByteArray &line)
{
    if (!port_.sendText(line))
        dialogs().message(this, texts::OpenPortFail, texts::TitleError);
}

void IrCodeWindow::readCodes()
{
    for (int i = 0; i < ir::CodeBoxes; ++i) {
        codeBoxes_[std::size_t(i)]->clear();
        setBoxColour(i, ir::BoxColour::White);
    }
    send(ir::readCodeLine());
}

void IrCodeWindow::writeCodes()
{
    ir::CodeTexts codes;
    for (int i = 0; i < ir::CodeBoxes; ++i)
        codes[std::size_t(i)] = codeBoxes_[std::size_t(i)]->text();
    // Boxes are not whitened first: a colour stays until its box gets the focus.
    const ir::WriteCheck check = ir::checkCodes(codes, colours_);
    for (int i = 0; i < ir::CodeBoxes; ++i)
        if (check.colours[std::size_t(i)] != colours_[std::size_t(i)])
            setBoxColour(i, check.colours[std::size_t(i)]);
    // Any other status leaves the status panel's previous text in place.
    if (check.status == ir::CheckStatus::FormatError)
        checkStatus_->setText(texts::FormatError);
    else if (check.status == ir::CheckStatus::SameCode)
        checkStatus_->setText(texts::SameCode);
    // Only check.send decides whether anything goes out, and the sent text is codes[0], the custom
    // code box.
    if (check.send)
        send(ir::writeCodeLine(codes[0]));
}

} // namespace ridadu
