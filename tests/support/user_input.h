#pragma once
// Input as a user's hand gives it, through real events on the real widgets.

class QAbstractButton;
class QComboBox;
class QMenu;
class QWidget;

namespace ridadu::test {

// Opens the list with Alt+Down, walks to row with the arrow keys and takes it
// with Enter, so the box reacts exactly as to a user's choice.
void choose(QComboBox *box, int row);

// A left click on the button, where a user would click it (a radio button or
// check box on its indicator). A button its window keeps hidden has no place to
// click; it is pressed with click(), as UI automation would.
void press(QAbstractButton *button);

// One wheel notch over the widget: delta 120 away from the user, -120 towards.
void wheel(QWidget *widget, int delta);
// Shows window and makes it the active one, as a click on it would; false
// when it did not become active in time.
bool showAndActivate(QWidget &window);

// A right click inside the widget, as the event a right click gives (the offscreen
// platform makes none of its own); the popup menu it opened, or nullptr.
QMenu *rightClick(QWidget *widget);

} // namespace ridadu::test
