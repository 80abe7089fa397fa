// The address entry's dotted text: anything either parses to four fields whose
// text parses back to the same fields, or is refused; nothing else happens.

#include "model/ipv4_text.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto fields = parseIpv4(text);
    if (fields) {
        if (countOccurrences(text, QStringLiteral(".")) < 3)
            std::abort();
        const auto again = parseIpv4(ipv4Text(*fields));
        if (!again || *again != *fields)
            std::abort();
    }
    return 0;
}
