#pragma once
// Input as a user's hand gives it, through real events on the real widgets.

class QComboBox;
class QWidget;

namespace ridadu::test {

// Opens the list with Alt+Down, walks to row with the arrow keys and takes it
// with Enter, so the box reacts exactly as to a user's choice.
void choose(QComboBox *box, int row);

// One wheel notch over the widget: delta 120 away from the user, -120 towards.
void wheel(QWidget *widget, int delta);

} // namespace ridadu::test
