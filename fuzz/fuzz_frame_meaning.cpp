// The traffic decoder on arbitrary bytes, as sent, as received and as dropped,
// with and without names: it must never read outside the bytes or give an
// empty meaning. The first byte picks the direction.

#include "model/frame_meaning.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    IoNames names;
    names.inputs[0] = QStringLiteral("Blu-ray");
    names.outputs[7] = QStringLiteral("Projector");
    const IoNames *maybeNames = (data[0] & 0x80) ? &names : nullptr;
    QString meaning;
    switch (data[0] % 3) {
    case 0:
        meaning = sentMeaning(bytes, maybeNames);
        break;
    case 1:
        meaning = receivedMeaning(bytes, maybeNames);
        break;
    default:
        meaning = droppedMeaning(bytes, DropReason(data[0] / 3 % 3));
        break;
    }
    if (meaning.isEmpty())
        std::abort();
    return 0;
}
