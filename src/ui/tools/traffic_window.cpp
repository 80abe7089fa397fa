/*
 * A window over the traffic log: a TrafficTableModel behind a filter proxy feeds the table, and a
 * timer calls refresh only while the window is shown, so the rows follow the log at a fixed pace.
 * Follow keeps the newest row in view, Clear empties the table but not the log, and Save writes
 * the filtered rows as CSV or plain text.
 */
#include "ui/tools/traffic_window.h"

#include "core/texts_tools.h"
#include "session/traffic_log.h"
#include "session/traffic_text.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard_paths.h"
#include "ui/common/save_path.h"
#include "ui/tools/traffic_table_model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ridadu {

TrafficWindow::TrafficWindow(const TrafficLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), model_(new TrafficTableModel(log, this)),
      filtered_(new QSortFilterProxyModel(this)), refreshTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(texts::TrafficCaption);
    resize(820, 480);
    closeOnEscape(*this);

    filtered_->setSourceModel(model_);
    // Column -1 matches the filter text against every column, ignoring case.
    filtered_->setFilterKeyColumn(-1);
    filtered_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    auto *filterLabel = new QLabel(texts::TrafficFilter, this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("trafficFilter"));
    filter_->setPlaceholderText(texts::TrafficFilterHint);
    filter_->setClearButtonEnabled(true);
    filterLabel->setBuddy(filter_);
    filter_->setAccessibleName(texts::TrafficFilter);
    follow_ = new QCheckBox(texts::TrafficFollow, this);
    follow_->setObjectName(QStringLiteral("trafficFollow"));
    follow_->setChecked(true);
    auto *clear = new QPushButton(texts::TrafficClear, this);
    clear->setObjectName(QStringLiteral("trafficClear"));
    auto *save = new QPushButton(texts::TrafficSave, this);
    save->setObjectName(QStringLiteral("trafficSave"));

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("trafficTable"));
    table_->setAccessibleName(QStringLiteral("Line traffic"));
    table_->setModel(filtered_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTabKeyNavigation(false); // Tab leaves the table; arrows move in it
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Fixed row heights and column widths: an insertion never measures other rows.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 4 pixels.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(TrafficTableModel::TimeColumn, 100);
    table_->setColumnWidth(TrafficTableModel::DirectionColumn, 75);
    table_->setColumnWidth(TrafficTableModel::BytesColumn, 300);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("trafficStatus"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(filterLabel);
    controls->addWidget(filter_, 1);
    controls->addWidget(follow_);
    controls->addWidget(clear);
    controls->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);

    // The timer is only started by showEvent.
    refreshTimer_->setInterval(RefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TrafficWindow::refresh);
    // A fixed string, not a pattern: each typed character is matched as itself.
    connect(filter_, &QLineEdit::textChanged, filtered_,
            &QSortFilterProxyModel::setFilterFixedString);
    // Turning Follow on jumps to the newest row at once; turning it off leaves the view where it
    // is.
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            table_->scrollToBottom();
    });
    connect(clear, &QPushButton::clicked, this, &TrafficWindow::clearRows);
    connect(save, &QPushButton::clicked, this, &TrafficWindow::saveRows);
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up before scrolling, so the bottom row is the newest entry.
    refresh();
    // Opened with Follow on, the newest rows are what the user came to see,
    // even when nothing arrived while the window was shut.
    if (follow_->isChecked())
        table_->scrollToBottom();
    refreshTimer_->start();
}

void TrafficWindow::hideEvent(QHideEvent *event)
{
    refreshTimer_->stop(); // a hidden window costs the flood nothing
    QWidget::hideEvent(event);
}

void TrafficWindow::refresh()
{
    // Scrolls only when rows came in with Follow on, so a user reading older rows with Follow off
    // keeps their place.
    if (model_->catchUp() && follow_->isChecked())
        table_->scrollToBottom();
}

void TrafficWindow::clearRows()
{
    model_->clear();
    // The status line also loses its last save message.
    status_->clear();
}

void TrafficWindow::saveRows()
{
    const QString path = askSavePath(this, texts::TrafficSaveCaption, texts::TrafficSaveFilter);
    // A cancelled dialog gives an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    // Catches up first, so the file holds entries up to the moment of saving.
    refresh();
    // "log.CSV" is written as CSV; any other name as plain text lines.
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    QString error;
    if (!writeRows(path, csv, error)) {
        dialogs().message(this, texts::TrafficSaveFailed.arg(path), texts::TitleProgram, error);
        return;
    }
    // The count is of filtered rows, the same rows writeRows wrote.
    status_->setText(texts::TrafficSaved.arg(filtered_->rowCount()).arg(path));
}

// The rows as shown, filter applied, written whole or not at all.
bool TrafficWindow::writeRows(const QString &path, bool csv, QString &error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file stays as it was when anything fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QString text;
    // Only CSV gets a header line.
    if (csv)
        text += trafficCsvHeader() + u'\n';
    for (int row = 0; row < filtered_->rowCount(); ++row) {
        // Proxy rows are mapped back to the model's rows to read their entries.
        const int sourceRow = filtered_->mapToSource(filtered_->index(row, 0)).row();
        const TrafficEntry &entry = model_->entryAt(sourceRow);
        text += (csv ? trafficCsvLine(entry) : trafficTextLine(entry)) + u'\n';
    }
    // The whole text goes out in one UTF-8 write; a failed write or commit reports the file's
    // error text.
    if (file.write(text.toUtf8()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ridadu
