// Take mode: crosspoint clicks stage routes, shown on the grid and not sent;
// Take (or Enter) sends them, one frame per input; Cancel (or Escape) drops
// them. Locked outputs are not staged, closing the line drops what is staged,
// and the mode is remembered.

#include "core/texts_routing.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace ridadu;
using test::WindowRig;

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

bool showAndActivate(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// One digit per output: the input its button and number say is pending, 0 for
// none ("00500000": output 3 waits for input 5). "?" where the two disagree.
QString pendingInputs(MainWindow &w)
{
    QString out;
    for (int output = 1; output <= 8; ++output) {
        int pending = 0;
        for (int input = 1; input <= 8; ++input)
            if (test::gridButton(w, 10 * output + input)->accessibleDescription() ==
                texts::PendingInput.arg(input))
                pending = pending * 10 + input;
        QString onLabel;
        for (auto *label : w.findChildren<QLabel *>(QStringLiteral("OutputLabel")))
            if (label->property("index").toInt() == output)
                onLabel = label->accessibleDescription();
        const bool agree = onLabel == (pending ? texts::PendingInput.arg(pending) : QString());
        out += agree ? QString::number(pending) : QStringLiteral("?");
    }
    return out;
}

// Plays the switcher for route frames: answers each with its echo, as the
// switcher does, until no more come. Everything read.
QByteArray answerRoutes(test::PtyPair &pty)
{
    QByteArray all;
    for (QByteArray frame; (frame = pty.readExactly(9, 1000)).size() == 9;) {
        all += frame;
        pty.write(frame);
    }
    return all;
}

QPushButton *button(MainWindow &w, const char *name)
{
    return w.findChild<QPushButton *>(QLatin1String(name));
}

void turnTakeModeOn(MainWindow &w)
{
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
}
} // namespace

class TakeModeTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    void init() { test::PrivateSettings::clear(); }

    void clicksStageAndTakeSendsThem_data()
    {
        QTest::addColumn<int>("locked"); // bit k: output k + 1
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("staged");
        QTest::addColumn<QByteArray>("wire"); // after finish
        QTest::newRow("one route, Take") << 0 << QList<int>{35} << "Take"
                                         << "00500000" << hex("7B7B01020404FB7D7D");
        QTest::newRow("two outputs of one input share a frame")
            << 0 << QList<int>{35, 45} << "Take"
            << "00550000" << hex("7B7B0102040C037D7D");
        // Frames of several inputs go out one after the other's answer.
        QTest::newRow("another input of the same output replaces it, Enter")
            << 0 << QList<int>{35, 32, 45} << "Enter"
            << "00250000"
            << hex("7B7B01020104F87D7D"
                   "7B7B01020408FF7D7D");
        QTest::newRow("three inputs, in input order") << 0 << QList<int>{11, 28, 81, 62} << "Take"
                                                      << "18000201"
                                                      << hex("7B7B01020081747D7D"
                                                             "7B7B01020120147D7D"
                                                             "7B7B01020702FC7D7D");
        QTest::newRow("Cancel drops them") << 0 << QList<int>{35, 45} << "Cancel"
                                           << "00550000" << QByteArray();
        QTest::newRow("Escape drops them") << 0 << QList<int>{35} << "Escape"
                                           << "00500000" << QByteArray();
        QTest::newRow("a locked output is not staged") << 0x04 << QList<int>{35, 45} << "Enter"
                                                       << "00050000" << hex("7B7B01020408FF7D7D");
        QTest::newRow("Enter with nothing staged") << 0 << QList<int>{} << "Enter"
                                                   << "00000000" << QByteArray();
    }
    void clicksStageAndTakeSendsThem()
    {
        QFETCH(int, locked);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, finish);
        QFETCH(QString, staged);
        QFETCH(QByteArray, wire);
        QSettings().setValue(QStringLiteral("locks/outputs"), locked);
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        turnTakeModeOn(w);
        QVERIFY(button(w, "takeButton")->isVisible());
        for (int index : clicks)
            test::press(test::gridButton(w, index));
        QCOMPARE(pendingInputs(w), staged);
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), QByteArray()); // staged, not sent

        QWidget *onTheGrid = test::gridButton(w, clicks.isEmpty() ? 11 : clicks.last());
        if (finish == "Take")
            test::press(button(w, "takeButton"));
        else if (finish == "Cancel")
            test::press(button(w, "cancelButton"));
        else
            QTest::keyClick(onTheGrid, finish == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        QCOMPARE(answerRoutes(rig.pty).toHex(' '), wire.toHex(' '));
        QCOMPARE(pendingInputs(w), QStringLiteral("00000000"));
        QVERIFY(rig.dialogs.messages.empty());
    }

    void eachInputWaitsForTheAnswerBeforeIt()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        turnTakeModeOn(w);
        test::press(test::gridButton(w, 35));
        test::press(test::gridButton(w, 42));
        test::press(test::gridButton(w, 18));
        test::press(button(w, "takeButton"));
        // Replies that ran together would be lost: the second frame waits for the first answer.
        const QByteArray first = rig.pty.read(1, 300);
        QCOMPARE(first.toHex(' '), hex("7B7B01020108FC7D7D").toHex(' '));
        rig.pty.write(first);
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), hex("7B7B01020404FB7D7D").toHex(' '));
        // A switcher that does not answer holds the rest up for a moment only.
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), QByteArray());
        QCOMPARE(rig.pty.read(1, 2000).toHex(' '), hex("7B7B01020701FB7D7D").toHex(' '));
    }

    void closingTheLineDropsTheStagedRoutes_data()
    {
        QTest::addColumn<bool>("pullAdapter"); // else the user's Disconnect
        QTest::newRow("Disconnect") << false;
        QTest::newRow("adapter pulled") << true;
    }
    void closingTheLineDropsTheStagedRoutes()
    {
        QFETCH(bool, pullAdapter);
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        turnTakeModeOn(w);
        test::press(test::gridButton(w, 35));
        QCOMPARE(pendingInputs(w), QStringLiteral("00500000"));
        if (pullAdapter)
            rig.pty.closeMaster();
        else
            test::press(button(w, "Command7"));
        QTRY_COMPARE(pendingInputs(w), QStringLiteral("00000000")); // a lost line is told later
        QVERIFY(!w.portIsOpen());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("routingStatus"))->text(),
                 texts::StagedDroppedLineClosed);
        QVERIFY(!button(w, "takeButton")->isEnabled());
    }

    void theModeIsRemembered()
    {
        {
            WindowRig rig;
            MainWindow &w = rig.window();
            QVERIFY(showAndActivate(w));
            QVERIFY(!button(w, "takeButton")->isVisible());
            turnTakeModeOn(w);
        }
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("takeMode"))->isChecked());
        QVERIFY(button(w, "takeButton")->isVisible());
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier); // off again: clicks route at once
        QVERIFY(!button(w, "takeButton")->isVisible());
        test::press(test::gridButton(w, 35));
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), hex("7B7B01020404FB7D7D").toHex(' '));
    }
};

QTEST_MAIN(TakeModeTest)
#include "test_take_mode.moc"
