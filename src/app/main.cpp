#include "session/control_server.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ridadu8r8"));
    QApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    // Lets a Wayland dock match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ridadu8r8.ridadu8r8"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ridadu8r8")));
    ridadu::MainWindow window;
    window.show();
    // ridadu-ctl hands its commands to this window while it holds the port.
    ridadu::ControlServer control(window.session());
    QString controlError;
    if (!control.listen(ridadu::controlSocketPath(), &controlError))
        qWarning("ridadu8r8: no control socket for ridadu-ctl: %s", qPrintable(controlError));
    return app.exec();
}
