#pragma once
// How the simulator's log quotes text lines; bytes on the wire are spaced hex
// (core/hex_text.h).

#include <QByteArrayView>
#include <QString>

namespace ridadu::sim {

// Text without its CR LF, non-printable bytes as \xNN, in double quotes.
QString quotedText(QByteArrayView bytes);

} // namespace ridadu::sim
