/*
 * Sets one RIDADU_COMn environment variable while the object lives, then restores its earlier
 * value or removes it.
 */
#include "support/com_port_mapping.h"

#include <QtGlobal>

namespace ridadu::test {

namespace {
// Port 3 gives RIDADU_COM3.
QByteArray variableFor(int portNumber)
{
    return QByteArray("RIDADU_COM") + QByteArray::number(portNumber);
}
} // namespace

// name_ is declared first, so it is built before previous_ and wasSet_ read it.
ComPortMapping::ComPortMapping(int portNumber, const QString &devicePath)
    : name_(variableFor(portNumber)), previous_(qgetenv(name_)),
      wasSet_(qEnvironmentVariableIsSet(name_))
{
    qputenv(name_, devicePath.toLocal8Bit());
}

ComPortMapping::~ComPortMapping()
{
    if (wasSet_)
        qputenv(name_, previous_);
    else
        qunsetenv(name_);
}

void ComPortMapping::clearAll()
{
    for (int n = 1; n <= 13; ++n)
        qunsetenv(variableFor(n));
}

} // namespace ridadu::test
