#pragma once
// Lets only hex digits, space, backspace and character 16 through to a text
// box. Editing keys (Backspace, Delete), keys that type nothing (arrows) and the
// standard clipboard and undo shortcuts pass; everything else typed, Enter
// included, is discarded.

#include <QObject>

namespace ridadu {

class HexKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isAllowedCharacter(char16_t c);
    // Installs one shared filter on the widget.
    static void install(QObject *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ridadu
