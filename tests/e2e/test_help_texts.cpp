// Every option a program takes is in its --help and its manual page, and
// --help and --version work with no display at all.

#include "cli/ctl_arguments.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace ridadu;

namespace {
struct Run {
    int exitCode = -1;
    QString out;
};

// With no display: the window program must not need one to say what it is.
Run runWithoutDisplay(const QString &program, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

// The option words of a Qt help text's option column: "-h, --help, --help-all".
QStringList optionsListedIn(const QString &help)
{
    static const QRegularExpression row(QStringLiteral("^\\s+(-\\S.*?)(\\s{2,}|$)"));
    static const QRegularExpression word(QStringLiteral("(?<![\\w-])--?[A-Za-z?][\\w-]*"));
    QStringList words;
    for (const QString &line : help.split(u'\n')) {
        const auto m = row.match(line);
        if (!m.hasMatch())
            continue;
        for (auto it = word.globalMatch(m.captured(1)); it.hasNext();)
            words << it.next().captured();
    }
    return words;
}

// The page as it reads: roff's escaped hyphens and font changes undone.
QString manualText(const QString &page)
{
    QFile file(QStringLiteral(RIDADU_TEST_DATA "/../../packaging/%1.1").arg(page));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    return text;
}

bool mentions(const QString &text, const QString &option)
{
    return text.contains(QRegularExpression(
        QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(option))));
}
} // namespace

class HelpTextsTest : public QObject {
    Q_OBJECT
private slots:
    void everyOptionIsDocumented_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("page");
        QTest::newRow("window") << RIDADU_PROGRAM_PATH << "ridadu8r8";
        QTest::newRow("client") << RIDADU_CTL_PATH << "ridadu-ctl";
        QTest::newRow("simulator") << RIDADU_SIM_PATH << "ridadu-sim";
        QTest::newRow("server") << RIDADU_SERVER_PATH << "ridadu-server";
    }
    void everyOptionIsDocumented()
    {
        QFETCH(QString, program);
        QFETCH(QString, page);
        const Run help = runWithoutDisplay(program, {"--help"});
        QCOMPARE(help.exitCode, 0);
        const Run version = runWithoutDisplay(program, {"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.out.contains(QStringLiteral(RIDADU_VERSION)), qPrintable(version.out));

        // The client's parser is its own; the others list what Qt's parser takes.
        const QStringList options =
            page == u"ridadu-ctl" ? ctlOptionWords() : optionsListedIn(help.out);
        QVERIFY(options.contains(QStringLiteral("--help")));
        const QString manual = manualText(page);
        QVERIFY(!manual.isEmpty());
        for (const QString &option : options) {
            if (option == u"-?") // Qt's other spelling of -h, for Windows habits
                continue;
            QVERIFY2(mentions(help.out, option), qPrintable(option + QStringLiteral(" not in --help")));
            QVERIFY2(mentions(manual, option), qPrintable(option + QStringLiteral(" not in the manual page")));
        }
    }

    // The client's help shows --force where it applies.
    void clientHelpShowsForce()
    {
        const QString help = ctlUsage();
        for (const char *verb :
             {"route IN OUT... [--force]", "route IN all [--force]", "recall N [--force]"})
            QVERIFY2(help.contains(QLatin1String(verb)), verb);
    }
};

QTEST_GUILESS_MAIN(HelpTextsTest)
#include "test_help_texts.moc"
