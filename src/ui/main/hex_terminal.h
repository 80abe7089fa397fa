#pragma once
// The "Message" frame: Receive(Hex) shows every accepted reply frame, Send(Hex)
// shows the last frame sent and sends typed hex bytes exactly as typed.

#include <QByteArray>
#include <QGroupBox>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ridadu {

class ReceivedTextBox;

class HexTerminal : public QGroupBox {
    Q_OBJECT
public:
    using SendBytes = std::function<bool(const QByteArray &)>;

    HexTerminal(SendBytes send, QWidget *parent);

    ReceivedTextBox *receiveBox() const { return Text1; }
    QPlainTextEdit *sendBox() const { return Text2; }
    QPushButton *clearButton() const { return Command2; }

    // Replaces the Send(Hex) text with the sent frame and selects all of it.
    void EchoSentFrame(const QByteArray &frame);

    void Command2_Click();
    void Command3_Click();

private:
    SendBytes send_;
    QLabel *Label8;
    ReceivedTextBox *Text1;
    QPushButton *Command2;
    QLabel *Label9;
    QPlainTextEdit *Text2;
    QPushButton *Command3;
};

} // namespace ridadu
