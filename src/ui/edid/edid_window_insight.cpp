// The EDID window's own additions: the live summary, Fix checksums, Verify
// after download and Compare with a file.

#include "core/hex_text.h"
#include "core/texts.h"
#include "model/edid_file.h"
#include "model/edid_grid.h"
#include "model/edid_summary.h"
#include "session/edid_transfer.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_compare_window.h"
#include "ui/edid/edid_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextCursor>

namespace ridadu {

namespace {
// connectInsight reads this setting with false as the default.
const QString VerifyKey = QStringLiteral("edid/verifyAfterDownload");

// Where the CR LF grid text's position pos stands in the text box, which keeps
// one "\n" per line break.
int boxPosition(const QString &crLfText, int pos)
{
    // For example, in "00 01\r\n02" the "02" sits at 7. One CR LF comes before it, so it sits at 6
    // in the box's "00 01\n02".
    return pos - int(QStringView(crLfText).left(pos).count(QStringLiteral("\r\n")));
}
} // namespace

void EdidWindow::connectInsight()
{
    // The saved value is applied before toggled is connected, so restoring it does not write it
    // back through rememberVerify. The transfer is therefore told directly.
    verifyBox_->setChecked(QSettings().value(VerifyKey, false).toBool());
    transfer_.setVerifyAfterDownload(verifyBox_->isChecked());
    connect(verifyBox_, &QCheckBox::toggled, this, &EdidWindow::rememberVerify);
    connect(grid_, &QPlainTextEdit::textChanged, this, &EdidWindow::gridChanged);
    connect(fixChecksumsButton_, &QPushButton::clicked, this, &EdidWindow::fixChecksums);
    connect(compareButton_, &QPushButton::clicked, this, &EdidWindow::compareWithFile);
    refreshSummary();
}

void EdidWindow::rememberVerify(bool on)
{
    transfer_.setVerifyAfterDownload(on);
    QSettings().setValue(VerifyKey, on);
}

void EdidWindow::gridChanged()
{
    // Any change to the text drops the file refusal. A status describing the grid is blanked,
    // while a transfer's own status stays.
    fileRefusal_.clear();
    if (statusAboutGrid_)
        setStatus({});
    refreshSummary();
}

void EdidWindow::refreshSummary()
{
    // Positions of an earlier comparison no longer hold once the text changes.
    highlightGridUnits({});
    const GridValues found = locateGridValues(gridText());
    QString text;
    if (found.fault) {
        text = describeGridFault(*found.fault, 0);
        // An empty grid shows only its own message, without the "No complete EDID" preface.
        if (text != texts::EdidGridEmpty)
            text.prepend(QStringLiteral("No complete EDID in the grid yet.\n\n"));
    } else {
        // The file's size says something only about the image it gave.
        text = edidSummaryText(found.image, found.image == loadedImage_ ? loadedFileSize_ : -1);
    }
    // The refusal is prepended last, so it stands above either the fault text or the summary.
    if (!fileRefusal_.isEmpty())
        text.prepend(fileRefusal_ + QStringLiteral("\n\n"));
    summary_->setPlainText(text);
}

void EdidWindow::fixChecksums()
{
    const QString text = gridText();
    const GridValues found = locateGridValues(text);
    if (found.fault) {
        dialogs().message(this, describeGridFault(*found.fault, 0) + texts::EdidNothingChanged,
                          texts::TitleDevice);
        return;
    }
    // Checksums that are already right cause no edit, so the undo stack and grid are untouched and
    // only the status reports it.
    if (hasEdidChecksum(found.image)) {
        setGridStatus(texts::StatusChecksumsAlreadyRight);
        return;
    }
    // Both values come from the unedited image. Block 0's value is written at byte 127 and block
    // 1's at byte 255.
    const QString first = hexByte(correctChecksum(found.image, 0));
    const QString second = hexByte(correctChecksum(found.image, 1));
    QTextCursor edit(grid_->document());
    edit.beginEditBlock(); // one undo step for both values
    // Each replacement swaps two characters for two, so byte 255's position, taken from the text
    // before the edit, still points at it.
    replaceGridUnit(boxPosition(text, found.positions[127]), first);
    replaceGridUnit(boxPosition(text, found.positions[255]), second);
    edit.endEditBlock();
    // This is set after the edit block because the edit's textChanged would otherwise clear a grid
    // status already shown.
    setGridStatus(texts::StatusChecksumsFixed.arg(first, second));
}

void EdidWindow::replaceGridUnit(int pos, const QString &text)
{
    QTextCursor cursor(grid_->document());
    cursor.setPosition(pos);
    cursor.setPosition(pos + 2, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void EdidWindow::highlightGridUnits(const QList<int> &positions)
{
    // Extra selections only colour the text. They neither enter the document nor fire textChanged,
    // and an empty list removes earlier marks.
    QList<QTextEdit::ExtraSelection> marks;
    for (const int pos : positions) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(grid_->document());
        mark.cursor.setPosition(pos);
        mark.cursor.setPosition(pos + 2, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(255, 214, 102));
        mark.format.setForeground(Qt::black); // readable under a dark palette too
        marks << mark;
    }
    grid_->setExtraSelections(marks);
}

void EdidWindow::compareWithFile()
{
    const QString text = gridText();
    const GridValues found = locateGridValues(text);
    // An incomplete grid is refused before any file is asked for.
    if (found.fault) {
        dialogs().message(this, describeGridFault(*found.fault, 0), texts::TitleDevice);
        return;
    }
    const auto opened = askForFile(texts::CompareTitle);
    // For an unreadable file, askForFile has already shown the reason, so nothing more is said
    // here.
    if (!opened || !opened->ok)
        return;
    const EdidFileLoad &load = *opened;
    QStringList differences;
    QList<int> marked;
    // The comparison is byte by byte. Each differing offset gives a row with the offset, the grid
    // value and the file value, and its unit is marked at its position in the box.
    for (int i = 0; i < EdidSize; ++i) {
        const auto gridValue = found.image[std::size_t(i)];
        const auto fileValue = load.image[std::size_t(i)];
        if (gridValue == fileValue)
            continue;
        differences << texts::CompareRow.arg(hexByte(std::uint8_t(i)), hexByte(gridValue),
                                             hexByte(fileValue));
        marked << boxPosition(text, found.positions[std::size_t(i)]);
    }
    highlightGridUnits(marked);
    // The comparison window is created once and reused by later comparisons.
    if (!compareWindow_)
        compareWindow_ = new EdidCompareWindow(this);
    compareWindow_->showComparison(edidImageHeading(found.image), QFileInfo(load.path).fileName(),
                                   edidImageHeading(load.image), differences);
}

} // namespace ridadu
