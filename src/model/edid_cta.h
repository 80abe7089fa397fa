#pragma once
// Pieces of the EDID decoder shared by its files.

#include "model/edid_decoder.h"

#include <optional>

namespace ridadu {

// The 18-byte detailed timing descriptor at offset at; nothing for a pixel
// clock under 10 MHz or a zero active width or height (a display descriptor or filler).
std::optional<EdidTiming> detailedTiming(QByteArrayView bytes, int at);

// A CTA-861 extension block of 128 bytes; a further one adds to the facts.
void decodeCtaBlock(QByteArrayView block, EdidFacts &facts);

// "DisplayID (0x70)" for an extension block's tag.
QString extensionName(int tag);

} // namespace ridadu
