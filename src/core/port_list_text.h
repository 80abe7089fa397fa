#pragma once
// The COM table as text: one tab-separated line a number for --list-ports
// (support asks for it and scripts can cut it), and one entry's device facts.

#include <QString>

namespace ridadu {

class PortTable;

// Header line, then COMn, the device it opens, its by-id name and its
// description ("-" where there is none).
QString portListText(const PortTable &table);

// What COMn opens, one fact a line: the path, then for a listed device its
// by-id name, maker, product and serial number where known.
QString portDescription(const PortTable &table, int portNumber);

} // namespace ridadu
