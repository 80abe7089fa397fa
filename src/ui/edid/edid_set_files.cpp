// Open EDID and Save as: the grid to and from a ".bin" file.

#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_file.h"
#include "ui/edid/edid_grid.h"
#include "ui/edid/edid_set.h"
#include "ui/edid/edid_transfer.h"

namespace ridadu {

void EdidSet::Command1_Click()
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
    // Shown whatever the rules said; edid_Len ends as the index past the last value.
    setGridText(fileLoadLayout(load.image));
    transfer_.edid_Len = EdidSize;
}

void EdidSet::Command5_Click()
{
    const QString path = dialogs().saveFileName(this, texts::SaveAs, texts::EdidFileFilter);
    if (path.isEmpty())
        return;
    const EdidImage image = parseGrid(gridText(), transfer_.gridCursor);
    const EdidFileSave save = saveEdidFile(path, image);
    if (!save.ok) {
        dialogs().message(this, texts::EdidFileSaveFail.arg(path, save.reason), texts::TitleError);
        return;
    }
    setStatus(texts::StatusSaveDone);
}

} // namespace ridadu
