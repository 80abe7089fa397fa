// The control socket's message parser: any line a client sends is either a
// well-formed command or refused with a reason, and a command it accepts
// survives being written out and read back unchanged.

#include "control/control_command.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto command = parseCommandLine(line, &error);
    if (!command) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (command->input < 0 || command->input > 8 || command->preset < 0 || command->preset > 8 ||
        command->chip < 0 || command->chip > 8 || command->timeoutMs < 1)
        std::abort();
    const auto again = parseCommandLine(commandLine(*command), &error);
    if (!again || commandLine(*again) != commandLine(*command))
        std::abort();
    // The result side of the protocol reads whatever a window might send.
    parseResultLine(line, &error);
    return 0;
}
