#pragma once
// What an EDID says about a display: the base block (maker, product, serial,
// date, version, input, size, timings, name, range limits) and the CTA-861
// extensions (native timings, video, audio, speakers, the HDMI blocks,
// colorimetry and HDR). Reads any length; never guesses at an unknown block.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ridadu {

struct EdidTiming {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    double refreshHz = 0; // frames (not fields) per second for progressive, fields for interlaced
    double pixelClockMHz = 0;
    // "1920x1080@60", "1920x1080i@60", "2560x1440@59.95": refresh to two
    // decimals with trailing zeros dropped.
    QString text() const;
};

struct EdidRangeLimits {
    int minVerticalHz = 0, maxVerticalHz = 0;
    int minHorizontalKHz = 0, maxHorizontalKHz = 0;
    int maxPixelClockMHz = 0;
};

struct EdidShortVideo {
    int vic = 0;
    bool native = false;
};

struct EdidShortAudio {
    int format = 0;   // the CTA audio format code
    QString name;     // "LPCM", "AC-3", "Enhanced AC-3 (DD+)" ...
    int channels = 0; // maximum
    QList<int> sampleRatesKHz;
    QString detail; // bit depths for LPCM, max bitrate for the older codecs
};

struct EdidFacts {
    int size = 0;
    bool header = false;
    QString manufacturer; // three letters
    int productCode = 0;
    quint32 serialNumber = 0;
    int week = 0; // 0: not given; 255: the year is a model year
    int year = 0;
    int versionMajor = 0, versionMinor = 0;
    bool digital = false;
    int widthCm = 0, heightCm = 0;
    std::optional<EdidTiming> preferred; // the timing at byte 54, when that slot holds one
    QList<EdidTiming> otherTimings;      // further detailed timings of the base block
    QString productName;
    QString serialText;
    std::optional<EdidRangeLimits> rangeLimits;
    QStringList establishedTimings;
    QStringList standardTimings;
    int extensionCount = 0; // byte 126

    bool hasCta = false;
    int ctaBlockCount = 0;        // CTA-861 extension blocks; each adds to the facts below
    int ctaRevision = 0;          // of the first
    QList<EdidTiming> ctaTimings; // detailed timings of the CTA blocks
    QList<EdidShortVideo> videoFormats;
    QList<EdidShortAudio> audioFormats;
    QStringList speakers;
    QString physicalAddress; // "1.0.0.0", "f.f.f.f"; empty without an HDMI block
    int hdmiMaxTmdsMHz = 0;  // 0: not given
    QStringList deepColour;
    bool hasHdmiForum = false;
    int hdmiForumMaxTmdsMHz = 0;
    bool scdc = false;
    QStringList colorimetry;
    QStringList hdrTransferFunctions;
    QStringList unknownBlocks;   // "tag 7 extended 19, 6 bytes"
    QStringList otherExtensions; // extension blocks that are not CTA-861, by tag
    QStringList faults;          // what is wrong in the image though it could be read
};

EdidFacts decodeEdid(QByteArrayView bytes);

// "1920x1080@60" for a CTA video identification code, empty for codes the table lacks.
QString ctaVideoFormat(int vic);

} // namespace ridadu
