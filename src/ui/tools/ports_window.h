#pragma once
// The Ports window: every serial device with its COM number, path, by-id name,
// description, maker and serial number, and every number given to something
// that is not here now. The user gives a device a free number, clears one, or
// gives a number a tcp://HOST:PORT serial server; the list follows devices as
// they come and go while the window is open. It also keeps the line's own
// settings: reconnecting after a loss, and asking a quiet line for the routing.

#include "core/device_monitor.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QLabel;

namespace ridadu {

class PortTable;

class PortsWindow : public QDialog {
    Q_OBJECT
public:
    // Where no udev tells when adapters come and go, how often they are listed.
    static constexpr int RefreshMs = 1000;
    // The result when the window was closed to open the Sharing window.
    static constexpr int SharingAsked = 2;

    // autoReconnectChanged is told when the user turns reconnecting on or off.
    PortsWindow(PortTable &table, std::function<void(bool)> autoReconnectChanged,
                QWidget *parent = nullptr);

    // Lists the devices again; the device monitor's, public so tests can call it.
    void refresh();
    // The port the program has open (number 1..255, device path), listed as in
    // use even when the system lists no such device.
    void showOpenPort(int number, const QString &devicePath);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showRows();
    int selectedNumber() const;
    QString selectedDevice() const;
    void giveNumber();
    void clearNumber();
    void giveAddress();
    void refuse(const QString &reason);

    PortTable &table_;
    std::function<void(bool)> autoReconnectChanged_;
    QTableWidget *rows_;
    QSpinBox *numberBox_;
    QLineEdit *addressEdit_;
    QLabel *permissionNote_;
    QCheckBox *autoReconnectBox_;
    QCheckBox *keepInStepBox_;
    QSpinBox *keepInStepSeconds_;
    DeviceMonitor deviceMonitor_{RefreshMs};
    QString shownRows_; // what the table shows, to rebuild only on a change
    int openNumber_ = 0;
    QString openDevice_;
};

} // namespace ridadu
