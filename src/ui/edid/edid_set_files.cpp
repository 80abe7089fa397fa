// Open EDID and Save as: the grid to and from a ".bin" file.

#include "core/texts.h"
#include "model/edid_file.h"
#include "model/edid_grid.h"
#include "session/edid_transfer.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_set.h"

namespace ridadu {

// The grid is emptied and the progress reset before the dialog opens, so cancelling or failing to
// load leaves an empty grid with the Open EDID status still showing.
void EdidSet::openFile()
{
    clearGrid();
    setStatus(texts::StatusOpenEdid);
    setProgress(0);
    const QString path = dialogs().openFileName(this, texts::OpenEdid, texts::EdidFileFilter);
    if (path.isEmpty())
        return;
    const EdidFileLoad load = loadEdidFile(path);
    if (!load.ok) {
        dialogs().message(this, texts::EdidFileOpenFail.arg(path, load.reason), texts::TitleError);
        return;
    }
    // A format or checksum failure shows its box and sets its own status, then falls through to
    // display the image anyway. A valid image keeps the Open EDID status.
    switch (judgeEdid(load.image)) {
    case EdidVerdict::FormatError:
        dialogs().message(this, texts::EdidFormatError, texts::TitleDevice);
        setStatus(texts::StatusEdidError);
        break;
    case EdidVerdict::ChecksumError:
        dialogs().message(this, texts::EdidChecksumError, texts::TitleDevice);
        setStatus(texts::StatusChecksumError);
        break;
    case EdidVerdict::Valid:
        break;
    }
    // Shown whatever the rules said.
    setGridText(fileLoadLayout(load.image));
    transfer_.gridLoadedFromFile();
}

void EdidSet::saveFile()
{
    const QString path = dialogs().saveFileName(this, texts::SaveAs, texts::EdidFileFilter);
    if (path.isEmpty())
        return;
    const EdidImage image = transfer_.parseWholeGrid(gridText());
    const EdidFileSave save = saveEdidFile(path, image);
    // A failed save shows the path and reason but leaves the status alone. Only a successful save
    // sets the status.
    if (!save.ok) {
        dialogs().message(this, texts::EdidFileSaveFail.arg(path, save.reason), texts::TitleError);
        return;
    }
    setStatus(texts::StatusSaveDone);
}

} // namespace ridadu
