// What a user's hand does to the windows in a live room, through real input
// events on the real widgets with the serial line on a pseudo-terminal: a stray
// wheel notch, a letter or an arrow on a closed list sends nothing; Delete
// edits; Escape keeps work open; paste from an empty clipboard changes nothing.
// Run under the offscreen platform and under Xvfb (xcb).

#include "session/edid_transfer.h"
#include "support/com_port_mapping.h"
#include "support/link_port.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/edid/edid_window.h"
#include "ui/ir/ir_code_window.h"
#include "ui/ir/ir_routing_window.h"
#include "ui/main/main_window.h"
#include "ui/network/network_address_window.h"
#include "ui/settings/settings_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <memory>

using namespace ridadu;
using test::LinkPort;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
QByteArray hex(const char *h)
{
    // QByteArray::fromHex skips any character that is not a hex digit, so the spaced and unspaced
    // literals in the tables both give the raw bytes.
    return QByteArray::fromHex(h);
}

// One window of the program on a pseudo-terminal, shown, its opening bytes read off.
struct Scene {
    // The name "main" points COM1 at the pty and lets MainWindow open the port itself; every other
    // name opens the shared LinkPort on the pty directly and builds that window on it.
    explicit Scene(const QString &window)
    {
        if (window == "main") {
            // The mapping is made before MainWindow is built because the window already writes its
            // start-up check to COM1 while it is being constructed.
            com1.emplace(1, pty.slavePath());
            main = std::make_unique<MainWindow>(dir.filePath("COMPORT"));
            top = main.get();
            // Draining those eight bytes here means a later read sees only what the input under
            // test caused.
            pty.read(8); // the start-up connection check
        } else {
            port.open(pty.slavePath());
            // These names are the ones the _data tables put in the "window" column.
            if (window == "setting")
                owned = std::make_unique<SettingsWindow>(port);
            else if (window == "irmatrix")
                owned = std::make_unique<IrRoutingWindow>(port);
            else if (window == "irset")
                owned = std::make_unique<IrCodeWindow>(port);
            else if (window == "setip")
                owned = std::make_unique<NetworkAddressWindow>(port, nullptr);
            else if (window == "edid")
                owned = std::make_unique<EdidWindow>(transfer, nullptr);
            // From here on, top is the only handle the tests use, whichever of main or owned holds
            // the window.
            top = owned.get();
        }
        top->show();
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        // A window may send a short request of its own when shown; the brief wait swallows it when
        // it comes, so it is not taken for a reply to the input.
        pty.read(1, 100); // "sts" of the settings window, if any
    }

    // Several widgets can share an object name, as codetxt does; a non-negative index keeps only
    // the one whose "index" property matches. The first match wins, and nullptr comes back when
    // there is none, which callers check with QVERIFY.
    template <typename T> T *find(const char *name, int index = -1)
    {
        for (T *w : top->findChildren<T *>(QLatin1String(name)))
            if (index < 0 || w->property("index").toInt() == index)
                return w;
        return nullptr;
    }
    // Nothing on the wire for a moment.
    QByteArray quiet() { return pty.read(1, 300); }

    // Members are built in declaration order and destroyed in reverse. The windows therefore go
    // before the transfer, the port and the pty they write to, and the port exists before transfer
    // is built on it.
    QTemporaryDir dir;
    PtyPair pty;
    std::optional<test::ComPortMapping> com1;
    LinkPort port;
    RecordingDialogs dialogs;
    EdidTransfer transfer{port};
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<QWidget> owned;
    QWidget *top = nullptr;
};

} // namespace

class DeliberateInputTest : public QObject {
    Q_OBJECT
private slots:
    // An empty chosen value means choosing row 2 must put nothing on the wire.
    void listBoxesActOnlyOnAChoice_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("chosenBytes"); // what choosing row 2 sends
        const struct {
            const char *window, *box;
            QByteArray chosen;
        } boxes[] = {
            {"main", "Combo1", {}}, // closes the port, sends nothing
            {"main", "PortCmb", hex("7B7B010202FFF47D7D")},
            {"main", "Combo2", hex("7B7B030102F67D7D")},
            {"main", "Combo3", hex("7B7B020102F57D7D")},
            {"main", "CBX_DBGBD_SELECT", {}},
            {"setting", "CopyToCmb", {}},
            {"setting", "CopyFromCmb", "sed 2 0\r\n"}, // to Input1, set beforehand
            {"irmatrix", "Combo1", "srp 8 2\r\n"},
        };
        // Eight boxes times seven actions gives 56 rows, each named like "main PortCmb: wheel up".
        for (const auto &b : boxes)
            for (const char *action : {"wheel up", "wheel down", "letter", "arrow down", "arrow up",
                                       "page down", "choice"})
                QTest::addRow("%s %s: %s", b.window, b.box, action)
                    << b.window << b.box << action << b.chosen;
    }
    void listBoxesActOnlyOnAChoice()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, action);
        QFETCH(QByteArray, chosenBytes);
        Scene scene(window);
        auto *list = scene.find<QComboBox>(box.toLatin1());
        QVERIFY(list);
        // What CopyFromCmb sends depends on the CopyTo target, so that box is fixed to row 0 first
        // to make the expected bytes definite.
        if (box == "CopyFromCmb")
            scene.find<QComboBox>("CopyToCmb")->setCurrentIndex(0); // sends nothing by itself
        // Row 1 gives a wheel notch somewhere to move in either direction: up to 0 or down to 2. A
        // change would then show in currentIndex.
        if (list->currentIndex() < 0 && action.startsWith("wheel")) // a notch from a shown entry
            list->setCurrentIndex(1);
        // Taken after all setup, so the comparison below sees only what the action itself did.
        const int before = list->currentIndex();
        list->setFocus();

        // A delta of 120 is one wheel notch in Qt's units. The letter is the first character of
        // row 2's text, the keystroke a stock combo box would use to jump to that row.
        if (action == "wheel up")
            test::wheel(list, 120);
        else if (action == "wheel down")
            test::wheel(list, -120);
        else if (action == "letter")
            QTest::keyClicks(list, list->itemText(2).left(1));
        else if (action == "arrow down")
            QTest::keyClick(list, Qt::Key_Down);
        else if (action == "arrow up")
            QTest::keyClick(list, Qt::Key_Up);
        else if (action == "page down")
            QTest::keyClick(list, Qt::Key_PageDown);
        else
            test::choose(list, 2);

        // Every action but a real choice must leave both the wire and the selection as they were.
        if (action != "choice") {
            QCOMPARE(scene.quiet(), QByteArray());
            QCOMPARE(list->currentIndex(), before);
            if (scene.main) // Com Select left the port open
                QCOMPARE(scene.main->portIsOpen(), true);
            return;
        }
        // Choosing row 2 selects it. The expected bytes are compared as spaced hex so that a
        // mismatch prints readably.
        QCOMPARE(list->currentIndex(), 2);
        if (chosenBytes.isEmpty())
            QCOMPARE(scene.quiet(), QByteArray());
        else
            QCOMPARE(scene.pty.read(int(chosenBytes.size())).toHex(' '), chosenBytes.toHex(' '));
        // Combo1 also exists in the IR routing window, so the check on scene.main limits the
        // port-closed test to the main window.
        if (box == "Combo1" && scene.main)
            QCOMPARE(scene.main->portIsOpen(), false);
    }

    // An index of -1 accepts any widget of that name; the three codetxt fields are told apart by
    // their index property.
    void deleteEditsWhereBackspaceDoes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("index");
        QTest::newRow("Send(Hex)") << "main"
                                   << "Text2" << -1;
        QTest::newRow("slave address") << "main"
                                       << "TT_DEVICE_ADDR" << -1;
        QTest::newRow("register address") << "main"
                                          << "TT_REG_ADDR" << -1;
        QTest::newRow("register value") << "main"
                                        << "TT_REG_VALUE" << -1;
        QTest::newRow("IR custom code") << "irset"
                                        << "codetxt" << 0;
        QTest::newRow("IR block code") << "irset"
                                       << "codetxt" << 20;
        QTest::newRow("IR column code") << "irset"
                                        << "codetxt" << 70;
    }
    void deleteEditsWhereBackspaceDoes()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, index);
        Scene scene(window);
        // Fields are either QLineEdit or QPlainTextEdit, so they are found as QWidget. The text
        // lambda casts back, treating anything that is not a line edit as a plain text edit.
        QWidget *field = scene.find<QWidget>(box.toLatin1(), index);
        QVERIFY(field);
        field->setFocus();
        auto text = [&] {
            if (auto *line = qobject_cast<QLineEdit *>(field))
                return line->text();
            return qobject_cast<QPlainTextEdit *>(field)->toPlainText();
        };
        // Clearing first makes the expected text exactly what is typed below.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->clear();
        else
            qobject_cast<QPlainTextEdit *>(field)->clear();
        // Trace: after "AB", Home puts the cursor before A and Delete removes it, leaving "B"; End
        // then Backspace removes B, leaving "".
        QTest::keyClicks(field, "AB");
        QTest::keyClick(field, Qt::Key_Home);
        // As X11 delivers it: the Delete key carries the text "\x7f".
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Delete, QStringLiteral("\x7f"),
                            Qt::NoModifier);
        QCOMPARE(text(), QStringLiteral("B"));
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(text(), QString());
        // Editing a field must never send anything on its own.
        QCOMPARE(scene.quiet(), QByteArray());
    }

    // staysOpen is false only for Set IP, where Escape acts as Cancel and closes the window.
    void escapeKeepsWorkOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus"); // the control that has the focus
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("EDID window, grid") << "edid"
                                           << "Text1" << true;
        QTest::newRow("EDID window, Download") << "edid"
                                               << "DownloadBtn" << true;
        QTest::newRow("IR code editor, Write Code") << "irset"
                                                    << "Command2" << true;
        QTest::newRow("Set IP: Escape is Cancel") << "setip"
                                                  << "Command2" << false;
    }
    void escapeKeepsWorkOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(bool, staysOpen);
        Scene scene(window);
        QWidget *control = scene.find<QWidget>(focus.toLatin1());
        QVERIFY(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        // Escape arrives at the focused control, so each row checks that the control does not pass
        // it on to close the window.
        QCOMPARE(scene.top->isVisible(), staysOpen);
        QCOMPARE(scene.quiet(), QByteArray());
    }

    // Three boxes times two ways of pasting gives six rows.
    void pasteFromAnEmptyClipboardChangesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("middleClick");
        for (const bool middle : {false, true}) {
            const char *how = middle ? "middle click" : "Ctrl+V";
            QTest::addRow("Receive(Hex), %s", how) << "main"
                                                   << "Text1" << middle;
            QTest::addRow("Send(Hex), %s", how) << "main"
                                                << "Text2" << middle;
            QTest::addRow("EDID grid, %s", how) << "edid"
                                                << "Text1" << middle;
        }
    }
    void pasteFromAnEmptyClipboardChangesNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(bool, middleClick);
        Scene scene(window);
        auto *edit = scene.find<QPlainTextEdit>(box.toLatin1());
        QVERIFY(edit);
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A middle click pastes from the selection rather than the clipboard, so the selection is
        // cleared too on platforms that have one, such as xcb.
        clipboard->clear(QClipboard::Clipboard);
        if (clipboard->supportsSelection())
            clipboard->clear(QClipboard::Selection);
        // Known text in the box means any paste would show as a difference.
        edit->setPlainText(QStringLiteral("7B 7B"));
        edit->setFocus();
        if (middleClick)
            QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {}, QPoint(4, 4));
        else
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), QStringLiteral("7B 7B"));
        QCOMPARE(scene.quiet(), QByteArray());
    }
};

// QTEST_MAIN runs every private slot in turn, feeding each one the rows of its _data slot. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DeliberateInputTest)
#include "test_deliberate_input.moc"
