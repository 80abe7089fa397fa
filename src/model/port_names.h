#pragma once
// The user's names for the eight inputs and outputs ("Blu-ray", "Projector"):
// the rules a name keeps, the small JSON file they are exported to and
// imported from, and where they are stored.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class QSettings;

namespace ridadu {

struct PortNames {
    static constexpr int Ports = 8;
    static constexpr int MaxLength = 24;
    std::array<QString, Ports> inputs;
    std::array<QString, Ports> outputs;
    bool operator==(const PortNames &) const = default;
};

// Control characters, direction overrides and isolates and line breaks
// removed, blanks at the ends trimmed, cut to MaxLength characters.
QString cleanPortName(const QString &name);

// Characters as a reader counts them: an emoji, even one made of several code
// points, is one.
qsizetype portNameLength(const QString &name);

// {"inputs": [8 names], "outputs": [8 names]}
QByteArray portNamesToJson(const PortNames &names);

struct PortNamesImport {
    std::optional<PortNames> names;
    QString problem; // why the file was refused, when names is empty
};
// Refuses anything but that shape, more than eight names a side, or a name
// longer than MaxLength; fewer names leave the rest unnamed.
PortNamesImport portNamesFromJson(const QByteArray &json);

PortNames loadPortNames(const QSettings &settings);
void savePortNames(QSettings &settings, const PortNames &names);

// "Output 3 Projector: input 5 Blu-ray"; empty when neither port has a name.
QString namedCrosspoint(const PortNames &names, int output, int input);

} // namespace ridadu
