/*
 * Stands in for the EDID window: it keeps the grid as a string, discards progress and status, and
 * emits timedOut from a single-shot timer.
 */
#include "control/gridless_edid_view.h"

namespace ridadu {

GridlessEdidView::GridlessEdidView(int timeOutMs, QObject *parent) : QObject(parent)
{
    timeOut_.setSingleShot(true);
    timeOut_.setInterval(timeOutMs);
    connect(&timeOut_, &QTimer::timeout, this, &GridlessEdidView::timedOut);
}

} // namespace ridadu
