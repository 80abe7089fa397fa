#pragma once
// The row below the crosspoint grid: "All:", "Recall:" and "Save:" lists and
// the "Reset" button. It announces the user's choices (1-based input or preset).

#include <QObject>

class QWidget;

namespace ridadu {

class SelectorRow : public QObject {
    Q_OBJECT
public:
    explicit SelectorRow(QWidget *window);

signals:
    void routeAllChosen(int input);
    void recallChosen(int preset);
    void saveChosen(int preset);
    void resetClicked();
};

} // namespace ridadu
