// The settings window on a real pseudo-terminal: what each choice puts on the
// wire, the restart message, unlocking the long-cable options, copying EDID
// and factory reset.

#include "core/texts.h"
#include "support/link_port.h"
#include "support/private_settings.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/settings/settings_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ridadu;
using test::LinkPort;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
using Click = QPair<QString, int>; // option array name, index

// Option arrays share one object name and differ by their "index" property. The loop returns the
// first child whose index matches, or null. Callers such as longCableEnabled dereference the
// result, so the index has to exist.
template <typename T> T *member(QWidget &w, const QString &name, int index)
{
    for (T *c : w.findChildren<T *>(name))
        if (c->property("index").toInt() == index)
            return c;
    return nullptr;
}

// An opened settings window on a pty: "sts" has already been read off.
struct OpenSetting {
    // Members are built in order. The pty exists before the port opens its slave path, and the
    // window is destroyed first, before the port it writes to.
    PtyPair pty;
    LinkPort port;
    RecordingDialogs dialogs;
    std::unique_ptr<SettingsWindow> w;

    // If the slave cannot be opened, w stays null and opened stays empty. Every test checks s.w
    // before using it.
    OpenSetting()
    {
        if (!port.open(pty.slavePath()))
            return;
        w = std::make_unique<SettingsWindow>(port);
        w->show();
        // Reading the five bytes of "sts\r\n" here means each test's first read starts at the
        // command its own action caused.
        opened = pty.read(5);
    }
    QByteArray opened;

    QRadioButton *option(const QString &name, int index)
    {
        return member<QRadioButton>(*w, name, index);
    }
    QComboBox *list(const char *name) { return w->findChild<QComboBox *>(name); }
    QPushButton *button(const char *name) { return w->findChild<QPushButton *>(name); }
    QString status() { return w->findChild<QStatusBar *>("SetStaBar")->currentMessage(); }
    // A pick the user makes, as the list reports it.
    void pick(const char *name, int index) { test::choose(list(name), index); }
    // Answers the password prompt with entry (OK), or Cancel when entry is null.
    void unlockWith(const QString &entry)
    {
        // The prompt's result is returned as the modal's exit code. The window therefore sees
        // Accepted or Rejected exactly as the pressed button set it.
        dialogs.onModal = [entry](QDialog *prompt) {
            if (entry.isNull()) {
                test::press(prompt->findChild<QPushButton *>("Command2"));
            } else {
                prompt->findChild<QLineEdit *>("Text1")->setText(entry);
                test::press(prompt->findChild<QPushButton *>("Command1"));
            }
            return int(prompt->result());
        };
        test::press(button("Command3"));
    }
    bool longCableEnabled()
    {
        // The first of the four long-cable options sets the expected state. The result is true
        // only when all four are enabled, and false when all are disabled or when any one differs.
        const bool first = option("LCHDMIOpt", 0)->isEnabled();
        for (const Click &c : {Click{"LCHDMIOpt", 1}, Click{"LCUTPOpt", 0}, Click{"LCUTPOpt", 1}})
            if (option(c.first, c.second)->isEnabled() != first)
                return false; // half unlocked would be a fault of its own
        return first;
    }
};
} // namespace

class SettingWindowTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    void initTestCase()
    {
        // The unlock password is an application setting: keep the user's away.
        QCoreApplication::setOrganizationName(QStringLiteral("ridadu8r8-test"));
        // Both names are set before any slot builds a window, so the settings the window reads
        // (such as the unlock password) come from this test's own application store.
        QCoreApplication::setApplicationName(QStringLiteral("test_setting_window"));
    }

    void openingSendsStsAndChoosesNothing()
    {
        OpenSetting s;
        QVERIFY(s.w);
        QCOMPARE(s.opened, QByteArray("sts\r\n"));
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Setting"));
        QCOMPARE(s.status(), QString());
        for (auto *b : s.w->findChildren<QRadioButton *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QVERIFY(!s.longCableEnabled());
        QVERIFY(!s.w->unlockVerdict);
        // Nine destinations: eight entries, with ALL at index 8. The source list ends with Output8
        // at index 7. Both lists start at -1, so the first pick in either one is a real change.
        QCOMPARE(s.list("CopyToCmb")->count(), 9);
        QCOMPARE(s.list("CopyToCmb")->itemText(8), QStringLiteral("ALL"));
        QCOMPARE(s.list("CopyFromCmb")->itemText(7), QStringLiteral("Output8"));
        QCOMPARE(s.list("CopyToCmb")->currentIndex(), -1);
        QCOMPARE(s.list("CopyFromCmb")->currentIndex(), -1);
        // The EDID mode group exists but is out of reach.
        QVERIFY(s.w->findChild<QWidget *>("edidSettingGroup")->isHidden());
        // The group is hidden, yet the data rows below still press its options in code to check
        // their wire lines.
        QVERIFY(!s.option("EDID_opt", 0)->isVisible());
        QVERIFY(s.dialogs.messages.empty());
    }

    // Each row gives an option array, an index within it, the caption it must show, the exact line
    // sent, and whether the restart message follows. Indexes go out unchanged, except index 8
    // (All). For example, UTPSglOpt index 8 sends "utp 10 1", not "utp 8 1".
    void eachChoiceSendsItsLine_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<bool>("restart");
        QTest::newRow("Normal Switch")
            << "SwModeOpt" << 0 << "Normal Switch" << QByteArray("swm 0\r\n") << true;
        QTest::newRow("Quick Switch")
            << "SwModeOpt" << 1 << "Quick Switch" << QByteArray("swm 1\r\n") << true;
        QTest::newRow("IR Back ON") << "IR_opt" << 1 << "ON" << QByteArray("sir 1\r\n") << false;
        QTest::newRow("IR Back OFF") << "IR_opt" << 0 << "OFF" << QByteArray("sir 0\r\n") << false;
        QTest::newRow("Output 1 ON")
            << "UTPSglOpt" << 0 << "ON" << QByteArray("utp 0 1\r\n") << false;
        QTest::newRow("Output 3 ON")
            << "UTPSglOpt" << 2 << "ON" << QByteArray("utp 2 1\r\n") << false;
        QTest::newRow("Output 8 OFF")
            << "UTPDulOpt" << 7 << "OFF" << QByteArray("utp 7 0\r\n") << false;
        QTest::newRow("All ON") << "UTPSglOpt" << 8 << "ON" << QByteArray("utp 10 1\r\n") << false;
        QTest::newRow("All OFF") << "UTPDulOpt" << 8 << "OFF" << QByteArray("utp 10 0\r\n")
                                 << false;
        QTest::newRow("Nomal Copy Mode")
            << "EDID_opt" << 0 << "Nomal Copy Mode" << QByteArray("smd 0\r\n") << true;
        QTest::newRow("Fixed 1080P Stero")
            << "EDID_opt" << 2 << "Fixed 1080P Stero" << QByteArray("smd 2\r\n") << true;
        QTest::newRow("Fixed 1080I Streo")
            << "EDID_opt" << 5 << "Fixed 1080I Streo" << QByteArray("smd 5\r\n") << true;
    }
    void eachChoiceSendsItsLine()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QByteArray, wire);
        QFETCH(bool, restart);
        OpenSetting s;
        QVERIFY(s.w);
        QRadioButton *b = s.option(control, index);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // What the user sees while the restart message is up.
        QByteArray sentBeforeMessage;
        QString statusBeforeMessage;
        s.dialogs.onMessage = [&](const test::RecordedMessage &) {
            // The read happens while the message is up, which proves the line went out before the
            // message could block.
            sentBeforeMessage = s.pty.read(wire.size());
            statusBeforeMessage = s.status();
        };
        test::press(b);
        // For restart rows, the hook has already taken the whole line, so the read asks for zero
        // bytes. Other rows read wire.size() bytes here.
        QByteArray sent = sentBeforeMessage + s.pty.read(restart ? 0 : wire.size(), 300);
        QCOMPARE(sent, wire);
        QCOMPARE(s.status(), QStringLiteral("Set Command..."));
        QCOMPARE(s.dialogs.messages.size(), restart ? 1u : 0u);
        if (restart) {
            QCOMPARE(sentBeforeMessage, wire);
            QCOMPARE(statusBeforeMessage, QStringLiteral("Set Command..."));
            QCOMPARE(s.dialogs.messages[0].text,
                     QStringLiteral("Only when you restart the device, and the change to be "
                                    "effective"));
            QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
        }
    }

    // Each row is a sequence of (option array, index) presses and the slc lines they produce. The
    // rows show that the value combines both groups: UTP OFF alone sends 1, HDMI ON alone sends 2,
    // both send 3, and UTP ON with HDMI OFF sends 0.
    void longCableCombinations_data()
    {
        QTest::addColumn<QList<Click>>("clicks");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("HDMI ON while UTP OFF")
            << QList<Click>{{"LCUTPOpt", 1}, {"LCHDMIOpt", 1}} << QByteArray("slc 1\r\nslc 3\r\n");
        QTest::newRow("UTP ON, HDMI none")
            << QList<Click>{{"LCUTPOpt", 0}} << QByteArray("slc 0\r\n");
        QTest::newRow("UTP OFF, HDMI none")
            << QList<Click>{{"LCUTPOpt", 1}} << QByteArray("slc 1\r\n");
        QTest::newRow("HDMI ON, UTP none")
            << QList<Click>{{"LCHDMIOpt", 1}} << QByteArray("slc 2\r\n");
        QTest::newRow("HDMI OFF while UTP ON")
            << QList<Click>{{"LCUTPOpt", 0}, {"LCHDMIOpt", 0}} << QByteArray("slc 0\r\nslc 0\r\n");
        QTest::newRow("UTP OFF while HDMI ON")
            << QList<Click>{{"LCHDMIOpt", 1}, {"LCUTPOpt", 1}} << QByteArray("slc 2\r\nslc 3\r\n");
        QTest::newRow("UTP ON while HDMI ON")
            << QList<Click>{{"LCHDMIOpt", 1}, {"LCUTPOpt", 1}, {"LCUTPOpt", 0}}
            << QByteArray("slc 2\r\nslc 3\r\nslc 2\r\n");
        QTest::newRow("HDMI OFF while UTP OFF")
            << QList<Click>{{"LCUTPOpt", 1}, {"LCHDMIOpt", 0}} << QByteArray("slc 1\r\nslc 1\r\n");
    }
    void longCableCombinations()
    {
        QFETCH(QList<Click>, clicks);
        QFETCH(QByteArray, wire);
        OpenSetting s;
        QVERIFY(s.w);
        // The long-cable options stay disabled until the correct password has been accepted, so
        // clicking them would do nothing before this.
        s.unlockWith(QStringLiteral("520461"));
        QVERIFY(s.longCableEnabled());
        for (const Click &c : clicks)
            test::press(s.option(c.first, c.second));
        QCOMPARE(s.pty.read(wire.size()), wire);
        // The restart message follows every slc line, one message per click.
        QCOMPARE(s.dialogs.messages.size(), std::size_t(clicks.size())); // restart after each
    }

    void unlockSequence()
    {
        OpenSetting s;
        QVERIFY(s.w);
        QCOMPARE(s.option("LCHDMIOpt", 1)->text(), QStringLiteral("ON"));
        // ON is index 1 in the HDMI array but index 0 in the UTP array. Any test that picks these
        // by index has to use the right one for each.
        QCOMPARE(s.option("LCUTPOpt", 0)->text(),
                 QStringLiteral("ON"));        // indexes run the other way
        test::press(s.option("LCHDMIOpt", 1)); // locked: nothing happens
        QVERIFY(!s.option("LCHDMIOpt", 1)->isChecked());

        // A wrong entry sets the verdict false, keeps the options disabled, and records exactly
        // one message.
        s.unlockWith(QStringLiteral("52046"));
        QVERIFY(!s.w->unlockVerdict);
        QVERIFY(!s.longCableEnabled());
        QCOMPARE(s.dialogs.messages.size(), 1u);
        QCOMPARE(s.dialogs.messages[0].text, QStringLiteral("Password wrong!"));

        s.unlockWith(QStringLiteral("520461"));
        QVERIFY(s.w->unlockVerdict);
        QVERIFY(s.longCableEnabled());
        QCOMPARE(s.dialogs.messages.size(), 1u);

        // Cancel leaves the earlier true verdict and the enabled options as they were.
        s.unlockWith(QString()); // Cancel
        QVERIFY(s.w->unlockVerdict);
        QVERIFY(s.longCableEnabled());

        // A wrong password after unlocking clears the verdict, but nothing disables the options
        // again.
        s.unlockWith(QStringLiteral("wrong")); // verdict false, buttons stay enabled
        QVERIFY(!s.w->unlockVerdict);
        QVERIFY(s.longCableEnabled());
        QCOMPARE(s.pty.read(1, 200), QByteArray()); // unlocking sends nothing

        // The next opening is a new window: locked again, verdict reset.
        s.w = std::make_unique<SettingsWindow>(s.port);
        s.w->show();
        QCOMPARE(s.pty.read(5), QByteArray("sts\r\n"));
        QVERIFY(!s.longCableEnabled());
        QVERIFY(!s.w->unlockVerdict);
    }

    void copyEdid_data()
    {
        // Destination -1 skips the destination pick entirely, so only the source is chosen.
        QTest::addColumn<int>("destination"); // -1: none chosen
        QTest::addColumn<int>("source");
        QTest::addColumn<QByteArray>("wire");
        // The line is "sed <source> <destination>". ALL at destination index 8 goes out as 10, so
        // Output2 to ALL becomes "sed 1 10".
        QTest::newRow("ALL from Output2") << 8 << 1 << QByteArray("sed 1 10\r\n");
        QTest::newRow("Input3 from Output8") << 2 << 7 << QByteArray("sed 7 2\r\n");
        QTest::newRow("Input1 from Output1") << 0 << 0 << QByteArray("sed 0 0\r\n");
        QTest::newRow("no destination: nothing") << -1 << 2 << QByteArray();
    }
    void copyEdid()
    {
        QFETCH(int, destination);
        QFETCH(int, source);
        QFETCH(QByteArray, wire);
        OpenSetting s;
        QVERIFY(s.w);
        if (destination >= 0) {
            s.pick("CopyToCmb", destination);
            QCOMPARE(s.pty.read(1, 200), QByteArray()); // a destination alone sends nothing
        }
        s.pick("CopyFromCmb", source);
        // When nothing should be sent, the read asks for a single byte with a short wait and
        // expects none. Otherwise it waits up to 2000 for the whole line.
        QCOMPARE(s.pty.read(wire.isEmpty() ? 1 : int(wire.size()), wire.isEmpty() ? 300 : 2000),
                 wire);
        QVERIFY(s.dialogs.messages.empty());
        if (wire.isEmpty()) {
            // Without a destination, the status asks for one and the source pick is cleared rather
            // than left selected.
            QVERIFY(s.status().contains(QStringLiteral("Copy EDID To:")));
            QCOMPARE(s.list("CopyFromCmb")->currentText(), QString());
        } else {
            QCOMPARE(s.status(), QStringLiteral("Set Command..."));
        }
    }

    void choosingADestinationClearsTheSource()
    {
        OpenSetting s;
        QVERIFY(s.w);
        s.pick("CopyToCmb", 1);
        s.pick("CopyFromCmb", 4);
        QCOMPARE(s.pty.read(9), QByteArray("sed 4 1\r\n"));
        // A new destination empties the source, so the previous source is not sent again to the
        // new destination.
        s.pick("CopyToCmb", 8);
        QCOMPARE(s.list("CopyFromCmb")->currentText(), QString());
        QCOMPARE(s.pty.read(1, 200), QByteArray());
    }

    void factoryResetSendsWarnsThenCloses()
    {
        OpenSetting s;
        QVERIFY(s.w);
        QByteArray sentBeforeMessage;
        bool openDuringMessage = false;
        s.dialogs.onMessage = [&](const test::RecordedMessage &) {
            sentBeforeMessage = s.pty.read(5);
            // The window is still visible while the message is up. It hides only after the message
            // returns.
            openDuringMessage = s.w->isVisible();
        };
        test::press(s.button("FRstBtn"));
        QCOMPARE(sentBeforeMessage, QByteArray("rst\r\n"));
        QVERIFY(openDuringMessage);
        QVERIFY(!s.w->isVisible());
        QCOMPARE(s.dialogs.messages.size(), 1u);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
    }

    void aWriteThatFailsIsReportedNotCalledSent()
    {
        OpenSetting s;
        QVERIFY(s.w);
        // With the link closed, every later write fails, which exercises the error path without a
        // real unplugged device.
        s.port.link.close(); // as after the adapter was pulled
        test::press(s.option("SwModeOpt", 1));
        // A failed write shows the port error in place of the restart message and leaves the
        // status empty.
        QCOMPARE(s.dialogs.messages.size(), 1u); // no restart message for a lost command
        QCOMPARE(s.dialogs.messages[0].text, texts::OpenPortFail);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("ERROR"));
        QCOMPARE(s.status(), QString());

        test::press(s.button("FRstBtn"));
        QCOMPARE(s.dialogs.messages.size(), 2u);
        QCOMPARE(s.dialogs.messages[1].text, texts::OpenPortFail);
        // The reset was never written, so the window stays open instead of closing as it does
        // after a reset that went out.
        QVERIFY(s.w->isVisible()); // the reset never went out: stay open
    }

    void aChoiceThatDidNotGoOutIsTakenBack()
    {
        OpenSetting s;
        QVERIFY(s.w);
        test::press(s.option("IR_opt", 0)); // "OFF" reaches the switcher
        QCOMPARE(s.pty.read(7), QByteArray("sir 0\r\n"));
        s.port.link.close();
        test::press(s.option("IR_opt", 1)); // "ON" never does
        // The failed ON is undone and the last choice that was sent, OFF, is shown checked again.
        QVERIFY(s.option("IR_opt", 0)->isChecked());
        QVERIFY(!s.option("IR_opt", 1)->isChecked());

        test::press(s.option("SwModeOpt", 1)); // nothing sent in this group yet: no choice shown
        QVERIFY(!s.option("SwModeOpt", 0)->isChecked());
        QVERIFY(!s.option("SwModeOpt", 1)->isChecked());

        // A destination alone sends nothing, so the only write attempted here is the copy made by
        // the source pick.
        s.list("CopyToCmb")->setCurrentIndex(0);
        s.pick("CopyFromCmb", 2);
        QCOMPARE(s.list("CopyFromCmb")->currentIndex(), -1);
        // Three error messages: IR ON, the switch mode, and the EDID copy, one for each failed
        // write.
        QCOMPARE(s.dialogs.messages.size(), 3u);
    }
};

QTEST_MAIN(SettingWindowTest)
#include "test_setting_window.moc"
