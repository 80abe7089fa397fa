// The CTA-861 video identification codes: resolution, scan and frame rate.

#include "model/edid_decoder.h"

#include <array>

namespace ridadu {

namespace {
// One row of the table: frame size in pixels, whether the scan is interlaced, and the frame rate
// as a whole number of hertz; a width of 0 marks a code with no row.
struct Format {
    short width, height;
    bool interlaced;
    short hz;
};

// VICs 1..127; an entry of zeros is a code the table lacks.
constexpr std::array<Format, 128> Low{{
    {0, 0, false, 0},         {640, 480, false, 60},    {720, 480, false, 60},
    {720, 480, false, 60},    {1280, 720, false, 60},   {1920, 1080, true, 60},
    {1440, 480, true, 60},    {1440, 480, true, 60},    {1440, 240, false, 60},
    {1440, 240, false, 60},   {2880, 480, true, 60},    {2880, 480, true, 60},
    {2880, 240, false, 60},   {2880, 240, false, 60},   {1440, 480, false, 60},
    {1440, 480, false, 60},   {1920, 1080, false, 60},  {720, 576, false, 50},
    {720, 576, false, 50},    {1280, 720, false, 50},   {1920, 1080, true, 50},
    {1440, 576, true, 50},    {1440, 576, true, 50},    {1440, 288, false, 50},
    {1440, 288, false, 50},   {2880, 576, true, 50},    {2880, 576, true, 50},
    {2880, 288, false, 50},   {2880, 288, false, 50},   {1440, 576, false, 50},
    {1440, 576, false, 50},   {1920, 1080, false, 50},  {1920, 1080, false, 24},
    {1920, 1080, false, 25},  {1920, 1080, false, 30},  {2880, 480, false, 60},
    {2880, 480, false, 60},   {2880, 576, false, 50},   {2880, 576, false, 50},
    {1920, 1080, true, 50},   {1920, 1080, true, 100},  {1280, 720, false, 100},
    {720, 576, false, 100},   {720, 576, false, 100},   {1440, 576, true, 100},
    {1440, 576, true, 100},   {1920, 1080, true, 120},  {1280, 720, false, 120},
    {720, 480, false, 120},   {720, 480, false, 120},   {1440, 480, true, 120},
    {1440, 480, true, 120},   {720, 576, false, 200},   {720, 576, false, 200},
    {1440, 576, true, 200},   {1440, 576, true, 200},   {720, 480, false, 240},
    {720, 480, false, 240},   {1440, 480, true, 240},   {1440, 480, true, 240},
    {1280, 720, false, 24},   {1280, 720, false, 25},   {1280, 720, false, 30},
    {1920, 1080, false, 120}, {1920, 1080, false, 100}, {1280, 720, false, 24},
    {1280, 720, false, 25},   {1280, 720, false, 30},   {1280, 720, false, 50},
    {1280, 720, false, 60},   {1280, 720, false, 100},  {1280, 720, false, 120},
    {1920, 1080, false, 24},  {1920, 1080, false, 25},  {1920, 1080, false, 30},
    {1920, 1080, false, 50},  {1920, 1080, false, 60},  {1920, 1080, false, 100},
    {1920, 1080, false, 120}, {1680, 720, false, 24},   {1680, 720, false, 25},
    {1680, 720, false, 30},   {1680, 720, false, 50},   {1680, 720, false, 60},
    {1680, 720, false, 100},  {1680, 720, false, 120},  {2560, 1080, false, 24},
    {2560, 1080, false, 25},  {2560, 1080, false, 30},  {2560, 1080, false, 50},
    {2560, 1080, false, 60},  {2560, 1080, false, 100}, {2560, 1080, false, 120},
    {3840, 2160, false, 24},  {3840, 2160, false, 25},  {3840, 2160, false, 30},
    {3840, 2160, false, 50},  {3840, 2160, false, 60},  {4096, 2160, false, 24},
    {4096, 2160, false, 25},  {4096, 2160, false, 30},  {4096, 2160, false, 50},
    {4096, 2160, false, 60},  {3840, 2160, false, 24},  {3840, 2160, false, 25},
    {3840, 2160, false, 30},  {3840, 2160, false, 50},  {3840, 2160, false, 60},
    {1280, 720, false, 48},   {1280, 720, false, 48},   {1680, 720, false, 48},
    {1920, 1080, false, 48},  {1920, 1080, false, 48},  {2560, 1080, false, 48},
    {3840, 2160, false, 48},  {4096, 2160, false, 48},  {3840, 2160, false, 48},
    {3840, 2160, false, 100}, {3840, 2160, false, 120}, {3840, 2160, false, 100},
    {3840, 2160, false, 120}, {5120, 2160, false, 24},  {5120, 2160, false, 25},
    {5120, 2160, false, 30},  {5120, 2160, false, 48},  {5120, 2160, false, 50},
    {5120, 2160, false, 60},  {5120, 2160, false, 100},
}};

// VICs 193..219.
constexpr std::array<Format, 27> High{{
    {5120, 2160, false, 120},  {7680, 4320, false, 24},  {7680, 4320, false, 25},
    {7680, 4320, false, 30},   {7680, 4320, false, 48},  {7680, 4320, false, 50},
    {7680, 4320, false, 60},   {7680, 4320, false, 100}, {7680, 4320, false, 120},
    {7680, 4320, false, 24},   {7680, 4320, false, 25},  {7680, 4320, false, 30},
    {7680, 4320, false, 48},   {7680, 4320, false, 50},  {7680, 4320, false, 60},
    {7680, 4320, false, 100},  {7680, 4320, false, 120}, {10240, 4320, false, 24},
    {10240, 4320, false, 25},  {10240, 4320, false, 30}, {10240, 4320, false, 48},
    {10240, 4320, false, 50},  {10240, 4320, false, 60}, {10240, 4320, false, 100},
    {10240, 4320, false, 120}, {4096, 2160, false, 100}, {4096, 2160, false, 120},
}};
} // namespace

QString ctaVideoFormat(int vic)
{
    // Starts as the empty row, so a VIC outside both ranges (0, 128..192, 220 and above, or
    // negative) falls through to the width check and yields an empty string.
    Format f{0, 0, false, 0};
    // Low is indexed by the VIC itself, its slot 0 being an unused zero row, while High is indexed
    // from 193; VIC 200 reads High[7], which holds 7680x4320 at 100 Hz.
    if (vic >= 1 && vic <= 127)
        f = Low[std::size_t(vic)];
    else if (vic >= 193 && vic <= 219)
        f = High[std::size_t(vic - 193)];
    // Zero width covers both an out-of-range VIC and a zero row inside Low, so callers only ever
    // get a full text or an empty one.
    if (f.width == 0)
        return {};
    // Each arg call fills the lowest remaining marker in turn, so %3 becomes "i" only for
    // interlaced rows and vanishes otherwise: VIC 5 gives "1920x1080i@60" and VIC 16 gives
    // "1920x1080@60". The rate prints as an integer.
    return QStringLiteral("%1x%2%3@%4")
        .arg(f.width)
        .arg(f.height)
        .arg(f.interlaced ? QStringLiteral("i") : QString())
        .arg(f.hz);
}

} // namespace ridadu
