#pragma once
// What the EDID transfer needs of the open EDID window: its grid, progress bar,
// status text and the wait for an acknowledge. Widget-free, so the session can drive it.

#include <QString>

namespace ridadu {

class EdidView {
public:
    virtual ~EdidView() = default;
    // The grid text with CR LF line breaks, as the units count them.
    virtual QString gridText() const = 0;
    virtual void clearGrid() = 0;
    // Appends at the end of the grid, without starting a new line of its own.
    virtual void appendToGrid(const QString &text) = 0;
    virtual void setProgress(double percent) = 0;
    virtual void setStatus(const QString &text) = 0;
    // (Re)starts the wait for the next acknowledge, or stops it.
    virtual void startTimeOut() = 0;
    virtual void stopTimeOut() = 0;
};

} // namespace ridadu
