// Open EDID and Save as: the grid to and from a ".bin" file.

#include "core/texts.h"
#include "model/edid_file.h"
#include "model/edid_grid.h"
#include "model/edid_summary.h"
#include "session/edid_transfer.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_window.h"

#include <QPlainTextEdit>

namespace ridadu {

// Returns nullopt only when the user cancels. A file that cannot be read comes back with ok false,
// after its box has been shown, so callers can tell a cancel from a failure.
std::optional<EdidFileLoad> EdidWindow::askForFile(const QString &caption)
{
    const QString path = dialogs().openFileName(this, caption, texts::EdidFileFilter);
    if (path.isEmpty())
        return std::nullopt;
    const EdidFileLoad load = loadEdidFile(path);
    if (!load.ok)
        dialogs().message(this, texts::EdidFileOpenFail.arg(path, load.reason), texts::TitleError);
    return load;
}

void EdidWindow::openFile()
{
    fileRefusal_.clear();
    // This is measured before clearGrid empties the document. Only when the grid held text is the
    // clear its own undo step that the load should join.
    const bool clearIsAStep = !grid_->document()->isEmpty();
    clearGrid();
    setStatus(texts::StatusOpenEdid);
    setProgress(0);
    const auto opened = askForFile(texts::OpenEdid);
    if (!opened)
        return;
    const EdidFileLoad &load = *opened;
    // The refusal is kept so the summary shows it above the empty grid's text. gridChanged drops
    // it at the next edit.
    if (!load.ok) {
        fileRefusal_ = texts::EdidFileOpenFail.arg(load.path, load.reason);
        refreshSummary();
        return;
    }
    const auto failure = edidCheckFailure(load.image);
    if (failure) {
        dialogs().message(this, failure->message, texts::TitleDevice);
        setStatus(failure->status);
    }
    // Shown whatever the rules said.
    loadedFileSize_ = load.fileSize;
    loadedImage_ = load.image;
    replaceGrid(fileLoadLayout(load.image), clearIsAStep);
    transfer_.gridLoadedFromFile();
    const QList<EdidProblem> problems = edidWarningProblems(load.image, load.fileSize);
    // This is set only after the load has changed the text. A grid status set earlier would be
    // cleared by the load's own gridChanged. A rule failure's status takes precedence over
    // warnings.
    if (!failure && !problems.isEmpty())
        setGridStatus(edidProblemsStatus(problems));
}

void EdidWindow::saveFile()
{
    const QString path = dialogs().saveFileName(this, texts::SaveAs, texts::EdidFileFilter);
    if (path.isEmpty())
        return;
    const EdidImage image = transfer_.parseWholeGrid(gridText());
    const EdidFileSave save = saveEdidFile(path, image);
    if (!save.ok) {
        dialogs().message(this, texts::EdidFileSaveFail.arg(path, save.reason), texts::TitleError);
        return;
    }
    setStatus(texts::StatusSaveDone);
}

} // namespace ridadu
