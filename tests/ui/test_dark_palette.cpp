// The window under Fusion and a dark desktop palette: every control that is
// given a face colour of its own keeps text that can be read on it, and the
// Ports button shows its mark. With RIDADU_SCREENSHOT_DIR set, the main window
// is saved there as dark_palette.png.

#include "session/edid_transfer.h"
#include "support/edid_fixture.h"
#include "support/link_port.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/edid/edid_window.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace ridadu;

namespace {
// Relative luminance as sRGB defines it: each channel is linearised, then weighted by how bright
// it appears, green the most. White gives 1 and black gives 0.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// 1 (the same) to 21 (black on white); 4.5 is the least for body text.
double contrast(const QColor &a, const QColor &b)
{
    // Adds 0.05 to both before dividing, so white on black gives 1.05 / 0.05 = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    // Only the roles set here differ from the default palette: light text on dark faces
    // throughout, except black text on the blue highlight.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

QWidget *control(MainWindow &w, const QString &name, int index)
{
    // With index -1 the first widget with that object name is returned; otherwise the one whose
    // index property equals index, for array controls that share one name.
    for (auto *c : w.findChildren<QWidget *>(name))
        if (index < 0 || c->property("index").toInt() == index)
            return c;
    return nullptr;
}
} // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    test::PrivateSettings privateSettings;

private slots:
    // Clearing the settings before each test keeps anything a window saved from carrying over to
    // the next.
    void init() { test::PrivateSettings::clear(); }

    void initTestCase()
    {
        // Fusion takes its colours from the application palette, so the dark palette is what the
        // widgets get; both are set once for the whole run.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

    void textReadableOnItsFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index"); // -1: not an array member
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("text");
        const int window = QPalette::Window, windowText = QPalette::WindowText;
        const int button = QPalette::Button, buttonText = QPalette::ButtonText;
        // Each row names a control, its array index, and the palette roles of its face and of its
        // text.
        QTest::newRow("Connect State frame") << "Frame2" << -1 << window << windowText;
        QTest::newRow("Connected caption") << "Label6" << -1 << window << windowText;
        QTest::newRow("Disconnect caption") << "Label7" << -1 << window << windowText;
        QTest::newRow("Com Select frame") << "Frame3" << -1 << window << windowText;
        QTest::newRow("Com Select list") << "Combo1" << -1 << button << buttonText;
        QTest::newRow("Ports button") << "PortsButton" << -1 << button << buttonText;
        QTest::newRow("Connect button") << "Command7" << -1 << button << buttonText;
        // The crosspoint buttons share the name Command1; index 35 picks one of them.
        QTest::newRow("crosspoint button") << "Command1" << 35 << button << buttonText;
        QTest::newRow("Receive(Hex)")
            << "Text1" << -1 << int(QPalette::Base) << int(QPalette::Text);
    }
    void textReadableOnItsFace()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, face);
        QFETCH(int, text);
        // Each row builds its own rig, so no palette change made during another row carries over.
        test::WindowRig rig;
        QWidget *c = control(rig.window(), name, index);
        QVERIFY(c);
        // The widget's own palette includes any colours the window set on it, not only those of
        // the application palette.
        const QPalette &p = c->palette();
        const QColor ink = p.color(QPalette::ColorRole(text));
        const QColor ground = p.color(QPalette::ColorRole(face));
        QVERIFY2(contrast(ink, ground) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), ground.name())));
    }

    // The three dots of the button beside Com Select are drawn, in its text colour.
    void portsButtonShowsItsMark()
    {
        test::WindowRig rig;
        rig.window().show();
        auto *button = rig.window().findChild<QToolButton *>(QStringLiteral("PortsButton"));
        QVERIFY(button);
        // grab paints the button into an image, so its pixels can be inspected.
        const QImage image = button->grab().toImage();
        const QColor ink = button->palette().color(QPalette::ButtonText);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y) == ink;
        QVERIFY2(inked >= 3 * 4, qPrintable(QString::number(inked))); // three dots of 2 x 2 or more
    }

    // The marks Compare leaves on the grid.
    void compareMarksReadable()
    {
        const QByteArray lg = test::sampleEdid(QStringLiteral("lg-tv-sscr2.bin"));
        QByteArray other = lg;
        // One byte changed, so Compare has a difference to mark.
        other[0x11] = 0x21;
        test::RecordingDialogs dialogs;
        test::LinkPort port;
        EdidTransfer transfer(port);
        EdidWindow w(transfer, nullptr);
        w.show();
        // Scripted file answers, taken in the order in which the two presses ask for files.
        dialogs.openAnswers << test::writeTestFile(dir.filePath("open.bin"), lg)
                            << test::writeTestFile(dir.filePath("other.bin"), other);
        test::press(w.findChild<QPushButton *>(QStringLiteral("Command1")));
        test::press(w.findChild<QPushButton *>(QStringLiteral("Compare")));
        const auto marks =
            w.findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->extraSelections();
        QVERIFY(!marks.isEmpty());
        // Only the first mark is checked. It must set its own foreground, or the contrast would be
        // measured against a colour the mark does not choose.
        const QTextCharFormat &mark = marks.first().format;
        QVERIFY(mark.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(contrast(mark.foreground().color(), mark.background().color()) >= 4.5);
    }

    void screenshot()
    {
        const QString where = qEnvironmentVariable("RIDADU_SCREENSHOT_DIR");
        // Skipped unless the variable is set, so ordinary runs write no file.
        if (where.isEmpty())
            QSKIP("RIDADU_SCREENSHOT_DIR is not set");
        test::WindowRig rig;
        rig.window().show();
        // Waits until the window is exposed, so grab captures a window that has been laid out and
        // painted.
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window()));
        QVERIFY(rig.window().grab().save(QDir(where).filePath("dark_palette.png")));
    }
};

QTEST_MAIN(DarkPaletteTest)
#include "test_dark_palette.moc"
