// Loading an EDID file of any size and content: the image is the file's first
// 256 bytes, zero-filled when the file is shorter.

#include "model/edid_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("fuzz_edid_file_%1.bin").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const EdidFileLoad load = loadEdidFile(path);
    if (!load.ok)
        std::abort();
    EdidImage expected{};
    std::memcpy(expected.data(), data, std::min(size, expected.size()));
    if (load.image != expected)
        std::abort();
    return 0;
}
