#pragma once
// The line under the crosspoint grid that says when outputs did not take a
// route: no box to dismiss, so a live room is never held up by it. It clears
// once a later request has been taken in full.

#include <QLabel>

namespace ridadu {

class RouteCheck;

class RouteCheckLine : public QLabel {
    Q_OBJECT
public:
    RouteCheckLine(RouteCheck &check, QWidget *window);
};

} // namespace ridadu
