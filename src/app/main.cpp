#include "ui/main/main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ridadu8r8"));
    QApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    ridadu::MainWindow window;
    window.show();
    return app.exec();
}
