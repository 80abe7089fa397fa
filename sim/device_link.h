#pragma once
// The --link symlink: a stable name for the pseudo-terminal's changing device
// path. Removed again on destruction, but only while it still points at ours.

#include <QString>

namespace ridadu::sim {

class DeviceLink {
public:
    DeviceLink() = default;
    ~DeviceLink() { remove(); }
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    // Replaces an existing symlink at linkPath; refuses anything else there.
    bool create(const QString &linkPath, const QString &target, QString *error);
    void remove();

private:
    QString linkPath_;
    QString target_;
};

} // namespace ridadu::sim
