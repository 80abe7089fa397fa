/*
 * Declares the labels, hints and messages of the Sharing window, which sets up two ways of serving
 * the switcher. One is a TCP listener with an address, port and allowed-client list. The other is
 * publishing to an MQTT broker. The field checks quote the refused value in %1, and the last group
 * wraps what the running services report in a sentence.
 */
#pragma once
// User-visible texts of the Sharing window and of the faces the window runs.

#include "core/text_constant.h"

namespace ridadu::texts {

RIDADU_TEXT(ShowSharing, "Sharing…");
RIDADU_TEXT(SharingCaption, "Sharing");
RIDADU_TEXT(SharingVideohub, "Videohub protocol");
RIDADU_TEXT(SharingVideohubOn, "Serve Videohub panels");
RIDADU_TEXT(SharingAddress, "Address:");
RIDADU_TEXT(SharingPort, "Port:");
RIDADU_TEXT(SharingAllowed, "Allowed clients:");
// Lists the forms the Allowed clients field takes: a single address or an ADDRESS/PREFIX network,
// several separated by commas.
RIDADU_TEXT(SharingAllowedHint, "Any address, or e.g. 192.168.1.0/24, 10.0.0.7");
// Names the allowed-clients field and the listen address as the only limits on who can route.
RIDADU_TEXT(SharingNoPassword,
            "The Videohub protocol has no password: anyone who reaches the port can "
            "route. Limit the clients or keep the address 127.0.0.1.");
RIDADU_TEXT(SharingMqtt, "MQTT broker");
RIDADU_TEXT(SharingMqttOn, "Publish on an MQTT broker");
RIDADU_TEXT(SharingMqttUrl, "Broker URL:");
// Square brackets mark optional parts, so the user name and the port may be left out.
RIDADU_TEXT(SharingMqttUrlHint, "mqtt://[user@]host[:port]");
RIDADU_TEXT(SharingPasswordFile, "Password file:");
// The password is read from the first line of this file rather than typed in the window.
RIDADU_TEXT(SharingPasswordFileHint, "A file whose first line is the password");
RIDADU_TEXT(SharingBrowse, "Browse…");
RIDADU_TEXT(SharingBrowseCaption, "Broker password file");
RIDADU_TEXT(SharingMqttId, "Switcher id:");
RIDADU_TEXT(SharingMqttIdHint, "Made from this computer's name");
RIDADU_TEXT(SharingTopicPrefix, "Topic prefix:");
RIDADU_TEXT(SharingTopicPrefixHint, "ridadu8r8/<switcher id>");
RIDADU_TEXT(SharingDiscoveryPrefix, "Discovery prefix:");
// The quoted word off is the value that turns discovery off.
RIDADU_TEXT(SharingDiscoveryPrefixHint, "homeassistant (\"off\": no discovery)");
RIDADU_TEXT(SharingApply, "Apply");
RIDADU_TEXT(SharingClose, "Close");
RIDADU_TEXT(SharingStatus, "Status");
RIDADU_TEXT(SharingAllRunning, "Nothing is wrong with what is shared.");

// Field checks: nothing is applied while one fails.
RIDADU_TEXT(SharingBadAddress,
            "\"%1\" is not an IP address to listen on, such as 127.0.0.1 or 0.0.0.0.");
RIDADU_TEXT(SharingBadAllowed,
            "\"%1\" is not an address or ADDRESS/PREFIX, such as 192.168.1.0/24.");
RIDADU_TEXT(SharingNoUrl, "Give the broker's URL, such as mqtt://broker.local.");
RIDADU_TEXT(SharingRefusedTitle, "Sharing");

// What the faces report.
RIDADU_TEXT(SharingVideohubFailed, "The Videohub protocol cannot be served on %1 port %2: %3");
RIDADU_TEXT(SharingMqttRefused, "The MQTT settings were not used: %1");
RIDADU_TEXT(SharingMqttProblem, "MQTT: %1");
// %1 carries the reason the library could not be used.
RIDADU_TEXT(MqttNeedsLibrary, "MQTT needs libmosquitto (Debian package libmosquitto1): %1");

} // namespace ridadu::texts
