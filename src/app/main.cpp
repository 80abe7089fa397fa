#include "control/control_server.h"
#include "control/sharing_faces.h"
#include "core/port_list_text.h"
#include "core/system_ports.h"
#include "core/texts_tools.h"
#include "session/hangup_notifier.h"
#include "session/switcher_session.h"
#include "session/traffic_log_file.h"
#include "ui/common/dialogs.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Every option the window takes; --help lists them from here.
void addProgramOptions(QCommandLineParser &options, const QCommandLineOption &log)
{
    options.addHelpOption();
    options.addVersionOption();
    options.addOption({QStringLiteral("list-ports"), ridadu::texts::ListPortsOptionHelp});
    options.addOption(log);
}
} // namespace

int main(int argc, char *argv[])
{
    // A log on a pipe whose reader left (| head) must not kill the window: the
    // write fails with EPIPE instead and the log file says so.
    std::signal(SIGPIPE, SIG_IGN);
    // Before any window: it must also work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--list-ports") == 0) {
        QCoreApplication core(argc, argv);
        ridadu::SystemPorts ports;
        ports.table().refresh();
        std::fputs(ridadu::portListText(ports.table()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    const QCommandLineOption logOption(QStringLiteral("log"), ridadu::texts::LogOptionHelp,
                                       ridadu::texts::LogOptionValue);
    // Help and version print and quit before any window, so need no display.
    for (int k = 1; k < argc; ++k)
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0 ||
            std::strcmp(argv[k], "--help-all") == 0 || std::strcmp(argv[k], "--version") == 0 ||
            std::strcmp(argv[k], "-v") == 0) {
            QCoreApplication core(argc, argv);
            QCoreApplication::setApplicationVersion(QStringLiteral(RIDADU_VERSION));
            QCommandLineParser options;
            addProgramOptions(options, logOption);
            options.process(core);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ridadu8r8"));
    QApplication::setOrganizationName(QStringLiteral("ridadu8r8"));
    // Lets a Wayland dock match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ridadu8r8.ridadu8r8"));

    QCommandLineParser options;
    addProgramOptions(options, logOption);
    options.process(app);

    // Refused before any window opens, so nothing runs unlogged by mistake.
    ridadu::TrafficLogFile logFile;
    const bool logging = options.isSet(logOption);
    QString reason;
    if (logging && !logFile.open(options.value(logOption), reason)) {
        std::fprintf(stderr, "ridadu8r8: %s\n",
                     qPrintable(ridadu::texts::LogFileUnwritable.arg(logFile.path(), reason)));
        return 2;
    }

    ridadu::MainWindow window;
    if (logging) {
        // Queued: the failure may come from inside the receive tick.
        QObject::connect(
            &logFile, &ridadu::TrafficLogFile::failed, &window,
            [&](const QString &why) {
                const QString text = ridadu::texts::LogFileStopped.arg(logFile.path(), why);
                std::fprintf(stderr, "ridadu8r8: %s\n", qPrintable(text));
                ridadu::dialogs().message(&window, text, ridadu::texts::TitleProgram);
            },
            Qt::QueuedConnection);
        logFile.follow(window.session().traffic());
    }
    // After logrotate: SIGHUP opens the path again at once. Without a log it
    // keeps its usual meaning.
    std::unique_ptr<ridadu::HangupNotifier> hangup;
    if (logging) {
        hangup = std::make_unique<ridadu::HangupNotifier>();
        QObject::connect(hangup.get(), &ridadu::HangupNotifier::hangup, &logFile,
                         &ridadu::TrafficLogFile::reopen);
    }
    // Looking the icon up reads the desktop's icon themes, which on X takes
    // longer than building the window: after the check, before the window shows.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ridadu8r8")));
    window.show();
    // Videohub panels and the broker see the window's own session, names and
    // locks, as the Sharing window sets them.
    ridadu::SharingFaces faces(window.session(), window.roomSetup(), window.sharing());
    // ridadu-ctl hands its commands to this window while it holds the port.
    ridadu::ControlServer control(window.session());
    QString controlError;
    if (!control.listen(ridadu::controlSocketPath(), &controlError))
        qWarning("ridadu8r8: no control socket for ridadu-ctl: %s", qPrintable(controlError));
    return app.exec();
}
