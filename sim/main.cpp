// ridadu-sim: plays the 8x8 HDMI matrix switcher on a pseudo-terminal (or a
// local TCP port), so the program can be run and tested without the hardware.

#include "core/quit_on_signal.h"
#include "sim/front_panel.h"
#include "sim/sim_session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>

using namespace ridadu::sim;

namespace {

// Bad command lines exit with status 2. Runtime failures in main exit with 1.
constexpr int UsageError = 2;

const char *const Description =
    "Simulates the 8-input, 8-output HDMI matrix switcher on a pseudo-terminal.\n"
    "Prints the device path as the first line of standard output, then logs every\n"
    "frame and line received (<-) and sent (->) on standard error.";

// Rejects non-numbers, zero, negatives and values above max. For example "9600" passes for --baud,
// and "0" does not.
std::optional<qint64> positiveNumber(const QString &text, qint64 max)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 1 || value > max)
        return std::nullopt;
    return value;
}

// image is set only when parsing succeeded, and error is set otherwise. input is 0-based.
struct StoredEdid {
    int input = 0;
    std::optional<QByteArray> image;
    QString error;
};

// "N:FILE": input 1-8 and an EDID file of at most 256 bytes.
StoredEdid storedEdid(const QString &value)
{
    StoredEdid stored;
    const qsizetype colon = value.indexOf(u':');
    bool ok = false;
    // colon > 0 requires a non-empty N before the colon. With no colon, or ":FILE", toInt never
    // runs, ok stays false and the value is rejected. Example: "3:edid.bin" gives input 2.
    stored.input = colon > 0 ? value.left(colon).toInt(&ok) - 1 : -1;
    if (!ok || stored.input < 0 || stored.input > 7) {
        stored.error = QStringLiteral("--edid-file needs N:FILE with N 1-8, not '%1'").arg(value);
        return stored;
    }
    QFile file(value.mid(colon + 1));
    if (!file.open(QIODevice::ReadOnly)) {
        stored.error =
            QStringLiteral("--edid-file: %1: %2").arg(file.fileName(), file.errorString());
        return stored;
    }
    // Asking for 257 bytes is enough to tell a file over 256 bytes without reading all of it.
    const QByteArray bytes = file.read(257);
    if (bytes.isEmpty() || bytes.size() > 256) {
        stored.error =
            QStringLiteral("--edid-file: %1 must hold 1 to 256 bytes").arg(file.fileName());
        return stored;
    }
    stored.image = bytes;
    return stored;
}

// Returns the exit status so callers can write "return usageError(...)" directly.
int usageError(const QString &message)
{
    std::fprintf(stderr, "ridadu-sim: %s\nTry 'ridadu-sim --help'.\n", qPrintable(message));
    return UsageError;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ridadu-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make PATH a symbolic link to the device."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption noPace(QStringLiteral("no-pace"),
                                    QStringLiteral("Send at full speed instead of paced."));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("Pace output at N baud, 8N1 (default 9600)."),
                                  QStringLiteral("N"), QStringLiteral("9600"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Receive and log, never answer."));
    const QCommandLineOption edidFails(
        QStringLiteral("edid-read-fails"),
        QStringLiteral("Answer EDID reads with the failure frame 0x16."));
    const QCommandLineOption dropAck(QStringLiteral("drop-ack"),
                                     QStringLiteral("Do not send the Nth reply (counting from 1)."),
                                     QStringLiteral("N"));
    const QCommandLineOption noise(
        QStringLiteral("noise"),
        QStringLiteral("Before each reply send junk bytes or a text line."),
        QStringLiteral("junk|text"));
    const QCommandLineOption closeAfter(
        QStringLiteral("close-after"),
        QStringLiteral("After receiving N bytes close the device and exit with status 0."),
        QStringLiteral("N"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No log."));
    const QCommandLineOption edidFile(
        QStringLiteral("edid-file"),
        QStringLiteral("Start input N's EDID store with the bytes of FILE (may be repeated)."),
        QStringLiteral("N:FILE"));
    const QCommandLineOption corruptEdid(
        QStringLiteral("corrupt-edid-byte"),
        QStringLiteral("Store the byte at OFFSET (0-255) of every EDID write with its lowest bit "
                       "flipped, so a read-back differs."),
        QStringLiteral("OFFSET"));

    const QCommandLineOption tcp(
        QStringLiteral("tcp"),
        QStringLiteral("Serve on 127.0.0.1:PORT, like a serial device server, instead of a "
                       "pseudo-terminal; 0 takes any free port. Prints tcp://127.0.0.1:PORT."),
        QStringLiteral("PORT"));
    const QCommandLineOption chatter(
        QStringLiteral("chatter"),
        QStringLiteral("Send a routing report (output 2, input 3) every MS milliseconds."),
        QStringLiteral("MS"));
    const QCommandLineOption stuckOutputs(
        QStringLiteral("stuck-outputs"),
        QStringLiteral("Outputs (comma list, e.g. 3,5) that ignore every route, as behind a "
                       "failing output card; a route's echo leaves them out."),
        QStringLiteral("LIST"));
    const QCommandLineOption frontPanel(
        QStringLiteral("front-panel"),
        QStringLiteral("Read changes made at the switcher from standard input, one a line: "
                       "'route IN OUT...' (OUT: 1-8, a comma list or all) moves the routing "
                       "and sends nothing, as the front panel or the IR remote does."));
    parser.addOptions({link, noPace, baud, silent, edidFails, dropAck, noise, closeAfter, quiet,
                       edidFile, corruptEdid, tcp, chatter, stuckOutputs, frontPanel});
    const QCommandLineOption version = parser.addVersionOption();

    // parse() rather than process(), so parse errors also go through usageError, and help and
    // version are printed and returned from here.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // The options that addHelpOption made are not kept, so they are checked by name.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs("ridadu-sim " RIDADU_VERSION "\n", stdout);
        return 0;
    }
    // The simulator takes no positional arguments at all.
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    SimOptions options;
    options.linkPath = parser.value(link);
    options.edidReadFails = parser.isSet(edidFails);
    options.quiet = parser.isSet(quiet);
    options.replies.silent = parser.isSet(silent);

    // --baud is checked even with --no-pace, so a bad value is an error either way. Without the
    // option it defaults to "9600".
    const auto rate = positiveNumber(parser.value(baud), 4'000'000);
    if (!rate)
        return usageError(
            QStringLiteral("--baud needs a positive number, not '%1'").arg(parser.value(baud)));
    // Baud 0 tells PacedWriter to send unpaced.
    options.baud = parser.isSet(noPace) ? 0 : int(*rate);

    if (parser.isSet(dropAck)) {
        const auto n = positiveNumber(parser.value(dropAck), INT_MAX);
        if (!n)
            return usageError(QStringLiteral("--drop-ack needs a positive number, not '%1'")
                                  .arg(parser.value(dropAck)));
        // The bound of INT_MAX above keeps this cast lossless.
        options.replies.dropAck = int(*n);
    }
    if (parser.isSet(closeAfter)) {
        const auto n = positiveNumber(parser.value(closeAfter), INT64_MAX);
        if (!n)
            return usageError(QStringLiteral("--close-after needs a positive number, not '%1'")
                                  .arg(parser.value(closeAfter)));
        options.closeAfter = *n;
    }
    if (parser.isSet(chatter)) {
        // The interval is capped at 3,600,000 ms, one hour, which also fits the int.
        const auto ms = positiveNumber(parser.value(chatter), 3'600'000);
        if (!ms)
            return usageError(QStringLiteral("--chatter needs a positive number, not '%1'")
                                  .arg(parser.value(chatter)));
        options.chatterMs = int(*ms);
    }
    if (parser.isSet(stuckOutputs)) {
        // The value is split on commas only, and outputMask trims each word, so "3, 5" works and
        // gives 0x14. An empty value yields one empty word and is rejected.
        const auto mask = outputMask(parser.value(stuckOutputs).split(u','));
        if (!std::holds_alternative<std::uint8_t>(mask))
            return usageError(QStringLiteral("--stuck-outputs needs outputs 1-8 like 3,5, not '%1'")
                                  .arg(parser.value(stuckOutputs)));
        options.stuckOutputs = std::get<std::uint8_t>(mask);
    }
    // Nothing checks whether standard input is a terminal or a pipe. Lines are read either way.
    options.frontPanel = parser.isSet(frontPanel);
    if (parser.isSet(noise)) {
        const QString kind = parser.value(noise);
        if (kind == u"junk")
            options.replies.noise = Noise::Junk;
        else if (kind == u"text")
            options.replies.noise = Noise::Text;
        else
            return usageError(QStringLiteral("--noise takes junk or text, not '%1'").arg(kind));
    }
    if (parser.isSet(corruptEdid)) {
        bool ok = false;
        // Base 0 follows C prefixes, so "0x10" and "16" both name offset 16.
        const int offset = parser.value(corruptEdid).toInt(&ok, 0);
        if (!ok || offset < 0 || offset > 255)
            return usageError(QStringLiteral("--corrupt-edid-byte needs an offset 0-255, not '%1'")
                                  .arg(parser.value(corruptEdid)));
        options.corruptEdidOffset = offset;
    }
    // Each repeated --edid-file is parsed in order, and the first bad one ends the program with
    // its own message.
    for (const QString &value : parser.values(edidFile)) {
        const auto stored = storedEdid(value);
        if (!stored.image)
            return usageError(stored.error);
        options.storedEdids.append({stored.input, *stored.image});
    }
    // The option was given but its value is empty, e.g. --link "".
    if (parser.isSet(link) && options.linkPath.isEmpty())
        return usageError(QStringLiteral("--link needs a path"));
    if (parser.isSet(tcp)) {
        bool ok = false;
        // Port 0 passes and lets the endpoint take any free port.
        const uint port = parser.value(tcp).toUInt(&ok);
        if (!ok || port > 65535)
            return usageError(QStringLiteral("--tcp needs a port from 0 to 65535, not '%1'")
                                  .arg(parser.value(tcp)));
        // A symbolic link only makes sense for a device node, so the two options exclude each
        // other.
        if (parser.isSet(link))
            return usageError(QStringLiteral("--link is for the pseudo-terminal, not --tcp"));
        options.tcpPort = quint16(port);
    }

    // Installed before the session exists, so a signal during start-up also ends through the event
    // loop.
    if (!ridadu::quitOnSignals()) {
        std::fputs("ridadu-sim: cannot install signal handlers\n", stderr);
        return 1;
    }
    SimSession session(options);
    QString error;
    if (!session.start(&error)) {
        std::fprintf(stderr, "ridadu-sim: %s\n", qPrintable(error));
        return 1;
    }
    // finished carries the exit status, which becomes app.exec()'s return. It is emitted from
    // onReceived, so only while the loop runs.
    QObject::connect(&session, &SimSession::finished, &app, &QCoreApplication::exit);
    // The device path must be the first line of standard output. The flush pushes it out even when
    // stdout is a pipe and fully buffered.
    std::printf("%s\n", qPrintable(session.devicePath()));
    std::fflush(stdout);
    return app.exec();
}
