// The floor for start-up: the smallest Qt Widgets program that opens a window
// with one line of text (so fonts are loaded) and, given a port, opens it at
// 9600 8N1 with one QSerialPort and writes the connection check at once, as
// ridadu8r8 does; then it stays, reading whatever the switcher answers, until it is
// ended. Without a port it prints "shown" once the window is shown and quits.
//   minimal_window [--port DEVICE --check HEX]

#include <QApplication>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype portAt = args.indexOf(QStringLiteral("--port"));
    const qsizetype checkAt = args.indexOf(QStringLiteral("--check"));
    QWidget window;
    window.resize(945, 552);
    (new QLabel(QStringLiteral("RIDADU 8R8"), &window))->move(10, 10);
    QSerialPort port;
    QByteArray answer;
    if (portAt > 0 && portAt + 1 < args.size() && checkAt > 0 && checkAt + 1 < args.size()) {
        port.setPortName(args[portAt + 1]);
        port.setBaudRate(QSerialPort::Baud9600);
        if (!port.open(QIODevice::ReadWrite))
            return 1;
        QObject::connect(&port, &QSerialPort::readyRead, [&] { answer += port.readAll(); });
        port.write(QByteArray::fromHex(args[checkAt + 1].toLatin1()));
        port.flush(); // on the wire now, not after the window is shown
        window.show();
        return app.exec();
    }
    window.show();
    QTimer::singleShot(0, [] {
        std::puts("shown");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
