#include "core/port_list_text.h"
#include "core/system_ports.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Before any window: it must also work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--list-ports") == 0) {
        QCoreApplication core(argc, argv);
        ridadu::SystemPorts ports;
        ports.table().refresh();
        std::fputs(ridadu::portListText(ports.table()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ridadu8r8"));
    QApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    // Lets a Wayland dock match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ridadu8r8.ridadu8r8"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ridadu8r8")));
    ridadu::MainWindow window;
    window.show();
    return app.exec();
}
