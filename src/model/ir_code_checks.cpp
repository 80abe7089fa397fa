/*
 * Checks the IR code boxes before a write and builds the text lines that write and read the custom
 * code. checkCodes returns per-box colours, a status and whether to send. Orange marks a box that
 * is not one or two hex digits. Green marks two boxes after box 0 holding the same code, compared
 * ignoring case.
 */
#include "model/ir_code_checks.h"

namespace ridadu::ir {

namespace {
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}
} // namespace

bool isOneOrTwoHexDigits(const QString &x)
{
    if (x.isEmpty() || x.size() > 2)
        return false;
    for (QChar c : x)
        if (!isHexDigit(c))
            return false;
    return true;
}

WriteCheck checkCodes(const CodeTexts &codes, const BoxColours &colours)
{
    WriteCheck result;
    result.colours = colours;
    bool failed = false;

    for (const QString &code : codes)
        if (code.isEmpty())
            failed = true;

    for (int i = 0; i < CodeBoxes; ++i) {
        if (!isOneOrTwoHexDigits(codes[std::size_t(i)])) {
            result.colours[std::size_t(i)] = BoxColour::Orange;
            result.status = CheckStatus::FormatError;
            failed = true;
        }
    }

    // The custom code (box 0) may equal any other code.
    for (int i = 1; i < CodeBoxes; ++i) {
        // Boxes already orange are left out of the duplicate search, so an invalid code is never
        // also shown green.
        if (result.colours[std::size_t(i)] == BoxColour::Orange)
            continue;
        const QString upper = codes[std::size_t(i)].toUpper();
        for (int j = 1; j < CodeBoxes; ++j) {
            if (i != j && codes[std::size_t(j)].toUpper() == upper) {
                result.colours[std::size_t(i)] = BoxColour::Green;
                result.colours[std::size_t(j)] = BoxColour::Green;
                // A duplicate found here overrides FormatError, so the status reads SameCode when
                // both kinds of fault occur.
                result.status = CheckStatus::SameCode;
                failed = true;
            }
        }
    }

    result.send = !failed;
    return result;
}

QByteArray writeCodeLine(const QString &customCode)
{
    // Sends the Latin-1 bytes of the code as given; nothing here checks them.
    return "wic 0 " + customCode.toLatin1();
}

QByteArray readCodeLine()
{
    return QByteArrayLiteral("ric 0");
}

} // namespace ridadu::ir
