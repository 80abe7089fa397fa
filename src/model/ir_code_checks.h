#pragma once
// The IR code editor's rules without its window: what a code looks like, and
// the three checks "Write Code" runs before anything goes out.

#include <QByteArray>
#include <QString>

#include <array>

namespace ridadu::ir {

// Box 0 is the custom code, 1..64 the 8 x 8 block, 65..80 the "<" / ">" columns.
inline constexpr int CodeBoxes = 81;

enum class BoxColour { White, Orange, Green };
enum class CheckStatus { Unchanged, FormatError, SameCode };

using CodeTexts = std::array<QString, CodeBoxes>;
using BoxColours = std::array<BoxColour, CodeBoxes>;

// One or two characters, each 0-9, A-F or a-f.
bool isOneOrTwoHexDigits(const QString &x);

struct WriteCheck {
    BoxColours colours{}; // the boxes' colours afterwards
    CheckStatus status = CheckStatus::Unchanged;
    bool send = false;
};

// Emptiness, then form (bad boxes orange), then uniqueness among boxes 1..80
// (equal codes, case aside, both green). Colours the boxes had before are kept
// where no check recolours them.
WriteCheck checkCodes(const CodeTexts &codes, const BoxColours &colours);

// "wic 0 " and the custom code as typed; "ric 0".
QByteArray writeCodeLine(const QString &customCode);
QByteArray readCodeLine();

} // namespace ridadu::ir
