// Undo of routing changes in the main window, with the test as the switcher:
// what counts as a change, how many are kept, where Ctrl+Z belongs to a text
// field instead, and the entry in the right-click menu.

#include "core/texts_routing.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace ridadu;
using test::WindowRig;

namespace {
// Turns hex text into raw bytes for the frames the test writes and expects.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

const QByteArray StatusReply = hex("7B7B11080001020304050607257D7D"); // output k <- input k
// What the switcher reports when output 1 has been routed to input 2 or 3.
const QByteArray Output1FromInput2 = hex("7B7B01020101F57D7D");
const QByteArray Output1FromInput3 = hex("7B7B01020201F67D7D");

// The undo entry is found by its object name, not its text, because the text changes with each
// routing change.
QAction *undoAction(MainWindow &w)
{
    return w.findChild<QAction *>(QStringLiteral("undoRouting"));
}

// The window shown with the keyboard, the routing known, and one change to undo:
// output 1 moved from input 1 to input 2.
bool readyWithOneChange(WindowRig &rig)
{
    MainWindow &w = rig.window();
    w.show();
    w.activateWindow();
    // Failures return false instead of using QVERIFY, since QVERIFY only works in a void function;
    // callers wrap the call in QVERIFY.
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    rig.pty.write(StatusReply);
    // The first report only sets the known routing; the test waits until the lamps show it before
    // sending a change.
    if (!QTest::qWaitFor([&] { return test::litLamps(w) == "12345678"; }))
        return false;
    rig.pty.write(Output1FromInput2);
    // The second report is the one change. The window is ready once undo becomes enabled.
    return QTest::qWaitFor([&] { return undoAction(w)->isEnabled(); });
}
} // namespace

class RoutingUndoKeysTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    void init() { test::PrivateSettings::clear(); }

    void theFirstReportIsNoChangeAndTwentyAreKept()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        rig.pty.write(StatusReply);
        QTRY_COMPARE(test::litLamps(w), QStringLiteral("12345678"));
        // The first report by itself leaves nothing to undo, and the action keeps its default
        // text.
        QVERIFY(!undoAction(w)->isEnabled());
        QCOMPARE(undoAction(w)->text(), texts::UndoRoutingAction);
        // 25 changes of output 1: to input 2, 3, 2, 3 ...
        for (int k = 0; k < 25; ++k) {
            rig.pty.write(k % 2 ? Output1FromInput3 : Output1FromInput2);
            QTRY_COMPARE(test::litLamps(w)[0], QChar(k % 2 ? u'3' : u'2'));
        }
        // The label names the newest change: k = 24 is even, so output 1 went from input 3 to
        // input 2.
        QCOMPARE(undoAction(w)->text(), QStringLiteral("Undo: output 1 back from input 2"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QByteArray sent;
        // Each undo frame is echoed back, so the switcher seems to confirm it. Once the history is
        // empty, further presses send nothing.
        for (int k = 0; k < 25; ++k) {
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
            const QByteArray frame = rig.pty.readExactly(9, 300);
            rig.pty.write(frame); // answered as the switcher does
            sent += frame;
        }
        // The newest 20, each back to the input before it: 3, 2, 3 ... 2.
        QCOMPARE(sent.size(), 20 * 9);
        QCOMPARE(sent.first(9).toHex(' '), Output1FromInput3.toHex(' '));
        QCOMPARE(sent.last(9).toHex(' '), Output1FromInput2.toHex(' '));
        QVERIFY(!undoAction(w)->isEnabled());
    }

    void ctrlZInATextFieldUndoesTheTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("Send(Hex)") << "Text2";
        QTest::newRow("Value") << "TT_REG_VALUE";
    }
    // Two kinds of field are covered: a QLineEdit and a QPlainTextEdit, which is why typed() tries
    // both.
    void ctrlZInATextFieldUndoesTheTyping()
    {
        QFETCH(QString, field);
        WindowRig rig;
        QVERIFY(readyWithOneChange(rig));
        MainWindow &w = rig.window();
        auto *box = w.findChild<QWidget *>(field);
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("A"));
        const auto typed = [box] {
            if (auto *line = qobject_cast<QLineEdit *>(box))
                return line->text();
            return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
        };
        QCOMPARE(typed(), QStringLiteral("A"));
        // The field's own Ctrl+Z clears the "A": nothing goes out, and the routing undo stays
        // available.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(typed(), QString());
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), QByteArray());
        QVERIFY(undoAction(w)->isEnabled());  // still there for the grid
        test::press(test::gridButton(w, 88)); // the grid gets the keyboard: Ctrl+Z is Undo
        // The route from the click is read and never echoed back, so no new change is reported and
        // Ctrl+Z still undoes the prepared one.
        rig.pty.read(9);                      // the click's route
        QTest::keyClick(test::gridButton(w, 88), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rig.pty.read(9).toHex(' '), hex("7B7B01020001F47D7D").toHex(' '));
    }

    void theEdidWindowKeepsItsOwnCtrlZ()
    {
        WindowRig rig;
        QVERIFY(readyWithOneChange(rig));
        MainWindow &w = rig.window();
        QString afterTyping, afterUndo;
        // The EDID dialog opens modally from Command9. The test types into its Text1 editor and
        // undoes there; both strings stay empty if a step fails.
        rig.dialogs.onModal = [&](QDialog *d) {
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d))
                return 0;
            auto *grid = d->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
            const QString before = grid->toPlainText();
            grid->setFocus();
            QTest::keyClicks(grid, QStringLiteral("A"));
            afterTyping = grid->toPlainText() == before ? QString() : QStringLiteral("edited");
            QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
            afterUndo = grid->toPlainText() == before ? QStringLiteral("restored") : QString();
            return 0;
        };
        test::press(w.findChild<QPushButton *>(QStringLiteral("Command9")));
        QCOMPARE(afterTyping, QStringLiteral("edited"));
        QCOMPARE(afterUndo, QStringLiteral("restored"));
        // Only the EDID mode frames: entering and leaving, no route.
        QCOMPARE(rig.pty.read(18).toHex(' '), hex("7B7B14020000067D7D"
                                                  "7B7B14020101087D7D")
                                                  .toHex(' '));
        // Undo is still enabled, so the dialog's Ctrl+Z did not use up the routing history.
        QVERIFY(undoAction(w)->isEnabled());
    }

    void theRightClickMenuOffersTakeModeAndUndo()
    {
        WindowRig rig;
        QVERIFY(readyWithOneChange(rig));
        MainWindow &w = rig.window();
        QMenu *menu = test::rightClick(test::gridButton(w, 52));
        QVERIFY(menu);
        QStringList entries;
        QAction *undo = nullptr;
        for (QAction *a : menu->actions()) {
            entries << a->text();
            // The undo entry is found by its "Undo" prefix, because the rest of its text names the
            // change.
            if (a->text().startsWith(QStringLiteral("Undo")))
                undo = a;
        }
        QVERIFY2(entries.contains(texts::TakeModeAction), qPrintable(entries.join(u'|')));
        QVERIFY2(entries.contains(texts::RedoRoutingAction), qPrintable(entries.join(u'|')));
        QVERIFY(undo);
        QCOMPARE(undo->text(), QStringLiteral("Undo: output 1 back from input 2"));
        // Choosing the entry sends the same frame that Ctrl+Z sends for the prepared change.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
        QCOMPARE(rig.pty.read(9).toHex(' '), hex("7B7B01020001F47D7D").toHex(' '));
    }
};

QTEST_MAIN(RoutingUndoKeysTest)
#include "test_routing_undo_keys.moc"
