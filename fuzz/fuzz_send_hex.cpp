// The Send(Hex) parser: any text either parses to one byte per token, or names
// the first bad token; the echo of parsed bytes parses back to the same bytes.

#include "core/frame_format.h"
#include "core/hex_text.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const HexParseResult result = parseHexTokens(text);
    const auto tokens = text.split(u' ');
    if (result.bytes) {
        if (result.bytes->size() != tokens.size() || result.badTokenIndex != -1)
            std::abort();
        if (!result.bytes->isEmpty()) {
            // Echo without a trailing space parses back to the same bytes.
            const HexParseResult again = parseHexTokens(echoText(*result.bytes));
            if (!again.bytes || *again.bytes != *result.bytes)
                std::abort();
        }
    } else if (result.badTokenIndex < 0 || result.badTokenIndex >= tokens.size() ||
               tokens[result.badTokenIndex] != result.badToken) {
        std::abort();
    }
    return 0;
}
