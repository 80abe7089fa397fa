#pragma once
// The EDID transfer's view when no window shows it: the grid is a string, the
// status goes nowhere (the transfer announces how it ended), and the time-out is
// a timer of its own. So a
// script downloads and reads exactly as the EDID window does, byte for byte.

#include "session/edid_view.h"

#include <QObject>
#include <QTimer>

namespace ridadu {

class GridlessEdidView : public QObject, public EdidView {
    Q_OBJECT
public:
    explicit GridlessEdidView(int timeOutMs, QObject *parent = nullptr);

    QString gridText() const override { return grid_; }
    void setGridText(const QString &text) { grid_ = text; }
    void clearGrid() override { grid_.clear(); }
    void appendToGrid(const QString &text) override { grid_ += text; }
    void setProgress(double) override {}
    void setStatus(const QString &) override {}
    void startTimeOut() override { timeOut_.start(); }
    void stopTimeOut() override { timeOut_.stop(); }

signals:
    void timedOut();

private:
    QString grid_;
    QTimer timeOut_;
};

} // namespace ridadu
