#include "support/edid_fixture.h"

namespace ridadu::test {

QByteArray testEdid(std::uint8_t serial)
{
    QByteArray e = QByteArray::fromHex("00FFFFFFFFFFFF004A8B0100") + char(serial);
    e.resize(256, '\0');
    e[18] = 1;
    e[19] = 3;
    e[126] = 1;
    e[128] = 2;
    e[129] = 3;
    for (int i = 20; i < 126; ++i)
        e[i] = char(i * 37 + serial);
    for (int i = 132; i < 255; ++i)
        e[i] = char(i * 11);
    for (int block : {0, 128}) {
        int sum = 0;
        for (int i = block; i < block + 127; ++i)
            sum += std::uint8_t(e[i]);
        e[block + 127] = char(-sum);
    }
    return e;
}

} // namespace ridadu::test
