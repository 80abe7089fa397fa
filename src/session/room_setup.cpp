/*
 * Keeps the room's names and output locks in QSettings. Both are loaded once at construction, and
 * each setter writes and announces only a real change.
 */
#include "session/room_setup.h"

#include <QSettings>

namespace ridadu {

namespace {
const QString LockedOutputsKey = QStringLiteral("locks/outputs");
} // namespace

RoomSetup::RoomSetup(QObject *parent) : QObject(parent)
{
    const QSettings settings;
    names_ = loadIoNames(settings);
    // Only the low eight bits are kept, one per output; a missing key means no locks.
    locked_ = std::uint8_t(settings.value(LockedOutputsKey, 0).toUInt() & 0xFF);
}

void RoomSetup::setNames(const IoNames &names)
{
    IoNames clean;
    for (int k = 0; k < IoNames::Ports; ++k) {
        clean.inputs[std::size_t(k)] = cleanIoName(names.inputs[std::size_t(k)]);
        clean.outputs[std::size_t(k)] = cleanIoName(names.outputs[std::size_t(k)]);
    }
    // The comparison is made after cleaning, so names that clean to the stored ones neither write
    // nor signal.
    if (clean == names_)
        return;
    names_ = clean;
    QSettings settings;
    saveIoNames(settings, names_);
    emit namesChanged(names_);
}

void RoomSetup::setLocked(int output, bool locked)
{
    // Output 3 gives bit 0x04.
    const auto bit = std::uint8_t(1u << (output - 1));
    const auto next = std::uint8_t(locked ? (locked_ | bit) : (locked_ & ~bit));
    if (next == locked_)
        return;
    locked_ = next;
    QSettings().setValue(LockedOutputsKey, unsigned(locked_));
    emit locksChanged(locked_);
}

} // namespace ridadu
