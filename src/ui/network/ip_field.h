#pragma once
// One of the four numbers of the IPv4 entry: digits only, 0 to 255. It asks
// the entry to move on or back and hands a pasted dotted address to it.

#include <QLineEdit>

namespace ridadu {

class IpField : public QLineEdit {
    Q_OBJECT
public:
    explicit IpField(QWidget *parent = nullptr);

signals:
    void nextRequested();     // "." after a number, the third digit, Right at the end
    void previousRequested(); // Backspace or Left at the start
    void addressPasted(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pasteClipboard();
};

} // namespace ridadu
