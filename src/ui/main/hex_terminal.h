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

    // Replaces the Send(Hex) text with the sent frame and selects all of it.
    void showSentFrame(const QByteArray &frame);
    // Appends an accepted reply frame to Receive(Hex).
    void showReceivedFrame(const QByteArray &frame);
    QWidget *receiveBox() const;

private:
    void clearReceived();
    // Send: the typed hex bytes, exactly as typed, after checking every token.
    void sendTypedBytes();

    SendBytes send_;
    ReceivedTextBox *receiveBox_;
    QPlainTextEdit *sendBox_;
};

} // namespace ridadu
