// The EDID grid text: any text parses leniently without harm, a strict take
// either takes exactly what was asked or names where it stopped, and an image
// laid out as the window writes it parses back to itself.

#include "model/edid_grid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    int cursor = 0;
    parseGrid(text, cursor);

    cursor = 1;
    for (int chunk = 0; chunk < 16; ++chunk) {
        const int before = cursor;
        const StrictTake take = takeStrict(text, cursor, 16);
        if (take.fault) {
            if (cursor != before || describeGridFault(*take.fault, chunk * 16).isEmpty())
                std::abort();
            break;
        }
        if (take.values.size() != 16 || cursor <= before)
            std::abort();
    }

    EdidImage image{};
    std::memcpy(image.data(), data, std::min(size, image.size()));
    const QString layout = fileLoadLayout(image);
    if (parseGrid(layout, cursor) != image)
        std::abort();
    cursor = 1;
    const StrictTake all = takeStrict(layout, cursor, 256);
    if (all.fault || std::memcmp(all.values.constData(), image.data(), 256) != 0)
        std::abort();
    return 0;
}
