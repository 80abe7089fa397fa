/*
 * Lists the serial devices and the COM numbers a PortTable gives them, and lets the user give or
 * clear a number or point one at a network address. showRows builds the table from the table's
 * devices plus numbers in use with no present device; refresh first has the PortTable re-scan, and
 * runs at construction, on every show and whenever the device monitor, which runs only while the
 * window is shown, reports a possible change. Each cell keeps in Qt::UserRole the row's number
 * (COM column) or the value a number is given, and the give and clear actions read the selection
 * back from there. Checkbox and spin box changes go straight into the PortTable.
 */
#include "ui/tools/ports_window.h"

#include "core/port_table.h"
#include "core/tcp_address.h"
#include "core/texts.h"
#include "core/texts_routing.h"
#include "core/texts_sharing.h"
#include "session/keep_in_step.h"
#include "ui/common/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace ridadu {

namespace {
// Same order as the header labels; the values index Row::cells and the selection columns.
enum Column {
    ComColumn,
    DeviceColumn,
    ByIdColumn,
    DescriptionColumn,
    MakerColumn,
    SerialColumn,
    OriginColumn
};

// One table row before sorting; number 0 sorts last, and value is what each non-COM cell keeps
// under Qt::UserRole.
struct Row {
    int number = 0; // 0: none
    QString value;  // what a number is given: the device's key, or the stored value
    QStringList cells;
};

bool permissionDenied(const QString &path)
{
    // Only EACCES counts: a missing path or any other error shows no permission note.
    return ::access(path.toLocal8Bit().constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

// Names the widget and hands it back, so creating and naming fit in one expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// autoReconnectChanged may be empty; it is checked before each call.
PortsWindow::PortsWindow(PortTable &table, std::function<void(bool)> autoReconnectChanged,
                         QWidget *parent)
    : QDialog(parent), table_(table), autoReconnectChanged_(std::move(autoReconnectChanged))
{
    setObjectName(QStringLiteral("PortsWindow"));
    setWindowTitle(texts::PortsTitle);
    resize(900, 380);

    // Seven columns, one per Column value.
    rows_ = named(new QTableWidget(0, 7, this), "PortsTable");
    rows_->setAccessibleName(QStringLiteral("Serial devices and their COM numbers"));
    rows_->setHorizontalHeaderLabels({texts::ComColumn, texts::DeviceColumn, texts::ByIdLabel,
                                      texts::DescriptionColumn, texts::MakerColumn,
                                      texts::SerialNumberColumn, texts::OriginColumn});
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; numbers change only through the buttons below.
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->verticalHeader()->hide();
    // Columns as wide as what they hold, the last taking the rest: the table
    // fills the window whatever rows come and go.
    rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rows_->horizontalHeader()->setStretchLastSection(true);

    numberBox_ = named(new QSpinBox(this), "PortNumber");
    // The prefix shows e.g. "COM5" while value() stays 5.
    numberBox_->setRange(PortTable::LowestPort, PortTable::HighestPort);
    numberBox_->setPrefix(QStringLiteral("COM"));
    auto *giveNumber = named(new QPushButton(texts::GiveNumberButton, this), "GiveNumber");
    auto *clearNumber = named(new QPushButton(texts::ClearNumberButton, this), "ClearNumber");
    addressEdit_ = named(new QLineEdit(this), "ServerAddress");
    addressEdit_->setPlaceholderText(texts::AddressPlaceholder);
    auto *giveAddress = named(new QPushButton(texts::GiveAddressButton, this), "GiveAddress");
    permissionNote_ = named(new QLabel(this), "PermissionNote");
    permissionNote_->setWordWrap(true);
    permissionNote_->hide();
    autoReconnectBox_ = named(new QCheckBox(texts::AutoReconnectBox, this), "AutoReconnect");
    // Initial states are set before the toggled connections below, so setting them writes nothing
    // back.
    autoReconnectBox_->setChecked(table_.autoReconnect());
    keepInStepBox_ = named(new QCheckBox(texts::KeepInStepBox, this), "KeepInStep");
    keepInStepBox_->setChecked(table_.keepInStep());
    keepInStepSeconds_ = named(new QSpinBox(this), "KeepInStepSeconds");
    keepInStepSeconds_->setRange(1, KeepInStep::MaxIntervalSeconds);
    keepInStepSeconds_->setSuffix(texts::KeepInStepUnit);
    keepInStepSeconds_->setValue(table_.keepInStepSeconds());
    keepInStepSeconds_->setAccessibleName(QStringLiteral("Keep in step interval"));
    // A modal window would hold the Sharing window too: it closes to make way.
    auto *sharing = named(new QPushButton(texts::ShowSharing, this), "ShowSharing");
    // The ellipsis is dropped so a screen reader does not read it out.
    sharing->setAccessibleName(QString(texts::ShowSharing).remove(u'…'));
    // done() ends the dialog with a result the opener can tell apart from an ordinary close.
    connect(sharing, &QPushButton::clicked, this, [this] { done(SharingAsked); });

    auto *numberRow = new QHBoxLayout;
    auto *numberLabel = new QLabel(texts::NumberLabel, this);
    numberLabel->setBuddy(numberBox_); // the box's name for a screen reader
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(numberBox_);
    numberRow->addWidget(giveNumber);
    numberRow->addWidget(clearNumber);
    numberRow->addStretch();
    auto *addressRow = new QHBoxLayout;
    auto *addressLabel = new QLabel(texts::AddressLabel, this);
    addressLabel->setBuddy(addressEdit_);
    addressRow->addWidget(addressLabel);
    // Stretch 1 gives the address field the row's spare width.
    addressRow->addWidget(addressEdit_, 1);
    addressRow->addWidget(giveAddress);
    auto *layout = new QVBoxLayout(this);
    // Stretch 1 gives the table the window's spare height.
    layout->addWidget(rows_, 1);
    layout->addWidget(permissionNote_);
    layout->addLayout(numberRow);
    layout->addLayout(addressRow);
    auto *keepInStepRow = new QHBoxLayout;
    keepInStepRow->addWidget(keepInStepBox_);
    keepInStepRow->addWidget(keepInStepSeconds_);
    keepInStepRow->addStretch();
    layout->addLayout(keepInStepRow);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(autoReconnectBox_);
    lastRow->addStretch();
    lastRow->addWidget(sharing);
    layout->addLayout(lastRow);

    connect(giveNumber, &QPushButton::clicked, this, &PortsWindow::giveNumber);
    connect(clearNumber, &QPushButton::clicked, this, &PortsWindow::clearNumber);
    connect(giveAddress, &QPushButton::clicked, this, &PortsWindow::giveAddress);
    connect(autoReconnectBox_, &QCheckBox::toggled, this, [this](bool on) {
        table_.setAutoReconnect(on);
        if (autoReconnectChanged_)
            autoReconnectChanged_(on);
    });
    connect(keepInStepBox_, &QCheckBox::toggled, this,
            [this](bool on) { table_.setKeepInStep(on); });
    // Each step of the spin box is written to the table at once.
    connect(keepInStepSeconds_, &QSpinBox::valueChanged, this,
            [this](int seconds) { table_.setKeepInStepSeconds(seconds); });
    // Selecting a numbered row copies its number into the box; an unnumbered row leaves the box as
    // it was.
    connect(rows_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (selectedNumber() > 0)
            numberBox_->setValue(selectedNumber());
    });
    // Connected now, but the monitor only starts in showEvent.
    connect(&deviceMonitor_, &DeviceMonitor::devicesMayHaveChanged, this, &PortsWindow::refresh);
    // Fills the table before the first show.
    refresh();
}

void PortsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Catches changes made while hidden, when the monitor was stopped.
    refresh();
    deviceMonitor_.start(); // only while open: listing devices is not free
}

void PortsWindow::hideEvent(QHideEvent *event)
{
    deviceMonitor_.stop();
    QDialog::hideEvent(event);
}

void PortsWindow::refresh()
{
    // Re-scans first, so showRows works from current devices.
    table_.refresh();
    showRows();
}

// Marks the open port without re-scanning; only the rows are redrawn.
void PortsWindow::showOpenPort(int number, const QString &devicePath)
{
    openNumber_ = number;
    openDevice_ = devicePath;
    showRows();
}

namespace {
// Environment names the number; Chosen and Automatic have fixed texts; Fallback, and any value
// outside the four cases, shows number - 1, e.g. 3 for COM4.
QString originText(const PortTable &table, int number)
{
    switch (table.origin(number)) {
    case PortOrigin::Environment:
        return texts::OriginEnvironment.arg(number);
    case PortOrigin::Chosen:
        return texts::OriginChosen;
    case PortOrigin::Automatic:
        return texts::OriginAutomatic;
    case PortOrigin::Fallback:
        break;
    }
    return texts::OriginFallback.arg(number - 1);
}

// "USB serial" in use becomes "USB serial, " plus InUseHere; an empty description becomes
// InUseHere alone.
QString describedInUse(const QString &description, bool inUse)
{
    if (!inUse)
        return description;
    return description.isEmpty() ? texts::InUseHere
                                 : description + QStringLiteral(", ") + texts::InUseHere;
}
} // namespace

void PortsWindow::showRows()
{
    QList<Row> rows;
    QStringList denied;
    const auto inUse = [this](const QString &path) {
        // With no port open, openDevice_ is empty and no path matches.
        return !openDevice_.isEmpty() && path == openDevice_;
    };
    // One row per present device, number 0 when unassigned; the COM cell is filled after sorting,
    // and the by-id column shows only the last path segment.
    for (const SerialDevice &device : table_.devices()) {
        const int number = table_.numberOf(device).value_or(0);
        rows.append({number,
                     device.key(),
                     {QString(), device.path, device.byIdPath.section(u'/', -1),
                      describedInUse(device.description, inUse(device.path)), device.manufacturer,
                      device.serialNumber, number > 0 ? originText(table_, number) : QString()}});
        if (permissionDenied(device.path))
            denied << device.path;
    }
    for (int n : table_.numbersInUse()) {
        const QString value = table_.assignment(n);
        const bool open = n == openNumber_ && inUse(table_.resolve(n));
        // Skipped when a present device holds the number (its row already exists), or when nothing
        // is stored and the number is not the open port.
        if ((value.isEmpty() && !open) || table_.presentDevice(n))
            continue;
        // The stored value is shown, or the resolved path when nothing is stored.
        const QString device = value.isEmpty() ? table_.resolve(n) : value;
        // A TCP address reads as a network server, marked in use when open; anything else reads as
        // in use or not present.
        const QString description = looksLikeTcpAddress(value)
                                        ? describedInUse(texts::NetworkServer, open)
                                        : (open ? texts::InUseHere : texts::NotPresent);
        rows.append({n,
                     device,
                     {QString(), device, QString(), description, QString(), QString(),
                      originText(table_, n)}});
    }
    // Numbered rows ascend and 0 counts as INT_MAX, so numbers 5, 0, 2 show as 2, 5, 0;
    // stable_sort keeps unnumbered rows in device order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return (a.number == 0 ? INT_MAX : a.number) < (b.number == 0 ? INT_MAX : b.number);
    });

    QString shown;
    for (Row &row : rows) {
        row.cells[ComColumn] = row.number > 0 ? QStringLiteral("COM%1").arg(row.number) : QString();
        // Tab- and newline-joined cells make a fingerprint of the whole table.
        shown += row.cells.join(u'\t') + u'\n';
    }
    if (shown == shownRows_)
        return; // keep the user's selection while nothing changed
    shownRows_ = shown;
    // The selection is remembered by value before rebuilding and chosen again below if that value
    // is still listed.
    const QString selected = selectedDevice();
    // Each setItem replaces the old item, which the table owns and deletes.
    rows_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].cells.size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r].cells[c]);
            // The COM column keeps the number, every other column the device key or stored value.
            item->setData(Qt::UserRole,
                          c == ComColumn ? QVariant(rows[r].number) : QVariant(rows[r].value));
            rows_->setItem(r, c, item);
        }
        if (rows[r].value == selected)
            rows_->selectRow(r);
    }
    // Shown when any listed device refuses read and write access; the text names each such path.
    permissionNote_->setVisible(!denied.isEmpty());
    permissionNote_->setText(texts::NoPermission.arg(denied.join(QStringLiteral(", "))) + u' ' +
                             texts::DialoutHint);
}

int PortsWindow::selectedNumber() const
{
    // Single selection gives at most one row; 0 when nothing is selected.
    const auto selected = rows_->selectionModel()->selectedRows(ComColumn);
    return selected.isEmpty() ? 0 : selected.first().data(Qt::UserRole).toInt();
}

QString PortsWindow::selectedDevice() const
{
    const auto selected = rows_->selectionModel()->selectedRows(DeviceColumn);
    return selected.isEmpty() ? QString() : selected.first().data(Qt::UserRole).toString();
}

// Returns void so callers can end with return refuse(...).
void PortsWindow::refuse(const QString &reason)
{
    dialogs().message(this, reason, texts::TitleWarning);
}

void PortsWindow::giveNumber()
{
    const QString device = selectedDevice();
    if (device.isEmpty())
        return refuse(texts::NothingSelected);
    // The table decides whether the number may go to this device; its reason is shown on refusal,
    // and on success refresh re-scans and redraws.
    const PortChange change = table_.assign(numberBox_->value(), device);
    if (!change.ok)
        return refuse(change.reason);
    refresh();
}

void PortsWindow::clearNumber()
{
    // A selected row is needed first; a selected row without a number gets its own refusal.
    if (selectedDevice().isEmpty())
        return refuse(texts::NothingSelected);
    const int number = selectedNumber();
    if (number == 0)
        return refuse(texts::NoNumberToClear);
    const PortChange change = table_.clear(number);
    if (!change.ok)
        return refuse(change.reason);
    refresh();
}

void PortsWindow::giveAddress()
{
    // Needs no selected row; the field is cleared only on success, so a refused address can be
    // corrected.
    const PortChange change = table_.assign(numberBox_->value(), addressEdit_->text());
    if (!change.ok)
        return refuse(change.reason);
    addressEdit_->clear();
    refresh();
}

} // namespace ridadu
