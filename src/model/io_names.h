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

struct IoNames {
    static constexpr int Ports = 8;
    static constexpr int MaxLength = 24;
    std::array<QString, Ports> inputs;
    std::array<QString, Ports> outputs;
    bool operator==(const IoNames &) const = default;
};

// Control characters, direction overrides and isolates and line breaks
// removed, blanks at the ends trimmed, cut to MaxLength characters.
QString cleanIoName(const QString &name);

// Characters as a reader counts them: an emoji, even one made of several code
// points, is one.
qsizetype ioNameLength(const QString &name);

// {"inputs": [8 names], "outputs": [8 names]}
QByteArray ioNamesToJson(const IoNames &names);

struct IoNamesImport {
    std::optional<IoNames> names;
    QString problem; // why the file was refused, when names is empty
};
// Refuses anything but that shape, more than eight names a side, or a name
// longer than MaxLength; fewer names leave the rest unnamed.
IoNamesImport ioNamesFromJson(const QByteArray &json);

IoNames loadIoNames(const QSettings &settings);
void saveIoNames(QSettings &settings, const IoNames &names);

// "Output 3 Projector: input 5 Blu-ray"; empty when neither port has a name.
QString namedCrosspoint(const IoNames &names, int output, int input);

} // namespace ridadu
