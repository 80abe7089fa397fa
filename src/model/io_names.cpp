/*
 * Tidies user port names and stores them two ways: as a small JSON document for export and import,
 * and as two string lists in QSettings. Every name passes through withoutControls. Import refuses
 * a file whose names break the rules and says why, while loading from settings cuts names silently
 * with cleanIoName. Length is counted in grapheme clusters through QTextBoundaryFinder, so an
 * emoji made of several code points counts as one toward MaxLength.
 */
#include "model/io_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace ridadu {

namespace {
const QString InputsKey = QStringLiteral("inputs");
const QString OutputsKey = QStringLiteral("outputs");
const QString SettingsInputs = QStringLiteral("names/inputs");
const QString SettingsOutputs = QStringLiteral("names/outputs");

using Side = std::array<QString, IoNames::Ports>;

// Embeddings, overrides and isolates make the text around a name read
// backwards in a tooltip, the log or a terminal.
bool isDirectionControl(QChar c)
{
    return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) ||
           (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
}

// Drops Cc controls, line and paragraph separators and direction controls, then trims. Other
// format characters, such as joiners, stay, so emoji sequences survive.
QString withoutControls(const QString &name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
            c != QChar::ParagraphSeparator && !isDirectionControl(c))
            clean.append(c);
    return clean.trimmed();
}

// The UTF-16 length of the first count characters of text.
qsizetype unitsOfCharacters(const QString &text, qsizetype count)
{
    // Steps one grapheme boundary per character. toNextBoundary returns -1 past the last boundary,
    // and that case maps to the whole length. With "abc", count 2 gives 2, count 0 gives 0, and
    // any count above 3 gives 3.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype n = 0; n < count && end >= 0 && end < text.size(); ++n)
        end = characters.toNextBoundary();
    return end < 0 ? text.size() : end;
}

QJsonArray toJson(const Side &side)
{
    QJsonArray array;
    for (const QString &name : side)
        array.append(name);
    return array;
}

// The side's names, or why they are refused.
std::optional<Side> sideFromJson(const QJsonObject &object, const QString &key, QString &problem)
{
    // Used only to word the problem text.
    const QString what = key == InputsKey ? QStringLiteral("input") : QStringLiteral("output");
    if (!object.contains(key) || !object.value(key).isArray()) {
        problem = QStringLiteral("\"%1\" is missing or not a list of names").arg(key);
        return std::nullopt;
    }
    const QJsonArray array = object.value(key).toArray();
    // More than Ports names is refused; fewer leave the remaining slots as the empty strings of
    // the default Side.
    if (array.size() > IoNames::Ports) {
        problem = QStringLiteral("%1 %2 names; at most %3")
                      .arg(array.size())
                      .arg(what)
                      .arg(IoNames::Ports);
        return std::nullopt;
    }
    Side side;
    for (int i = 0; i < array.size(); ++i) {
        if (!array[i].isString()) {
            problem = QStringLiteral("%1 %2: the name is not text").arg(what).arg(i + 1);
            return std::nullopt;
        }
        // Cleaning comes before the length check, so removed controls and end blanks do not count
        // toward MaxLength. A name still too long is refused here, not shortened as cleanIoName
        // would.
        const QString name = withoutControls(array[i].toString());
        if (ioNameLength(name) > IoNames::MaxLength) {
            problem = QStringLiteral("%1 %2: the name is longer than %3 characters")
                          .arg(what)
                          .arg(i + 1)
                          .arg(IoNames::MaxLength);
            return std::nullopt;
        }
        side[std::size_t(i)] = name;
    }
    return side;
}

// Settings are never refused: entries beyond Ports are ignored, and each name is cleaned and cut
// to MaxLength.
Side sideFromSettings(const QStringList &list)
{
    Side side;
    for (int i = 0; i < std::min<qsizetype>(list.size(), IoNames::Ports); ++i)
        side[std::size_t(i)] = cleanIoName(list[i]);
    return side;
}

QStringList toList(const Side &side)
{
    return QStringList(side.begin(), side.end());
}

QString withName(const QString &what, int number, const QString &name)
{
    QString text = QStringLiteral("%1 %2").arg(what).arg(number);
    if (!name.isEmpty())
        text += u' ' + name;
    return text;
}
} // namespace

qsizetype ioNameLength(const QString &name)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype count = 0;
    // Counts the boundaries after position 0, one per grapheme, so an empty string gives 0.
    while (characters.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString cleanIoName(const QString &name)
{
    const QString clean = withoutControls(name);
    // left counts UTF-16 units, so the cut point comes from unitsOfCharacters and never splits a
    // character.
    return clean.left(unitsOfCharacters(clean, IoNames::MaxLength));
}

QByteArray ioNamesToJson(const IoNames &names)
{
    QJsonObject object;
    object.insert(InputsKey, toJson(names.inputs));
    object.insert(OutputsKey, toJson(names.outputs));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

IoNamesImport ioNamesFromJson(const QByteArray &json)
{
    IoNamesImport result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        result.problem =
            QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
        return result;
    }
    if (!document.isObject()) {
        result.problem = QStringLiteral("not a names file: expected an object with \"inputs\" "
                                        "and \"outputs\"");
        return result;
    }
    // Inputs are checked first, so when both sides are bad only the inputs problem is reported.
    // Keys other than these two are ignored.
    const auto inputs = sideFromJson(document.object(), InputsKey, result.problem);
    if (!inputs)
        return result;
    const auto outputs = sideFromJson(document.object(), OutputsKey, result.problem);
    if (!outputs)
        return result;
    result.names = IoNames{*inputs, *outputs};
    return result;
}

IoNames loadIoNames(const QSettings &settings)
{
    return IoNames{sideFromSettings(settings.value(SettingsInputs).toStringList()),
                   sideFromSettings(settings.value(SettingsOutputs).toStringList())};
}

void saveIoNames(QSettings &settings, const IoNames &names)
{
    settings.setValue(SettingsInputs, toList(names.inputs));
    settings.setValue(SettingsOutputs, toList(names.outputs));
}

// output and input are 1-based and must be 1..Ports, as they index the arrays unchecked. If only
// one port is named, the other shows its number alone, as in "Output 3: input 5 Blu-ray".
QString namedCrosspoint(const IoNames &names, int output, int input)
{
    const QString &outputName = names.outputs[std::size_t(output - 1)];
    const QString &inputName = names.inputs[std::size_t(input - 1)];
    if (outputName.isEmpty() && inputName.isEmpty())
        return {};
    return withName(QStringLiteral("Output"), output, outputName) + QStringLiteral(": ") +
           withName(QStringLiteral("input"), input, inputName);
}

} // namespace ridadu
