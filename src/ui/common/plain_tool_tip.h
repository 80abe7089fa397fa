#pragma once
// Tooltips that carry text from outside (the user's port names) shown as plain
// text. Qt takes a tooltip that looks like markup as rich text and loads the
// images it names: "<img src=/dev/zero>" would exhaust memory.

class QWidget;

namespace ridadu {

// From now on widget's tooltip is shown as the plain text it holds.
void showToolTipAsPlainText(QWidget *widget);

} // namespace ridadu
