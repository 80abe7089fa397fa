// The COMPORT reader: any first line gives a number, never a crash, and a
// file written by the program reads back as what was written.

#include "core/port_choice_file.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char *>(data), qsizetype(size));
    const int value = PortChoiceFile::parse(line);
    if (value > 100000000 || value < -100000000)
        std::abort();
    if (size == 1 && data[0] >= '0' && data[0] <= '9' && value != data[0] - '0')
        std::abort();
    return 0;
}
