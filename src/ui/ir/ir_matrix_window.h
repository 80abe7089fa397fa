#pragma once
// IRMatrix, the IR routing window: for each of eight blocks, which of eight IR
// ports it uses. Every click sends its "srp" line at once; no reply is shown.

#include <QByteArray>
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace ridadu {

class SafeListBox;

class DevicePort;
class ShapeWidget;

// "srp 1 2": block (0..7, or 8 for all blocks) and IR port (0..7), in decimal.
QByteArray irRouteLine(int block, int port);

class IRMatrix : public QDialog {
    Q_OBJECT
public:
    static constexpr int Blocks = 8;
    static constexpr int AllBlocks = 8;

    IRMatrix(DevicePort &port, QWidget *parent = nullptr);

    void Command1_Click(int index); // button "k + 1" of block g: index 8g + k
    void Combo1_Click();            // "ALL:" list
    void Command2_Click();          // "Status"

private:
    void buildControls();
    void send(const QByteArray &line);

    DevicePort &port_;
    std::array<QPushButton *, 64> Command1{};
    std::array<ShapeWidget *, 64> Shape2{};
    std::array<QLabel *, Blocks> Label1{};
    std::array<ShapeWidget *, Blocks> Shape1{};
    QLabel *Label2 = nullptr;
    SafeListBox *Combo1 = nullptr;
    QPushButton *Command2 = nullptr;
};

} // namespace ridadu
