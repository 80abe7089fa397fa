#pragma once
// Which device each COM number means. In order: the environment variable
// RIDADU_COMn; else the stored assignment (ports/COMn: a /dev/serial/by-id
// path, a device path or tcp://HOST:PORT); else /dev/ttyS(n-1). Every listed
// device without a number gets the lowest free one and keeps it: adapters
// (USB, ACM) before built-in UARTs, so the first adapter plugged in is COM1.

#include "core/serial_devices.h"

#include <QList>
#include <QString>

#include <optional>

class QSettings;

namespace ridadu {

// Where a COM number's device comes from.
enum class PortOrigin {
    Environment, // RIDADU_COMn
    Chosen,      // the user gave it in the Ports window
    Automatic,   // numbered when the device was first listed
    Fallback,    // nothing given: /dev/ttyS(n-1)
};

struct PortChange {
    bool ok = false;
    QString reason; // why not, naming the value
};

class PortTable {
public:
    static constexpr int LowestPort = 1;
    static constexpr int HighestPort = 255;
    static constexpr int ListedPorts = 10; // COM1 .. COM10 in the list

    PortTable(QSettings &settings, const SerialDeviceSource &source);

    // Lists the devices again and numbers those that have no number yet.
    void refresh();
    const QList<SerialDevice> &devices() const { return devices_; }

    // What COMn opens now (a refresh first): a present device's own path, the
    // stored or given value otherwise. Empty outside 1..255.
    QString deviceFor(int portNumber);
    // As deviceFor, from the devices of the last refresh.
    QString resolve(int portNumber) const;
    // What COMn opens, when its assignment says so for certain without listing
    // every device: the environment's value, a tcp:// address, a by-id link
    // that is there, or a device node. Nothing when only a refresh can tell,
    // as for a number nothing was given yet, which a new adapter may take.
    std::optional<QString> resolveWithoutListing(int portNumber) const;
    // resolveWithoutListing where it knows, deviceFor otherwise.
    QString deviceSoonest(int portNumber);
    // The environment's or the stored value, as written; empty when neither.
    QString assignment(int portNumber) const;
    bool setByEnvironment(int portNumber) const;
    PortOrigin origin(int portNumber) const;
    std::optional<SerialDevice> presentDevice(int portNumber) const;
    std::optional<int> numberOf(const SerialDevice &device) const;
    // COM1..COM10 and every higher number that holds something.
    QList<int> numbersInUse() const;

    // The user's own changes. Refused, with the reason, when the value is not
    // a device path or a valid tcp:// address, when another number holds the
    // same device, when the number holds something else, or when the
    // environment sets it.
    PortChange assign(int portNumber, const QString &value);
    // Frees the number; a device it held is not numbered again automatically
    // until the user gives it a number.
    PortChange clear(int portNumber);

    bool autoReconnect() const;
    void setAutoReconnect(bool on);
    // The window's keep-in-step ask: off unless turned on; every 10 s unless set.
    static constexpr int DefaultKeepInStepSeconds = 10;
    bool keepInStep() const;
    void setKeepInStep(bool on);
    int keepInStepSeconds() const;
    void setKeepInStepSeconds(int seconds);

private:
    QString stored(int portNumber) const;
    bool holdsSameDevice(const QString &a, const QString &b) const;
    bool isNumbered(const SerialDevice &device) const;
    void dropSecondNumbers();
    void rememberChosen(int portNumber, bool chosen);
    int lowestFreeNumber() const;
    std::optional<QString> refusal(int portNumber) const;

    QSettings &settings_;
    const SerialDeviceSource &source_;
    QList<SerialDevice> devices_;
};

} // namespace ridadu
