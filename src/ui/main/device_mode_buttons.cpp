// The buttons along the top of the message area that open the other windows,
// and "Status" beside "Clear".

#include "core/texts.h"
#include "ui/common/dialogs.h"
#include "ui/main/hex_terminal.h"
#include "ui/main/main_window.h"

#include <QDialog>
#include <QPushButton>

namespace ridadu {

namespace {
QPushButton *makeButton(const QString &caption, const char *name, QWidget *parent, int x, int y,
                        int width, bool visible)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, width, 25);
    // The settings and IR buttons exist but stay out of reach in this model.
    b->setVisible(visible);
    return b;
}
} // namespace

void MainWindow::createDeviceModeButtons()
{
    QWidget *area = terminal_; // positions below are inside the message frame
    Command9 = makeButton(texts::EdidSetButton, "Command9", area, 8, 20, 66, true);
    Command4 = makeButton(texts::SetIpButton, "Command4", area, 76, 20, 63, true);
    Command5 = makeButton(texts::SettingButton, "Command5", area, 141, 20, 63, false);
    Command8 = makeButton(texts::IrSetButton, "Command8", area, 206, 20, 63, false);
    Command10 = makeButton(texts::IrMatrixButton, "Command10", area, 271, 20, 75, false);
    Command6 = makeButton(texts::StatusButton, "Command6", area, 272, 336, 65, true);

    connect(Command9, &QPushButton::clicked, this, &MainWindow::Command9_Click);
    connect(Command4, &QPushButton::clicked, this, &MainWindow::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MainWindow::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &MainWindow::Command8_Click);
    connect(Command10, &QPushButton::clicked, this, &MainWindow::Command10_Click);
    connect(Command6, &QPushButton::clicked, this, &MainWindow::Command6_Click);
}

void MainWindow::runDeviceModeWindow(const QByteArray &enter, QDialog &window,
                                     const QByteArray &leave)
{
    sendBytes(enter);
    startWatchdog();
    dialogs().execModal(&window);
    sendBytes(leave); // sent whether or not the switcher acknowledged the mode
}

void MainWindow::Command6_Click()
{
    if (!sendText("bc "))
        reportWriteFailure();
}

} // namespace ridadu
