// The EDID decoder and the summary built on it: any bytes of any length decode
// without harm, and what it reports stays within what the bytes can say.

#include "model/edid_decoder.h"
#include "model/edid_summary.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const EdidFacts f =
        decodeEdid(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (f.size != int(size) || f.manufacturer.size() != 3)
        std::abort();
    for (const auto &a : f.audioFormats)
        if (a.channels < 1 || a.channels > 8 || a.name.isEmpty())
            std::abort();
    for (const auto &v : f.videoFormats)
        if (v.vic < 1 || v.vic > 253)
            std::abort();
    if (f.hdmiMaxTmdsMHz > 255 * 5 || f.hdmiForumMaxTmdsMHz > 255 * 5)
        std::abort();
    for (const auto &t : f.ctaTimings)
        t.text();
    if (f.preferred)
        f.preferred->text();

    // The EDID window's view of the first 256 bytes, zero-filled as a file load is.
    EdidImage image{};
    std::copy(data, data + std::min<std::size_t>(size, EdidSize), image.begin());
    if (edidSummaryText(image, qint64(size)).isEmpty())
        std::abort();
    return 0;
}
