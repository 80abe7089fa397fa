/*
 * Renders a received or sent text line for the log as a quoted string.
 */
#include "sim/log_text.h"

#include "core/hex_text.h"

namespace ridadu::sim {

QString quotedText(QByteArrayView bytes)
{
    // Strips any run of trailing CR and LF, so "OK\r\n" becomes "OK".
    while (!bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.chop(1);
    QString out = QStringLiteral("\"");
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only printable ASCII 0x20-0x7E is kept as is.
        if (b >= 0x20 && b < 0x7F)
            out.append(QChar(b));
        else
            out.append(QStringLiteral("\\x") + hexByte(b));
    }
    out.append(u'"');
    return out;
}

} // namespace ridadu::sim
