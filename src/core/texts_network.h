#pragma once
// User-visible texts of the network windows, exactly as the switcher's software shows them.

#include "core/text_constant.h"

namespace ridadu::texts {

// Set IP window
RIDADU_TEXT(SetIpCaption, "Set IP");
RIDADU_TEXT(AutomaticIp, "Automatically obtain IP address");
RIDADU_TEXT(StaticIp, "Set static IP address");
RIDADU_TEXT(IpAddressLabel, "IP address:");
RIDADU_TEXT(SetIpOk, "OK");
RIDADU_TEXT(SetIpCancel, "Cancel");

RIDADU_TEXT(IpFieldSeparator, ".");
// Our own addition: what assistive technology calls each of the four fields.
RIDADU_TEXT(IpFieldName, "%1 part %2 of 4");

} // namespace ridadu::texts
