#pragma once
// QSettings for one test program alone: user and system scope point at a
// folder of its own, so no test reads or writes the machine's real settings.
// Make one a member of the test object; clear() before each test function.

#include <QTemporaryDir>

namespace ridadu::test {

class PrivateSettings {
public:
    PrivateSettings();
    static void clear();

private:
    QTemporaryDir dir_;
};

} // namespace ridadu::test
