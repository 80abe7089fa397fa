#pragma once
// Pieces of the EDID decoder shared by its files.

#include "model/edid_decoder.h"

#include <optional>

namespace ridadu {

// The 18-byte detailed timing descriptor at offset at; nothing for a pixel clock of 0.
std::optional<EdidTiming> detailedTiming(QByteArrayView bytes, int at);

// A CTA-861 extension block of 128 bytes.
void decodeCtaBlock(QByteArrayView block, EdidFacts &facts);

// "DisplayID (0x70)" for an extension block's tag.
QString extensionName(int tag);

} // namespace ridadu
