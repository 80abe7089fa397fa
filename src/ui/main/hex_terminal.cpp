#include "ui/main/hex_terminal.h"

#include "core/frame_format.h"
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
void styleHexBox(QPlainTextEdit *box, const QString &family)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QColor(0x00, 0x00, 0xC0));
    pal.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0x00));
    box->setPalette(pal);
    QFont font(family);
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

    Text1 = new ReceivedTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(120, 1080, 5055, 3855));
    styleHexBox(Text1, QStringLiteral("Sans Serif"));
    Label8 = captionFor(texts::ReceiveHex, Text1, this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->move(px(120), px(840));

    Command2 = new QPushButton(texts::Clear, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(3000, 5040, 975, 375));

    Text2 = new SafeTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(120, 6000, 3855, 735));
    styleHexBox(Text2, QStringLiteral("Arial"));
    HexKeyFilter::install(Text2);
    Label9 = captionFor(texts::SendHex, Text2, this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->move(px(120), px(5640));

    Command3 = new QPushButton(texts::Send, this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twipsRect(4080, 6360, 975, 375));

    connect(Command2, &QPushButton::clicked, this, &HexTerminal::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &HexTerminal::Command3_Click);
}

void HexTerminal::EchoSentFrame(const QByteArray &frame)
{
    Text2->setPlainText(echoText(frame));
    QTextCursor cursor = Text2->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    Text2->setTextCursor(cursor);
}

void HexTerminal::Command2_Click()
{
    Text1->clear();
}

void HexTerminal::Command3_Click()
{
    const QString text = Text2->toPlainText();
    if (text.isEmpty()) {
        dialogs().message(window(), texts::NoCommand, texts::TitleWarningUpper);
        return;
    }
    const HexParseResult parsed = parseHexTokens(text);
    if (!parsed.bytes) {
        const QString message =
            parsed.badToken.isEmpty()
                ? texts::EmptyHexToken.arg(parsed.badTokenIndex + 1)
                : texts::BadHexToken.arg(parsed.badTokenIndex + 1).arg(parsed.badToken.left(40));
        dialogs().message(window(), message, texts::TitleWarningUpper);
        return;
    }
    if (!send_(*parsed.bytes))
        dialogs().message(window(), texts::OpenPortFail, texts::TitleError);
}

} // namespace ridadu
