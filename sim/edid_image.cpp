#include "sim/edid_image.h"

#include <QtGlobal>

#include <cstdint>

namespace ridadu::sim {

namespace {

struct DetailedTiming {
    int pixelClock10kHz;
    int hActive, hBlank, vActive, vBlank;
    int hFront, hSync, vFront, vSync;
    int hSizeMm, vSizeMm;
};

constexpr DetailedTiming Timing1080p60{14850, 1920, 280, 1080, 45, 88, 44, 4, 5, 800, 450};
constexpr DetailedTiming Timing720p60{7425, 1280, 370, 720, 30, 110, 40, 5, 5, 800, 450};

class Writer {
public:
    explicit Writer(QByteArray &image) : image_(image) {}

    void put(int at, int value) { image_[at] = char(value & 0xFF); }
    void put(int at, std::initializer_list<int> values)
    {
        for (int v : values)
            put(at++, v);
    }

    void putTiming(int at, const DetailedTiming &t)
    {
        put(at, {t.pixelClock10kHz, t.pixelClock10kHz >> 8, t.hActive, t.hBlank,
                 ((t.hActive >> 8) << 4) | ((t.hBlank >> 8) & 0x0F), t.vActive, t.vBlank,
                 ((t.vActive >> 8) << 4) | ((t.vBlank >> 8) & 0x0F), t.hFront, t.hSync,
                 ((t.vFront & 0x0F) << 4) | (t.vSync & 0x0F),
                 ((t.hFront >> 8) << 6) | (((t.hSync >> 8) & 3) << 4) |
                     (((t.vFront >> 4) & 3) << 2) | ((t.vSync >> 4) & 3),
                 t.hSizeMm, t.vSizeMm, ((t.hSizeMm >> 8) << 4) | ((t.vSizeMm >> 8) & 0x0F), 0, 0,
                 0x1E}); // digital separate sync, both polarities positive
    }

    // A display descriptor carrying up to 13 characters, LF-terminated and space-padded.
    void putTextDescriptor(int at, int tag, const QByteArray &text)
    {
        put(at, {0, 0, 0, tag, 0});
        for (int i = 0; i < 13; ++i) {
            const int c = i < text.size() ? text[i] : (i == text.size() ? 0x0A : 0x20);
            put(at + 5 + i, c);
        }
    }

    void putChromaticity(int at)
    {
        // sRGB primaries and D65 white, as 10-bit binary fractions.
        const double xy[8] = {0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
        int v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = qMin(1023, qRound(xy[i] * 1024));
        put(at, ((v[0] & 3) << 6) | ((v[1] & 3) << 4) | ((v[2] & 3) << 2) | (v[3] & 3));
        put(at + 1, ((v[4] & 3) << 6) | ((v[5] & 3) << 4) | ((v[6] & 3) << 2) | (v[7] & 3));
        for (int i = 0; i < 8; ++i)
            put(at + 2 + i, v[i] >> 2);
    }

    // The last byte of a block makes the whole block sum to zero.
    void sealBlock(int start)
    {
        unsigned sum = 0;
        for (int i = start; i < start + EdidBlockSize - 1; ++i)
            sum += static_cast<std::uint8_t>(image_[i]);
        put(start + EdidBlockSize - 1, int((256 - sum % 256) % 256));
    }

private:
    QByteArray &image_;
};

void writeBaseBlock(Writer &w, int input)
{
    const int number = input + 1;
    w.put(0, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    const int maker = (('R' - '@') << 10) | (('D' - '@') << 5) | ('U' - '@'); // "RDU"
    w.put(8, {maker >> 8, maker});
    w.put(10, {0x08, 0x88});              // product code 0x8808
    w.put(12, {number, 0, 0, 0});         // serial number
    w.put(16, {12, 2024 - 1990});         // week, year
    w.put(18, {1, 3});                    // EDID 1.3
    w.put(20, {0x80, 80, 45, 120, 0x0A}); // digital, 80x45 cm, gamma 2.2, RGB, preferred timing
    w.putChromaticity(25);
    w.put(35, {0x21, 0x08, 0x00});      // 640x480, 800x600 and 1024x768 at 60 Hz
    w.put(38, {1920 / 8 - 31, 0xC0});   // standard timing 1920x1080 16:9 60 Hz
    for (int at = 40; at < 54; at += 2) // the other standard timings unused
        w.put(at, {0x01, 0x01});
    w.putTiming(54, Timing1080p60);
    // Range limits: 56-76 Hz, 30-83 kHz, up to 150 MHz.
    w.put(72, {0, 0, 0, 0xFD, 0, 56, 76, 30, 83, 15, 0, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    w.putTextDescriptor(90, 0xFC, "RIDADU SIM " + QByteArray::number(number));
    w.putTextDescriptor(108, 0xFF, "SIM" + QByteArray::number(number).rightJustified(6, '0'));
    w.put(126, 1); // one extension block
    w.sealBlock(0);
}

void writeCeaBlock(Writer &w, int input)
{
    constexpr int Base = EdidBlockSize;
    const int address = (input + 1) << 4; // HDMI physical address N.0.0.0
    const int dataBlocks[] = {
        0x44, 0x90, 0x04, 0x03, 0x01,          // video: 1080p60 (native), 720p60, 480p, VGA
        0x23, 0x09, 0x07, 0x07,                // audio: 2-channel LPCM, 32-48 kHz, 16-24 bit
        0x65, 0x03, 0x0C, 0x00, address, 0x00, // HDMI vendor block
        0x83, 0x01, 0x00, 0x00,                // speakers: front left and right
    };
    constexpr int DataSize = int(sizeof(dataBlocks) / sizeof(dataBlocks[0]));
    w.put(Base, {0x02, 0x03, 4 + DataSize, 0x40}); // CEA tag, revision 3, DTD offset, basic audio
    for (int i = 0; i < DataSize; ++i)
        w.put(Base + 4 + i, dataBlocks[i]);
    w.putTiming(Base + 4 + DataSize, Timing720p60);
    w.sealBlock(Base);
}

} // namespace

QByteArray edidImage(int input)
{
    QByteArray image(EdidImageSize, '\0');
    Writer w(image);
    writeBaseBlock(w, input);
    writeCeaBlock(w, input);
    return image;
}

} // namespace ridadu::sim
