// The smallest Qt Widgets program that opens a window; prints "shown" once the
// window has been shown and the event loop runs, then quits. With --label the
// window holds one line of text, so the cost of loading fonts is included.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(945, 552);
    if (argc > 1 && QByteArray(argv[1]) == "--label")
        (new QLabel(QStringLiteral("RIDADU 8R8"), &window))->move(10, 10);
    window.show();
    QTimer::singleShot(0, [] {
        std::puts("shown");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
