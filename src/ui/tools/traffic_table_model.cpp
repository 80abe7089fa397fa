/*
 * Presents the traffic log as a flat table whose rows are the sequence numbers from shownFirst_ up
 * to shownEnd_. catchUp moves that range to match the log, removing rows from the front and
 * inserting rows at the end between the model's begin and end calls. clear empties the range
 * without touching the log. data reads each entry by its sequence when it is asked for.
 */
#include "ui/tools/traffic_table_model.h"

#include "core/hex_text.h"
#include "core/texts_tools.h"
#include "session/traffic_log.h"
#include "session/traffic_text.h"

#include <QDateTime>

namespace ridadu {

TrafficTableModel::TrafficTableModel(const TrafficLog &log, QObject *parent)
    : QAbstractTableModel(parent), log_(log), shownFirst_(log.firstSequence()),
      shownEnd_(log.endSequence())
{
}

int TrafficTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shownEnd_ - shownFirst_);
}

int TrafficTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

TrafficEntry TrafficTableModel::entryAt(int row) const
{
    return log_.at(shownFirst_ + row);
}

QVariant TrafficTableModel::data(const QModelIndex &index, int role) const
{
    // Between refreshes the log may already have let go of the first rows.
    if (!index.isValid() || index.row() >= rowCount() ||
        shownFirst_ + index.row() < log_.firstSequence())
        return {};
    // Only display text is given, plus a tooltip on the time column.
    const bool timeTip = role == Qt::ToolTipRole && index.column() == TimeColumn;
    if (role != Qt::DisplayRole && !timeTip)
        return {};
    const qint64 sequence = shownFirst_ + index.row();
    if (index.column() == MeaningColumn)
        return log_.meaningAt(sequence); // worked out only for the column that shows it
    const TrafficEntry entry = log_.withoutMeaningAt(sequence);
    if (timeTip)
        return trafficWallClock(entry) + QStringLiteral(" (") + trafficMonotonic(entry) +
               QStringLiteral(" s)");
    switch (index.column()) {
    case TimeColumn:
        // Local time to the millisecond.
        return QDateTime::fromMSecsSinceEpoch(entry.wallClockMs)
            .toString(QStringLiteral("HH:mm:ss.zzz"));
    case DirectionColumn:
        return trafficDirectionText(entry.direction);
    case BytesColumn:
        return spacedHex(entry.bytes);
    default:
        return {};
    }
}

QVariant TrafficTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return texts::TrafficTime;
    case DirectionColumn:
        return texts::TrafficDirection;
    case BytesColumn:
        return texts::TrafficBytes;
    case MeaningColumn:
        return texts::TrafficMeaning;
    default:
        return {};
    }
}

bool TrafficTableModel::catchUp()
{
    // Rows whose entries the log has let go of leave from the front.
    const qint64 evictedEnd = std::min(log_.firstSequence(), shownEnd_);
    if (evictedEnd > shownFirst_) {
        beginRemoveRows({}, 0, int(evictedEnd - shownFirst_) - 1);
        shownFirst_ = evictedEnd;
        endRemoveRows();
    }
    // Example: rows for 100..149 shown while the log now holds 200..259: all fifty rows were just
    // removed, so both ends jump to 200 and the insertion below adds rows for 200..259 only, never
    // for sequences the log has let go of.
    if (shownFirst_ == shownEnd_)
        shownFirst_ = shownEnd_ = std::max(shownEnd_, log_.firstSequence());
    if (log_.endSequence() == shownEnd_)
        return false;
    // New rows go after the last one: with 30 rows shown and 20 new entries, rows 30..49 are
    // inserted.
    const int first = rowCount();
    beginInsertRows({}, first, first + int(log_.endSequence() - shownEnd_) - 1);
    shownEnd_ = log_.endSequence();
    endInsertRows();
    return true;
}

void TrafficTableModel::clear()
{
    beginResetModel();
    // Both ends at the log's end make an empty table that catchUp fills only with later entries.
    shownFirst_ = shownEnd_ = log_.endSequence();
    endResetModel();
}

} // namespace ridadu
