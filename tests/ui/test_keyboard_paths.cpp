// Everything a mouse reaches, reached by keys: Tab leaves the EDID grid and
// the Traffic table, Escape closes the Traffic and Names windows, Shift+F10
// opens the menu a right click opens, whose entries have access keys, and the
// tools have shortcuts of their own.

#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/edid/edid_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace ridadu;
using test::showAndActivate;
using test::WindowRig;

namespace {
// Drives the main window by keyboard alone through a WindowRig, with private settings cleared
// before each row so locks and names start fresh. Tool windows are found by object name as
// children of the main window. MainWindowNotingModals records the name of any dialog shown modally
// and rejects it, so showed() accepts a tool shown either way. The tests cover Tab and Shift+Tab
// leaving the EDID text grid and the Traffic table, and Ctrl+L/N/P. They also cover Shift+F10 on
// the receive box or grid button 35 opening "toolsMenu" with letter keys, and Escape closing
// Traffic and Names.
QWidget *toolWindow(MainWindow &w, const QString &name)
{
    return w.findChild<QWidget *>(name);
}

// The receive box is the Text1 plain text edit, a child where keys can land while the main window
// has focus.
QWidget *receiveBox(MainWindow &w)
{
    return w.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
}

// The main window, noting the name of a window it shows modally.
struct MainWindowNotingModals {
    MainWindowNotingModals()
    {
        // Returning Rejected ends the modal call at once, so the test goes on while the name is
        // kept.
        rig.dialogs.onModal = [this](QDialog *d) {
            modal = d->objectName();
            return int(QDialog::Rejected);
        };
    }
    // The tool window called name is up, or was shown modally.
    bool showed(const QString &name)
    {
        QWidget *shown = toolWindow(rig.window(), name);
        return modal == name || (shown && shown->isVisible());
    }
    WindowRig rig;
    QString modal;
};
} // namespace

class KeyboardPathsTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings; // locks and names start afresh

private slots:
    // init runs before each row of each data-driven test, not once per class.
    void init() { test::PrivateSettings::clear(); }

    void tabMovesTheFocusOn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("modifiers");
        for (const char *control : {"EDID grid", "Traffic table"}) {
            QTest::addRow("%s, Tab", control) << control << int(Qt::NoModifier);
            QTest::addRow("%s, Shift+Tab", control) << control << int(Qt::ShiftModifier);
        }
    }
    void tabMovesTheFocusOn()
    {
        QFETCH(QString, control);
        QFETCH(int, modifiers);
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        QWidget *window = nullptr;
        QWidget *box = nullptr;
        // Built for both rows but shown only in the EDID row; parented to the main window.
        EdidWindow edid(w.session().edid(), &w);
        if (control == "EDID grid") {
            window = &edid;
            box = edid.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
        } else {
            // Ctrl+L is the Traffic window's shortcut.
            QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
            window = toolWindow(w, QStringLiteral("TrafficWindow"));
            QVERIFY(window);
            box = window->findChild<QTableView *>(QStringLiteral("trafficTable"));
        }
        QVERIFY(box);
        QVERIFY(showAndActivate(*window));
        if (auto *table = qobject_cast<QTableView *>(box)) {
            // A cell of the start-up check's row is the current one.
            QTRY_VERIFY(table->model()->rowCount() > 0);
            // Clicking the centre of row 0, column 1 gives the table focus and a current cell, so
            // the Tab below must leave the table rather than move between cells.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(0, 1)).center());
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
        }
        QTRY_COMPARE(QApplication::focusWidget(), box);
        const auto *grid = qobject_cast<QPlainTextEdit *>(box);
        // The grid text is saved so the check after Tab can show no tab character went in.
        const QString before = grid ? grid->toPlainText() : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QVERIFY(QApplication::focusWidget() != box);
        // Focus must stay inside the same tool window rather than jump to another window.
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
        if (grid)
            QCOMPARE(grid->toPlainText(), before);
    }

    // Each tool's shortcut, anywhere in the main window.
    void shortcutOpensItsTool_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << "TrafficWindow";
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "NamesWindow";
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << "PortsWindow";
    }
    void shortcutOpensItsTool()
    {
        QFETCH(int, key);
        QFETCH(QString, window);
        MainWindowNotingModals m;
        MainWindow &w = m.rig.window();
        QVERIFY(showAndActivate(w));
        QTest::keyClick(receiveBox(w), Qt::Key(key), Qt::ControlModifier);
        // On failure, the message shows the name of whatever dialog did open modally.
        QVERIFY2(m.showed(window), qPrintable(m.modal));
    }

    // Shift+F10 on a control opens its menu; a letter takes an entry.
    void shiftF10MenuAndAccessKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Receive(Hex), L") << "Receive(Hex)" << int(Qt::Key_L) << "TrafficWindow";
        QTest::newRow("Receive(Hex), O") << "Receive(Hex)" << int(Qt::Key_O) << "PortsWindow";
        QTest::newRow("grid, N") << "grid" << int(Qt::Key_N) << "NamesWindow";
        QTest::newRow("grid, S") << "grid" << int(Qt::Key_S) << "SharingWindow";
        // Locking an output opens no window, so this row checks the room setup instead.
        QTest::newRow("grid, K") << "grid" << int(Qt::Key_K) << "output 3 locked";
    }
    void shiftF10MenuAndAccessKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        MainWindowNotingModals m;
        MainWindow &w = m.rig.window();
        QVERIFY(showAndActivate(w));
        QWidget *target = control == "grid" ? test::gridButton(w, 35) : receiveBox(w);
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        // The assignment inside QTRY_VERIFY keeps polling until a popup menu is up, and keeps the
        // pointer to it.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(menu->objectName(), QStringLiteral("toolsMenu"));
        QTest::keyClick(menu, Qt::Key(key));
        if (outcome == "output 3 locked") {
            QVERIFY(w.roomSetup().isLocked(3));
            return;
        }
        QTRY_VERIFY2(m.showed(outcome), qPrintable(m.modal));
    }

    // Escape closes a tool window; a name being typed is kept.
    void escapeClosesTheToolWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("Traffic") << int(Qt::Key_L) << "TrafficWindow";
        QTest::newRow("Names") << int(Qt::Key_N) << "NamesWindow";
    }
    void escapeClosesTheToolWindow()
    {
        QFETCH(int, key);
        QFETCH(QString, window);
        WindowRig rig;
        MainWindow &w = rig.window();
        QVERIFY(showAndActivate(w));
        QTest::keyClick(&w, Qt::Key(key), Qt::ControlModifier);
        QWidget *tool = toolWindow(w, window);
        QVERIFY(tool);
        QVERIFY(showAndActivate(*tool));
        // The field a hand is in: a name being typed, or the filter.
        QLineEdit *field = tool->findChild<QLineEdit *>(QStringLiteral("trafficFilter"));
        QLineEdit *name = nullptr;
        // Only the Names window has outputName fields; the one with index 3 replaces the filter.
        // In Traffic the field stays trafficFilter and name stays null.
        for (auto *f : tool->findChildren<QLineEdit *>(QStringLiteral("outputName")))
            if (f->property("index").toInt() == 3)
                field = name = f;
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        if (name) // typed, not yet left
            QTest::keyClicks(name, QStringLiteral("Stage"));
        // Escape in a child field closes the whole tool window.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!tool->isVisible());
        if (name)
            QCOMPARE(w.roomSetup().names().outputs[2], QStringLiteral("Stage"));
    }
};

QTEST_MAIN(KeyboardPathsTest)
#include "test_keyboard_paths.moc"
