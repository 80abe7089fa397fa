#pragma once
// How the simulator's log renders bytes: spaced upper-case hex for everything on
// the wire, and a readable quote for text lines.

#include <QByteArrayView>
#include <QString>

namespace ridadu::sim {

// "7B 7B 12 01 00 03 7D 7D"
QString spacedHex(QByteArrayView bytes);

// Text without its CR LF, non-printable bytes as \xNN, in double quotes.
QString quotedText(QByteArrayView bytes);

} // namespace ridadu::sim
