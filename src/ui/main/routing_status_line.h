#pragma once
// A line beside the first output's number that says, without a box, what
// became of staged routes or of an Undo that could not do all of it.

#include <QLabel>

namespace ridadu {

class RoutingStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit RoutingStatusLine(QWidget *window);
    void say(const QString &text);
};

} // namespace ridadu
