#pragma once
// How the room is set up around the switcher: the user's names for its inputs
// and outputs, and the outputs locked against routing. Kept in the
// application's settings and announced when they change.

#include "model/io_names.h"

#include <QObject>

#include <cstdint>

namespace ridadu {

class RoomSetup : public QObject {
    Q_OBJECT
public:
    // Loads what the settings hold.
    explicit RoomSetup(QObject *parent = nullptr);

    const IoNames &names() const { return names_; }
    // Cleans every name, stores them and announces the change.
    void setNames(const IoNames &names);

    // Bit k set: output k + 1 is locked.
    std::uint8_t lockedOutputs() const { return locked_; }
    bool isLocked(int output) const { return locked_ & (1u << (output - 1)); }
    void setLocked(int output, bool locked);

signals:
    void namesChanged(const ridadu::IoNames &names);
    void locksChanged(std::uint8_t lockedOutputs);

private:
    IoNames names_;
    std::uint8_t locked_ = 0;
};

} // namespace ridadu
