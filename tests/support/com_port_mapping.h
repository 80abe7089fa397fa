#pragma once
// Maps COMn to a device path for as long as it lives, the way a user sets
// RIDADU_COMn, and restores the previous mapping afterwards.
//   PtyPair pty; ComPortMapping com1(1, pty.slavePath()); MainWindow w(...);
// Mappings of one port must end in the reverse order they began; to remap a
// port, hold it in a std::optional and emplace(), which ends the old one first.

#include <QByteArray>
#include <QString>

namespace ridadu::test {

class ComPortMapping {
public:
    ComPortMapping(int portNumber, const QString &devicePath);
    ~ComPortMapping();
    ComPortMapping(const ComPortMapping &) = delete;
    ComPortMapping &operator=(const ComPortMapping &) = delete;

    // Removes every COM1..COM13 mapping, so a test starts from the defaults.
    static void clearAll();

private:
    QByteArray name_;
    QByteArray previous_;
    bool wasSet_ = false;
};

} // namespace ridadu::test
