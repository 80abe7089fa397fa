/*
 * Frames the line with buildTextLine before sending, whereas sendBytes sends bytes unchanged.
 */
#include "support/link_port.h"

#include "core/frame_format.h"

namespace ridadu::test {

bool LinkPort::sendText(QByteArrayView line)
{
    return link.send(buildTextLine(line));
}

} // namespace ridadu::test
