#pragma once
// Our own texts about COM numbers, devices and network serial servers.

#include <QString>

namespace ridadu::texts {

inline const QString PortOutOfRange =
    QStringLiteral("COM%1 is not a port this program can use (COM1 to COM%2).");
inline const QString BadTcpAddress = QStringLiteral(
    "\"%1\" is not a usable network address: %2. Write it as tcp://HOST:PORT, for example "
    "tcp://192.168.1.50:4001.");
inline const QString TcpNoScheme = QStringLiteral("it does not start with tcp://");
inline const QString TcpNoPort = QStringLiteral("it has no :PORT at the end");
inline const QString TcpBadHost =
    QStringLiteral("the host name is empty or holds characters a host name cannot have");
inline const QString TcpBadPort = QStringLiteral("the port \"%1\" is not a number from 1 to 65535");
inline const QString TcpConnectTimedOut =
    QStringLiteral("no connection within %1 seconds (is the server running and reachable?)");
inline const QString NotADeviceValue =
    QStringLiteral("\"%1\" is neither a device path (/dev/...) nor tcp://HOST:PORT.");
inline const QString DeviceHeldBy = QStringLiteral("%1 is already COM%2. Clear COM%2 first.");
inline const QString NumberHeldBy = QStringLiteral("COM%1 already holds %2. Clear COM%1 first.");
inline const QString SetByEnvironment = QStringLiteral(
    "COM%1 is set by the environment variable RIDADU_COM%1 (%2); unset it to change COM%1 here.");
inline const QString WillReconnect =
    QStringLiteral("The program will reconnect by itself when the adapter is back.");
// Why a connection was lost, in words rather than the system's error text.
inline const QString DeviceWentAway =
    QStringLiteral("the device went away (unplugged, switched off or reset)");
inline const QString ServerClosedConnection =
    QStringLiteral("the serial server closed the connection");
inline const QString NetworkConnectionBroke =
    QStringLiteral("the network connection to the serial server broke (%1)");
inline const QString ServerLostHint =
    QStringLiteral("Check that the serial server is switched on and reachable on the network, "
                   "then press Connect.");

// Facts about a device, in the Com Select entries' tooltips and the Ports window.
inline const QString ByIdLabel = QStringLiteral("by-id");
inline const QString MakerLabel = QStringLiteral("maker");
inline const QString ProductLabel = QStringLiteral("product");
inline const QString SerialNumberLabel = QStringLiteral("serial number");

// The Ports window
inline const QString PortsTitle = QStringLiteral("Ports");
inline const QString PortsButtonTip = QStringLiteral("Ports: which device each COM number opens");
inline const QString PortsMenuEntry = QStringLiteral("Ports…");
inline const QString ComColumn = QStringLiteral("COM");
inline const QString DeviceColumn = QStringLiteral("Device");
inline const QString DescriptionColumn = QStringLiteral("Description");
inline const QString MakerColumn = QStringLiteral("Maker");
inline const QString SerialNumberColumn = QStringLiteral("Serial number");
inline const QString NotPresent = QStringLiteral("(not present)");
inline const QString NoDeviceListed = QStringLiteral("(no device listed)");
inline const QString NetworkServer = QStringLiteral("network serial server");
inline const QString NumberLabel = QStringLiteral("COM number:");
inline const QString GiveNumberButton = QStringLiteral("Give the selected device this number");
inline const QString ClearNumberButton = QStringLiteral("Clear the selected number");
inline const QString AddressLabel = QStringLiteral("Serial server:");
inline const QString AddressPlaceholder = QStringLiteral("tcp://HOST:PORT");
inline const QString GiveAddressButton = QStringLiteral("Give this number the server");
inline const QString AutoReconnectBox =
    QStringLiteral("Reconnect by itself when a pulled adapter is back");
inline const QString NothingSelected = QStringLiteral("Select a device in the list first.");
inline const QString NoNumberToClear = QStringLiteral("The selected device has no COM number.");
inline const QString NoPermission = QStringLiteral("You may not open %1.");
inline const QString OriginColumn = QStringLiteral("Numbered by");
inline const QString OriginEnvironment = QStringLiteral("environment (RIDADU_COM%1)");
inline const QString OriginChosen = QStringLiteral("your choice");
inline const QString OriginAutomatic = QStringLiteral("automatic");
inline const QString OriginFallback = QStringLiteral("fallback (/dev/ttyS%1)");
inline const QString InUseHere = QStringLiteral("in use by this program");

} // namespace ridadu::texts
