#pragma once
// A drop-down list that acts only on a deliberate choice from its opened list.
// A stray wheel notch, type-ahead letters or arrow keys on the closed box would
// otherwise change the entry and emit activated, re-routing a live room.
// Alt+Down, Alt+Up, F4 and Space still open the list, so the keyboard path stays.

#include <QComboBox>

namespace ridadu {

class SafeListBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Puts back the entry shown before the last choice, for a choice the
    // device never received.
    void revertChoice();

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int indexBeforeChoice_ = -1;
};

} // namespace ridadu
