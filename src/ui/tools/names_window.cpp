/*
 * Edits the room's eight input and eight output names in a free-standing window. Fields are built
 * in two columns and filled from RoomSetup; each field's editingFinished, and hiding the window,
 * call takeFields, which hands every field to setNames and then shows the stored result.
 * RoomSetup's namesChanged refills the fields too, so changes made elsewhere appear here. Import
 * reads at most 64 KiB of JSON and replaces the names only when parsing yields names; export takes
 * the fields first, then writes the stored names through QSaveFile.
 */
#include "ui/tools/names_window.h"

#include "core/texts_tools.h"
#include "session/room_setup.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard_paths.h"
#include "ui/common/save_path.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QValidator>

namespace ridadu {

namespace {
// Import refuses anything longer than this: 65,536 bytes.
constexpr qint64 LargestNamesFile = 64 * 1024;

// A field's length limit counts UTF-16 units, so an emoji would count twice
// or more; this counts the characters a person sees.
class NameLengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid rejects the edit outright, so a field can never hold more than MaxLength characters
    // as ioNameLength counts them.
    State validate(QString &input, int &) const override
    {
        return ioNameLength(input) <= IoNames::MaxLength ? Acceptable : Invalid;
    }
};

QGroupBox *fieldColumn(const QString &caption, const QString &label, const char *objectName,
                       std::array<QLineEdit *, 8> &fields, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *form = new QFormLayout(box);
    // Fields are numbered from 1 in both the label and the "index" property.
    for (int k = 0; k < int(fields.size()); ++k) {
        auto *field = new QLineEdit(box);
        field->setObjectName(QLatin1String(objectName));
        field->setProperty("index", k + 1);
        field->setValidator(new NameLengthValidator(field));
        // Room for the longest name, even in capitals: the size hint's frame
        // and margins around 17 "x", with that text in their place.
        const QFontMetrics metrics = field->fontMetrics();
        // E.g. a size hint of 150 with a 7-pixel "x" and an "M" string measuring 264 gives 150 -
        // 119 + 264 = 295.
        field->setMinimumWidth(field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x') +
                               metrics.horizontalAdvance(QString(IoNames::MaxLength, u'M')));
        field->setAccessibleName(label.arg(k + 1));
        // QFormLayout makes a label for the text and makes it the field's buddy.
        form->addRow(label.arg(k + 1), field);
        fields[std::size_t(k)] = field;
    }
    return box;
}
} // namespace

// Qt::Window makes this a top-level window even though it has a parent.
NamesWindow::NamesWindow(RoomSetup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window), setup_(setup)
{
    setObjectName(QStringLiteral("NamesWindow"));
    setWindowTitle(texts::NamesCaption);
    closeOnEscape(*this); // a name being typed is kept as the window hides

    auto *columns = new QHBoxLayout;
    columns->addWidget(
        fieldColumn(texts::NamesInputs, texts::NamesInput, "inputName", inputFields_, this));
    columns->addWidget(
        fieldColumn(texts::NamesOutputs, texts::NamesOutput, "outputName", outputFields_, this));
    auto *importButton = new QPushButton(texts::NamesImport, this);
    importButton->setObjectName(QStringLiteral("namesImport"));
    auto *exportButton = new QPushButton(texts::NamesExport, this);
    exportButton->setObjectName(QStringLiteral("namesExport"));
    auto *closeButton = new QPushButton(texts::NamesClose, this);
    closeButton->setObjectName(QStringLiteral("namesClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(importButton);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Filled before the fields' signals are connected below.
    showNames(setup_.names());
    for (auto *field : inputFields_)
        connect(field, &QLineEdit::editingFinished, this, &NamesWindow::takeFields);
    for (auto *field : outputFields_)
        connect(field, &QLineEdit::editingFinished, this, &NamesWindow::takeFields);
    // Names changed by other code reach the fields without this window asking.
    connect(&setup_, &RoomSetup::namesChanged, this, &NamesWindow::showNames);
    connect(importButton, &QPushButton::clicked, this, &NamesWindow::importNames);
    connect(exportButton, &QPushButton::clicked, this, &NamesWindow::exportNames);
    connect(closeButton, &QPushButton::clicked, this, &NamesWindow::close);
}

void NamesWindow::showNames(const IoNames &names)
{
    for (int k = 0; k < IoNames::Ports; ++k) {
        inputFields_[std::size_t(k)]->setText(names.inputs[std::size_t(k)]);
        outputFields_[std::size_t(k)]->setText(names.outputs[std::size_t(k)]);
    }
}

// The QWidget destructor deletes the fields only after this body, when the window is no longer a
// NamesWindow, so their signals are cut here first.
NamesWindow::~NamesWindow()
{
    for (auto *field : inputFields_)
        field->disconnect(this);
    for (auto *field : outputFields_)
        field->disconnect(this);
}

void NamesWindow::hideEvent(QHideEvent *event)
{
    // Taken before the base hide, while the fields still hold the text.
    takeFields();
    QWidget::hideEvent(event);
}

void NamesWindow::takeFields()
{
    // Every field is read, not only the one just left, and the whole set is replaced.
    IoNames names;
    for (int k = 0; k < IoNames::Ports; ++k) {
        names.inputs[std::size_t(k)] = inputFields_[std::size_t(k)]->text();
        names.outputs[std::size_t(k)] = outputFields_[std::size_t(k)]->text();
    }
    setup_.setNames(names);
    // setNames may change the names, so the fields are refilled from what was stored.
    showNames(setup_.names()); // as cleaned
}

void NamesWindow::importNames()
{
    const QString path =
        dialogs().openFileName(this, texts::NamesImportCaption, texts::NamesFileFilter);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().message(this, texts::NamesFileUnreadable.arg(path), texts::TitleProgram,
                          file.errorString());
        return;
    }
    // Reading one byte past the limit tells an over-large file from one exactly at the limit
    // without reading the rest.
    const QByteArray json = file.read(LargestNamesFile + 1);
    if (json.size() > LargestNamesFile) {
        dialogs().message(this, texts::NamesImportRefused.arg(path, texts::NamesFileTooLarge),
                          texts::TitleProgram);
        return;
    }
    const IoNamesImport imported = ioNamesFromJson(json);
    // No names means the JSON was refused; its problem text is shown and the current names stay as
    // they are.
    if (!imported.names) {
        dialogs().message(this, texts::NamesImportRefused.arg(path, imported.problem),
                          texts::TitleProgram);
        return;
    }
    setup_.setNames(*imported.names);
    showNames(setup_.names());
}

void NamesWindow::exportNames()
{
    // A field still being edited is taken first, so its text is in the file.
    takeFields();
    const QString path = askSavePath(this, texts::NamesExportCaption, texts::NamesFileFilter);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so any failed step leaves an existing file as
    // it was; the checks short-circuit, so a failed open skips the write.
    if (!file.open(QIODevice::WriteOnly) || file.write(ioNamesToJson(setup_.names())) < 0 ||
        !file.commit())
        dialogs().message(this, texts::NamesExportFailed.arg(path), texts::TitleProgram,
                          file.errorString());
}

} // namespace ridadu
