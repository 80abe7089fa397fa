#pragma once
// The "Debug" frame: chip, slave address, register address and value, with
// Read and Write. It checks its own fields and then announces the request.

#include <QObject>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace ridadu {

class SafeListBox;

class DebugPanel : public QObject {
    Q_OBJECT
public:
    explicit DebugPanel(QWidget *window);

    // A register value the switcher reported.
    void showValue(int value);

signals:
    // Chip counts from 1.
    void readRequested(int chip, std::uint8_t device, std::uint8_t reg);
    void writeRequested(int chip, std::uint8_t device, std::uint8_t reg, std::uint8_t value);

private:
    // Chip, slave address and register address are needed; false after the message.
    bool fieldsFilled();

    SafeListBox *chipList_;
    QLineEdit *deviceField_;
    QLineEdit *registerField_;
    QLineEdit *valueField_;
};

} // namespace ridadu
