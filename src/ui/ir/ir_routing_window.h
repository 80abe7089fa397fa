#pragma once
// IrRoutingWindow: for each of eight blocks, which of eight IR ports it uses.
// Every click sends its "srp" line at once; no reply is shown.

#include <QByteArray>
#include <QDialog>

namespace ridadu {

class DevicePort;
class SafeListBox;

class IrRoutingWindow : public QDialog {
    Q_OBJECT
public:
    IrRoutingWindow(DevicePort &port, QWidget *parent = nullptr);

private:
    void buildControls();
    void send(const QByteArray &line);

    // Button "k + 1" of block g is index 8g + k.
    void routeBlock(int index);
    void routeAllBlocks();
    void requestStatus();

    DevicePort &port_;
    SafeListBox *routeAllList_ = nullptr;
};

} // namespace ridadu
