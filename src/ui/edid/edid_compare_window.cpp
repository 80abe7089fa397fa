/*
 * Builds a dialog of fixed "Grid" and "File" headings over two selectable plain-text heading
 * labels, a verdict line and a list of differing offsets. showComparison refills all of them on
 * each call and brings the window forward, so one window can be shown again for each comparison.
 */
#include "ui/edid/edid_compare_window.h"

#include "core/texts_edid.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace ridadu {

namespace {
QLabel *selectableLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    // The object name lets tests find each label.
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // headings come from the EDID's own bytes
    return label;
}
} // namespace

EdidCompareWindow::EdidCompareWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EdidCompare"));
    setWindowTitle(texts::CompareTitle);
    resize(560, 360);

    auto *layout = new QGridLayout(this);
    // These fixed bold headings are the only labels left to rich text.
    layout->addWidget(new QLabel(QStringLiteral("<b>Grid</b>"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("<b>File</b>"), this), 0, 1);
    gridHeading_ = selectableLabel(this, "GridHeading");
    fileHeading_ = selectableLabel(this, "FileHeading");
    layout->addWidget(gridHeading_, 1, 0);
    layout->addWidget(fileHeading_, 1, 1);
    verdict_ = selectableLabel(this, "CompareVerdict");
    layout->addWidget(verdict_, 2, 0, 1, 2);
    differences_ = new QListWidget(this);
    differences_->setObjectName(QStringLiteral("Differences"));
    differences_->setAccessibleName(QStringLiteral("Offsets where grid and file differ"));
    layout->addWidget(differences_, 3, 0, 1, 2);
    // Row 3 takes all spare height, so the list grows with the window and the labels do not.
    layout->setRowStretch(3, 1);
}

void EdidCompareWindow::showComparison(const QString &gridHeading, const QString &fileName,
                                       const QString &fileHeading, const QStringList &differences)
{
    gridHeading_->setText(gridHeading);
    // The file name goes on the line above its heading.
    fileHeading_->setText(fileName + u'\n' + fileHeading);
    // An empty list gives the same verdict; otherwise the count goes into the text.
    verdict_->setText(differences.isEmpty() ? texts::CompareSame
                                            : texts::CompareDiffers.arg(differences.size()));
    // Cleared first, so a repeated comparison shows no offsets from the last one.
    differences_->clear();
    differences_->addItems(differences);
    show();
    // raise and activateWindow bring an already open window to the front.
    raise();
    activateWindow();
}

} // namespace ridadu
