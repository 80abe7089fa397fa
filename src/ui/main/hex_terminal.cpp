/*
 * Builds the Message frame: a reply box, a send box and the Clear and Send buttons, all placed in
 * twips. The owner feeds showReceivedFrame and showSentFrame with frames, which are shown as hex
 * text. Typed text goes out through the send function given to the constructor, and a false result
 * from it is shown as a port error. Nothing here touches the port directly.
 */
#include "ui/main/hex_terminal.h"

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/hex_key_filter.h"
#include "ui/common/safe_text_edit.h"
#include "ui/common/twips.h"
#include "ui/main/received_text_box.h"

#include <QLabel>
#include <QPushButton>

namespace ridadu {

namespace {
// Both boxes are yellow on dark blue with a vertical scroll bar that is always shown, and Tab
// moves focus instead of typing a tab; only the font family differs.
void styleHexBox(QPlainTextEdit *box, const QString &family)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QColor(0x00, 0x00, 0xC0));
    pal.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0x00));
    box->setPalette(pal);
    QFont font(family);
    // The SansSerif hint lets Qt fall back to a sans font when the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
}

QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}
} // namespace

HexTerminal::HexTerminal(SendBytes send, QWidget *parent)
    : QGroupBox(texts::MessageFrame, parent), send_(std::move(send))
{
    setObjectName(QStringLiteral("Frame1"));
    setGeometry(twipsRect(120, 120, 5415, 6975));

    receiveBox_ = new ReceivedTextBox(this);
    receiveBox_->setObjectName(QStringLiteral("Text1"));
    receiveBox_->setGeometry(twipsRect(120, 1080, 5055, 3855));
    styleHexBox(receiveBox_, QStringLiteral("Sans Serif"));
    auto *receiveCaption = captionFor(texts::ReceiveHex, receiveBox_, this);
    receiveCaption->setObjectName(QStringLiteral("Label8"));
    receiveCaption->move(px(120), px(840));

    auto *clearButton = new QPushButton(texts::Clear, this);
    clearButton->setObjectName(QStringLiteral("Command2"));
    clearButton->setGeometry(twipsRect(3000, 5040, 975, 375));

    sendBox_ = new SafeTextEdit(this);
    sendBox_->setObjectName(QStringLiteral("Text2"));
    sendBox_->setGeometry(twipsRect(120, 6000, 3855, 735));
    styleHexBox(sendBox_, QStringLiteral("Arial"));
    HexKeyFilter::install(sendBox_);
    auto *sendCaption = captionFor(texts::SendHex, sendBox_, this);
    sendCaption->setObjectName(QStringLiteral("Label9"));
    sendCaption->move(px(120), px(5640));

    auto *sendButton = new QPushButton(texts::Send, this);
    sendButton->setObjectName(QStringLiteral("Command3"));
    sendButton->setGeometry(twipsRect(4080, 6360, 975, 375));

    connect(clearButton, &QPushButton::clicked, this, &HexTerminal::clearReceived);
    connect(sendButton, &QPushButton::clicked, this, &HexTerminal::sendTypedBytes);
}

void HexTerminal::showReceivedFrame(const QByteArray &frame)
{
    receiveBox_->appendFrameText(hexText(frame));
}

void HexTerminal::showSentFrame(const QByteArray &frame)
{
    sendBox_->setPlainText(echoText(frame));
    // Selecting the whole echo means that typing a new command replaces it rather than adding to
    // it.
    QTextCursor cursor = sendBox_->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    sendBox_->setTextCursor(cursor);
}

QWidget *HexTerminal::receiveBox() const
{
    return receiveBox_;
}

void HexTerminal::clearReceived()
{
    receiveBox_->clear();
}

void HexTerminal::sendTypedBytes()
{
    const QString text = sendBox_->toPlainText();
    // An empty box gets a warning instead of an empty send.
    if (text.isEmpty()) {
        dialogs().message(window(), texts::NoCommand, texts::TitleWarningUpper);
        return;
    }
    const HexParseResult parsed = parseHexTokens(text);
    if (!parsed.bytes) {
        // Token positions are shown counting from 1. An empty token has no text to show, so it
        // gets its own message, and a bad token is cut to 40 characters to keep the dialog short.
        const QString message =
            parsed.badToken.isEmpty()
                ? texts::EmptyHexToken.arg(parsed.badTokenIndex + 1)
                : texts::BadHexToken.arg(parsed.badTokenIndex + 1).arg(parsed.badToken.left(40));
        dialogs().message(window(), message, texts::TitleWarningUpper);
        return;
    }
    // A false return from the owner's send function is reported as a port that could not be
    // opened.
    if (!send_(*parsed.bytes))
        dialogs().message(window(), texts::OpenPortFail, texts::TitleError);
}

} // namespace ridadu
