#pragma once
// The "Traffic" window: the session's traffic log as a table with a filter,
// "Follow" to keep the newest row in view, "Clear" and "Save…" (plain text or
// CSV). New entries are taken in batches on a short timer, so a flood on the
// line costs the window a few insertions a second, not one per frame.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace ridadu {

class TrafficLog;
class TrafficTableModel;

class TrafficWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 100;

    explicit TrafficWindow(const TrafficLog &log, QWidget *parent = nullptr);

    // Takes in what the log recorded since the last refresh.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void clearRows();
    void saveRows();
    bool writeRows(const QString &path, bool csv, QString &error) const;

    TrafficTableModel *model_;
    QSortFilterProxyModel *filtered_;
    QTableView *table_;
    QLineEdit *filter_;
    QCheckBox *follow_;
    QLabel *status_;
    QTimer *refreshTimer_;
};

} // namespace ridadu
