#pragma once
// The COM table as text, one tab-separated line a number, for --list-ports:
// support asks for it and scripts can cut it.

#include <QString>

namespace ridadu {

class PortTable;

// Header line, then COMn, the device it opens, its by-id name and its
// description ("-" where there is none).
QString portListText(const PortTable &table);

} // namespace ridadu
