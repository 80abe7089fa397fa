#include "ui/common/save_path.h"

#include "core/texts_tools.h"
#include "ui/common/dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ridadu {

namespace {
// ".txt" from "Text (*.txt *.log)"; empty for "All files (*)".
QString firstSuffix(const QString &filterEntry)
{
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^ )]+)"));
    return pattern.match(filterEntry).captured(1);
}
} // namespace

QString askSavePath(QWidget *parent, const QString &caption, const QString &filter)
{
    QString chosenFilter;
    const QString path = dialogs().saveFileName(parent, caption, filter, &chosenFilter);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    QString suffix = firstSuffix(chosenFilter);
    if (suffix.isEmpty())
        suffix = firstSuffix(filter);
    const QString completed = path + suffix;
    // The dialog asked about the name as typed, not about this one.
    if (QFileInfo::exists(completed) &&
        !dialogs().ask(parent, texts::ReplaceSavedFile.arg(completed), texts::TitleProgram))
        return {};
    return completed;
}

} // namespace ridadu
