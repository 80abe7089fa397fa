/*
 * Maps COM numbers to devices, keeping assignments in QSettings under ports/COMn. Environment
 * values override the stored ones without ever being written. refresh takes a new device list from
 * the source and drops duplicate stored numbers. It then gives the lowest free number to each
 * listed device that has none and was not cleared by the user. resolve and presentDevice use only
 * the list kept from the last refresh, while deviceFor refreshes first. assign and clear keep
 * ports/chosen and ports/unnumbered in step with the stored values, and both are refused outside
 * 1..255 or for a number the environment sets.
 */
#include "core/port_table.h"

#include "core/tcp_address.h"
#include "core/texts_ports.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace ridadu {

namespace {
// Holds devices the user cleared. isNumbered counts these as numbered, so refresh does not number
// them again.
const QString UnnumberedKey = QStringLiteral("ports/unnumbered");
const QString AutoReconnectKey = QStringLiteral("ports/autoReconnect");
const QString KeepInStepKey = QStringLiteral("ports/keepInStep");
const QString KeepInStepSecondsKey = QStringLiteral("ports/keepInStepSeconds");
const QString ChosenKey = QStringLiteral("ports/chosen"); // numbers the user gave

QString storedKey(int portNumber)
{
    return QStringLiteral("ports/COM%1").arg(portNumber);
}

QString environmentValue(int portNumber)
{
    // An empty variable counts as unset, so RIDADU_COM3 set to nothing leaves the stored value in
    // force.
    return qEnvironmentVariable(QStringLiteral("RIDADU_COM%1").arg(portNumber).toLatin1());
}

bool inRange(int portNumber)
{
    return portNumber >= PortTable::LowestPort && portNumber <= PortTable::HighestPort;
}

// ttyUSB2 before ttyUSB10.
bool earlierPath(const QString &a, const QString &b)
{
    // Shorter paths sort first, so every two-digit number follows the one-digit ones. Paths of
    // equal length fall back to plain comparison.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}
} // namespace

PortTable::PortTable(QSettings &settings, const SerialDeviceSource &source)
    : settings_(settings), source_(source)
{
}

QString PortTable::stored(int portNumber) const
{
    return settings_.value(storedKey(portNumber)).toString();
}

bool PortTable::setByEnvironment(int portNumber) const
{
    return inRange(portNumber) && !environmentValue(portNumber).isEmpty();
}

PortOrigin PortTable::origin(int portNumber) const
{
    if (setByEnvironment(portNumber))
        return PortOrigin::Environment;
    // Nothing stored, or a number outside the range, means the /dev/ttyS fallback.
    if (!inRange(portNumber) || stored(portNumber).isEmpty())
        return PortOrigin::Fallback;
    // Only numbers in ports/chosen count as the user's. A stored value without that entry was
    // given by refresh.
    return settings_.value(ChosenKey).toList().contains(portNumber) ? PortOrigin::Chosen
                                                                    : PortOrigin::Automatic;
}

void PortTable::rememberChosen(int portNumber, bool chosen)
{
    QVariantList numbers = settings_.value(ChosenKey).toList();
    // Removing the number first keeps it at most once in the list, however often this is called.
    numbers.removeAll(portNumber);
    if (chosen)
        numbers.append(portNumber);
    settings_.setValue(ChosenKey, numbers);
}

QString PortTable::assignment(int portNumber) const
{
    if (!inRange(portNumber))
        return {};
    const QString fromEnvironment = environmentValue(portNumber);
    return fromEnvironment.isEmpty() ? stored(portNumber) : fromEnvironment;
}

namespace {
std::optional<SerialDevice> deviceNamedBy(const QList<SerialDevice> &devices, const QString &value)
{
    // An empty value or a tcp address never names a listed device.
    if (value.isEmpty() || looksLikeTcpAddress(value))
        return std::nullopt;
    for (const SerialDevice &device : devices) {
        if (device.isNamedBy(value))
            return device;
    }
    // Any other name for it, such as a udev rule's own link.
    const QString target = QFileInfo(value).canonicalFilePath();
    for (const SerialDevice &device : devices) {
        if (!target.isEmpty() && device.path == target)
            return device;
    }
    return std::nullopt;
}
} // namespace

bool PortTable::holdsSameDevice(const QString &a, const QString &b) const
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Equal strings count as the same device even when nothing listed matches, e.g. one tcp
    // address written twice, or an unplugged adapter's stored value.
    if (a == b)
        return true;
    const auto first = deviceNamedBy(devices_, a);
    const auto second = deviceNamedBy(devices_, b);
    // Different strings match only when both name present devices with the same path. If either
    // device is absent, the answer is false.
    return first && second && first->path == second->path;
}

bool PortTable::isNumbered(const SerialDevice &device) const
{
    // numberOf goes through assignment, which hides a stored value behind an environment value.
    if (numberOf(device))
        return true;
    // A number the environment hides for now is still the device's own.
    for (int n = LowestPort; n <= HighestPort; ++n) {
        // The stored value under an environment-set number is checked as well. Without this,
        // refresh would give that device a second number.
        if (setByEnvironment(n) && deviceNamedBy({device}, stored(n)))
            return true;
    }
    const QStringList unnumbered = settings_.value(UnnumberedKey).toStringList();
    return std::any_of(unnumbered.cbegin(), unnumbered.cend(),
                       [&](const QString &value) { return device.isNamedBy(value); });
}

std::optional<int> PortTable::numberOf(const SerialDevice &device) const
{
    // The lowest matching number wins.
    for (int n = LowestPort; n <= HighestPort; ++n) {
        const auto named = deviceNamedBy({device}, assignment(n));
        if (named)
            return n;
    }
    return std::nullopt;
}

int PortTable::lowestFreeNumber() const
{
    for (int n = LowestPort; n <= HighestPort; ++n) {
        if (assignment(n).isEmpty())
            return n;
    }
    // Returns 0 when all 255 numbers hold something. Because assignment includes environment
    // values, a number set only by the environment is not free either.
    return 0;
}

// One device stored under two numbers can only be left from numbering while
// the environment hid its first number: the later number goes.
void PortTable::dropSecondNumbers()
{
    QStringList kept;
    for (int n = LowestPort; n <= HighestPort; ++n) {
        const QString value = stored(n);
        if (value.isEmpty())
            continue;
        if (std::any_of(kept.cbegin(), kept.cend(),
                        [&](const QString &first) { return holdsSameDevice(first, value); }))
            settings_.remove(storedKey(n));
        else
            kept << value;
    }
}

void PortTable::refresh()
{
    devices_ = source_.devices();
    // This must follow the new device list, because holdsSameDevice compares values through the
    // listed devices.
    dropSecondNumbers();
    QList<SerialDevice> fresh;
    for (const SerialDevice &device : devices_) {
        if (!isNumbered(device))
            fresh.append(device);
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const SerialDevice &a, const SerialDevice &b) {
        // Adapters sort before other devices. stable_sort keeps the source's order among entries
        // that compare equal.
        return a.adapter != b.adapter ? a.adapter : earlierPath(a.path, b.path);
    });
    for (const SerialDevice &device : fresh) {
        // The free number is asked for once per device, because each setValue fills the number
        // just returned. For example, with COM1 and COM3 taken, two new devices get COM2 and then
        // COM4.
        const int n = lowestFreeNumber();
        if (n == 0)
            return;
        settings_.setValue(storedKey(n), device.key());
    }
}

QString PortTable::deviceFor(int portNumber)
{
    refresh();
    return resolve(portNumber);
}

QString PortTable::resolve(int portNumber) const
{
    if (!inRange(portNumber))
        return {};
    const QString value = assignment(portNumber);
    // For example, COM1 falls back to /dev/ttyS0.
    if (value.isEmpty())
        return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
    if (setByEnvironment(portNumber))
        return value; // used as given, links included
    // A stored value that names a listed device, such as its by-id link, becomes that device's
    // path. Otherwise the value is returned as written, for instance when the device is unplugged.
    const auto device = deviceNamedBy(devices_, value);
    return device ? device->path : value;
}

std::optional<QString> PortTable::resolveWithoutListing(int portNumber) const
{
    // An out-of-range number has an empty assignment, so it gives nothing here.
    const QString value = assignment(portNumber);
    if (value.isEmpty())
        return std::nullopt;
    if (setByEnvironment(portNumber) || looksLikeTcpAddress(value))
        return value;
    const QFileInfo file(value);
    if (value.startsWith(SerialByIdFolder + u'/')) {
        const QString target = file.canonicalFilePath(); // the listed device's own path
        // A dangling by-id link, for an unplugged adapter, resolves to empty and so leaves the
        // answer to a refresh.
        return target.isEmpty() ? std::nullopt : std::optional(target);
    }
    // Any other link may name a listed device by another name: a refresh tells.
    if (file.isSymLink() || !file.exists())
        return std::nullopt;
    return value;
}

QString PortTable::deviceSoonest(int portNumber)
{
    // Device listing is avoided when the assignment alone answers. The fallback refresh may also
    // number newly listed devices.
    if (const auto known = resolveWithoutListing(portNumber))
        return *known;
    return deviceFor(portNumber);
}

std::optional<SerialDevice> PortTable::presentDevice(int portNumber) const
{
    const QString path = resolve(portNumber);
    for (const SerialDevice &device : devices_) {
        if (device.path == path)
            return device;
    }
    // For an environment value that is a link, resolve returns the link itself, so the path match
    // above fails and this lookup by assignment finds the device.
    return deviceNamedBy(devices_, assignment(portNumber));
}

QList<int> PortTable::numbersInUse() const
{
    QList<int> numbers;
    for (int n = LowestPort; n <= HighestPort; ++n) {
        // COM1..COM10 are always listed, even when nothing is assigned, and then show their
        // fallback device.
        if (n <= ListedPorts || !assignment(n).isEmpty())
            numbers.append(n);
    }
    return numbers;
}

std::optional<QString> PortTable::refusal(int portNumber) const
{
    // For example, 0 and 256 are refused here.
    if (!inRange(portNumber))
        return texts::PortOutOfRange.arg(portNumber).arg(HighestPort);
    if (setByEnvironment(portNumber))
        return texts::SetByEnvironment.arg(portNumber).arg(environmentValue(portNumber));
    return std::nullopt;
}

PortChange PortTable::assign(int portNumber, const QString &given)
{
    if (const auto why = refusal(portNumber))
        return {false, *why};
    // Spaces are trimmed so stray spaces in the input do not make a different value.
    const QString value = given.trimmed();
    QString reason;
    if (looksLikeTcpAddress(value)) {
        if (!parseTcpAddress(value, &reason))
            return {false, reason};
    } else if (!value.startsWith(u'/')) {
        return {false, texts::NotADeviceValue.arg(value)};
    }
    const QString current = stored(portNumber);
    // Giving the same device again under another name, such as its by-id link instead of its /dev
    // path, is allowed.
    if (!current.isEmpty() && !holdsSameDevice(current, value))
        return {false, texts::NumberHeldBy.arg(portNumber).arg(current)};
    // Other numbers are checked through assignment, so an environment value that holds the device
    // refuses it too.
    for (int n = LowestPort; n <= HighestPort; ++n) {
        if (n != portNumber && holdsSameDevice(assignment(n), value))
            return {false, texts::DeviceHeldBy.arg(value).arg(n)};
    }
    const auto device = deviceNamedBy(devices_, value);
    // When the value names a listed device, its key is stored instead. Two names for one device
    // then store the same thing.
    settings_.setValue(storedKey(portNumber), device ? device->key() : value);
    rememberChosen(portNumber, true);
    QStringList unnumbered = settings_.value(UnnumberedKey).toStringList();
    // The device is no longer excluded from automatic numbering once the user gives it a number.
    unnumbered.removeIf([&](const QString &entry) { return holdsSameDevice(entry, value); });
    settings_.setValue(UnnumberedKey, unnumbered);
    return {true, {}};
}

PortChange PortTable::clear(int portNumber)
{
    if (const auto why = refusal(portNumber))
        return {false, *why};
    const QString value = stored(portNumber);
    settings_.remove(storedKey(portNumber));
    rememberChosen(portNumber, false);
    // Only non-tcp values go into ports/unnumbered, because refresh only ever numbers listed
    // devices.
    if (!value.isEmpty() && !looksLikeTcpAddress(value)) {
        const auto device = deviceNamedBy(devices_, value);
        QStringList unnumbered = settings_.value(UnnumberedKey).toStringList();
        unnumbered.append(device ? device->key() : value);
        settings_.setValue(UnnumberedKey, unnumbered);
    }
    return {true, {}};
}

bool PortTable::autoReconnect() const
{
    // Automatic reconnecting is on until the user turns it off.
    return settings_.value(AutoReconnectKey, true).toBool();
}

void PortTable::setAutoReconnect(bool on)
{
    settings_.setValue(AutoReconnectKey, on);
}

bool PortTable::keepInStep() const
{
    return settings_.value(KeepInStepKey, false).toBool();
}

void PortTable::setKeepInStep(bool on)
{
    settings_.setValue(KeepInStepKey, on);
}

int PortTable::keepInStepSeconds() const
{
    const int seconds = settings_.value(KeepInStepSecondsKey, DefaultKeepInStepSeconds).toInt();
    // A value below 1, including a non-number that toInt reads as 0, falls back to the default of
    // 10.
    return seconds >= 1 ? seconds : DefaultKeepInStepSeconds;
}

void PortTable::setKeepInStepSeconds(int seconds)
{
    settings_.setValue(KeepInStepSecondsKey, seconds);
}

} // namespace ridadu
