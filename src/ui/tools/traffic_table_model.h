#pragma once
// The traffic log as a table: time, direction, bytes, meaning. It reads the
// session's log in place and follows it by sequence number, so new entries are
// inserted as rows at the end and evicted ones removed from the front; nothing
// is ever laid out again as a whole.

#include <QAbstractTableModel>

namespace ridadu {

class TrafficLog;
struct TrafficEntry;

class TrafficTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, DirectionColumn, BytesColumn, MeaningColumn, ColumnCount };

    explicit TrafficTableModel(const TrafficLog &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TrafficEntry entryAt(int row) const;
    // Catches up with the log: evicted rows out, new rows in. Returns whether
    // rows were added.
    bool catchUp();
    // Shows only what is recorded from now on; the log itself keeps everything.
    void clear();

private:
    const TrafficLog &log_;
    qint64 shownFirst_ = 0; // sequence of row 0
    qint64 shownEnd_ = 0;   // one past the last row's sequence
};

} // namespace ridadu
