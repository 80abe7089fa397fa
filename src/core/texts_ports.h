#pragma once
// Our own texts about COM numbers, devices and network serial servers.

#include "core/text_constant.h"

namespace ridadu::texts {

// %1 is the refused COM number and %2 the highest usable one, so the message states the whole
// allowed range.
RIDADU_TEXT(PortOutOfRange, "COM%1 is not a port this program can use (COM1 to COM%2).");
// %1 is quoted as the user typed it. %2 comes after a colon and before the sentence's own full
// stop.
RIDADU_TEXT(BadTcpAddress,
            "\"%1\" is not a usable network address: %2. Write it as tcp://HOST:PORT, for example "
            "tcp://192.168.1.50:4001.");
// These texts are lowercase clauses with no final stop, worded to follow another sentence.
RIDADU_TEXT(TcpNoScheme, "it does not start with tcp://");
RIDADU_TEXT(TcpNoPort, "it has no :PORT at the end");
RIDADU_TEXT(TcpBadHost, "the host name is empty or holds characters a host name cannot have");
// The range 1 to 65535 covers every nonzero TCP port number.
RIDADU_TEXT(TcpBadPort, "the port \"%1\" is not a number from 1 to 65535");
RIDADU_TEXT(TcpConnectTimedOut,
            "no connection within %1 seconds (is the server running and reachable?)");
RIDADU_TEXT(NotADeviceValue, "\"%1\" is neither a device path (/dev/...) nor tcp://HOST:PORT.");
// %2 occurs twice. QString::arg replaces every occurrence of the lowest marker, so one arg call
// fills both.
RIDADU_TEXT(DeviceHeldBy, "%1 is already COM%2. Clear COM%2 first.");
// %1 occurs twice, and one arg call fills both.
RIDADU_TEXT(NumberHeldBy, "COM%1 already holds %2. Clear COM%1 first.");
// %1 occurs three times. One arg call gives the COM number, the variable's name and the advice the
// same digits.
RIDADU_TEXT(
    SetByEnvironment,
    "COM%1 is set by the environment variable RIDADU_COM%1 (%2); unset it to change COM%1 here.");
RIDADU_TEXT(WillReconnect, "The program will reconnect by itself when the adapter is back.");
// Why a connection was lost, in words rather than the system's error text.
RIDADU_TEXT(DeviceWentAway, "the device went away (unplugged, switched off or reset)");
RIDADU_TEXT(ServerClosedConnection, "the serial server closed the connection");
RIDADU_TEXT(NetworkConnectionBroke, "the network connection to the serial server broke (%1)");
// A full sentence with its own stop, unlike the lowercase reasons above it.
RIDADU_TEXT(ServerLostHint,
            "Check that the serial server is switched on and reachable on the network, "
            "then press Connect.");

// Facts about a device, in the Com Select entries' tooltips and the Ports window.
RIDADU_TEXT(ByIdLabel, "by-id");
RIDADU_TEXT(MakerLabel, "maker");
RIDADU_TEXT(ProductLabel, "product");
RIDADU_TEXT(SerialNumberLabel, "serial number");

// The Ports window
RIDADU_TEXT(PortsTitle, "Ports");
RIDADU_TEXT(PortsButtonTip, "Ports: which device each COM number opens");
RIDADU_TEXT(PortsMenuEntry, "Ports…");
RIDADU_TEXT(ComColumn, "COM");
RIDADU_TEXT(DeviceColumn, "Device");
RIDADU_TEXT(DescriptionColumn, "Description");
RIDADU_TEXT(MakerColumn, "Maker");
RIDADU_TEXT(SerialNumberColumn, "Serial number");
// The parentheses set these two fillers apart from real values in the same columns.
RIDADU_TEXT(NotPresent, "(not present)");
RIDADU_TEXT(NoDeviceListed, "(no device listed)");
RIDADU_TEXT(NetworkServer, "network serial server");
RIDADU_TEXT(NumberLabel, "COM number:");
RIDADU_TEXT(GiveNumberButton, "Give the selected device this number");
RIDADU_TEXT(ClearNumberButton, "Clear the selected number");
RIDADU_TEXT(AddressLabel, "Serial server:");
RIDADU_TEXT(AddressPlaceholder, "tcp://HOST:PORT");
RIDADU_TEXT(GiveAddressButton, "Give this number the server");
RIDADU_TEXT(AutoReconnectBox, "Reconnect by itself when a pulled adapter is back");
RIDADU_TEXT(NothingSelected, "Select a device in the list first.");
RIDADU_TEXT(NoNumberToClear, "The selected device has no COM number.");
RIDADU_TEXT(NoPermission, "You may not open %1.");
RIDADU_TEXT(OriginColumn, "Numbered by");
// %1 is the COM number, so the variable shown matches the one SetByEnvironment names.
RIDADU_TEXT(OriginEnvironment, "environment (RIDADU_COM%1)");
RIDADU_TEXT(OriginChosen, "your choice");
RIDADU_TEXT(OriginAutomatic, "automatic");
// %1 is the ttyS index used as a fallback.
RIDADU_TEXT(OriginFallback, "fallback (/dev/ttyS%1)");
RIDADU_TEXT(InUseHere, "in use by this program");

} // namespace ridadu::texts
