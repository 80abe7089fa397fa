// Output locks: for each set of locked outputs, what a grid click, "All:" and
// "Recall:" put on the wire (or that they put nothing), the question a recall
// asks, and locking from a right click on the grid, kept in the settings.

#include "core/texts_tools.h"
#include "session/room_setup.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace ridadu;
using test::WindowRig;

namespace {
// Turns hex text into raw bytes so each expected frame can be written out in full.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Returns the first "OutputLabel" child whose "index" property equals the output number, or
// nullptr when no label carries that number.
QLabel *outputLabel(MainWindow &w, int output)
{
    for (auto *l : w.findChildren<QLabel *>(QStringLiteral("OutputLabel")))
        if (l->property("index").toInt() == output)
            return l;
    return nullptr;
}
} // namespace

class OutputLocksTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    // QTest calls init before every test function and before every data row, so a lock mask stored
    // by one row never carries over into the next.
    void init() { test::PrivateSettings::clear(); }

    void whatGoesOnTheWire_data()
    {
        // Worked values: 0x04 sets only bit 2, so output 3 is locked; 0x81 sets bits 0 and 7, so
        // outputs 1 and 8 are locked; 0xFF locks all eight.
        QTest::addColumn<int>("locked"); // bit k: output k + 1
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("choice"); // grid index, or list entry counted from 0
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QByteArray>("wire"); // empty: nothing sent
        QTest::addColumn<QString>("said");    // the message or question, if any
        // Only the first placeholder is filled here, with 8; each row fills the remaining one with
        // the locked outputs it expects the question to name.
        const QString recall8 = texts::RecallWithLocks.arg(8);
        // No locks: every frame exactly as before.
        QTest::newRow("none, grid")
            << 0 << "grid" << 35 << false << hex("7B7B01020404FB7D7D") << "";
        QTest::newRow("none, All:") << 0 << "all" << 0 << false << hex("7B7B010200FFF27D7D") << "";
        QTest::newRow("none, Recall:")
            << 0 << "recall" << 7 << false << hex("7B7B030107FB7D7D") << "";
        // Output 3 locked.
        QTest::newRow("3, grid on 3") << 0x04 << "grid" << 35 << false << QByteArray() << "";
        QTest::newRow("3, grid on 4")
            << 0x04 << "grid" << 45 << false << hex("7B7B01020408FF7D7D") << "";
        // "All:" still sends a frame when some outputs are locked, but not the same bytes as with
        // no locks.
        QTest::newRow("3, All:") << 0x04 << "all" << 0 << false << hex("7B7B010200FBEE7D7D") << "";
        // Both answers get the same question; only "yes" lets the recall frame through unchanged.
        QTest::newRow("3, Recall: yes")
            << 0x04 << "recall" << 7 << true << hex("7B7B030107FB7D7D") << recall8.arg("output 3");
        QTest::newRow("3, Recall: no")
            << 0x04 << "recall" << 7 << false << QByteArray() << recall8.arg("output 3");
        // Outputs 1 and 8 locked.
        QTest::newRow("1 and 8, All:")
            << 0x81 << "all" << 1 << false << hex("7B7B0102017E727D7D") << "";
        QTest::newRow("1 and 8, Recall: no")
            << 0x81 << "recall" << 7 << false << QByteArray() << recall8.arg("outputs 1, 8");
        // Everything locked.
        QTest::newRow("all, grid") << 0xFF << "grid" << 11 << false << QByteArray() << "";
        QTest::newRow("all, All:")
            << 0xFF << "all" << 0 << false << QByteArray() << texts::AllOutputsLocked;
    }
    void whatGoesOnTheWire()
    {
        QFETCH(int, locked);
        QFETCH(QString, action);
        QFETCH(int, choice);
        QFETCH(bool, answerYes);
        QFETCH(QByteArray, wire);
        QFETCH(QString, said);
        // The mask is stored before the rig builds the window, so the window starts with these
        // locks already in place.
        QSettings().setValue(QStringLiteral("locks/outputs"), locked);
        WindowRig rig;
        MainWindow &w = rig.window();
        w.show();
        // Queues the answer for the next question; rows that ask nothing leave it unused.
        rig.dialogs.askAnswers = {answerYes};
        if (action == "grid")
            test::press(test::gridButton(w, choice));
        else
            test::choose(w.findChild<QComboBox *>(action == "all" ? "PortCmb" : "Combo2"), choice);
        // Both sides are compared as spaced hex, so a failure prints the two byte sequences in
        // readable form.
        QCOMPARE(rig.pty.read(1, 300).toHex(' '), wire.toHex(' '));
        // Messages and questions go into one list, so a row passes only if at most the one
        // expected text was shown, in either form.
        QStringList told;
        for (const auto &m : rig.dialogs.messages)
            told << m.text;
        for (const auto &q : rig.dialogs.questions)
            told << q.text;
        QCOMPARE(told, said.isEmpty() ? QStringList() : QStringList{said});
    }

    // No show() is needed: tooltips, label text and colours are checked straight after
    // construction.
    void aLockedOutputSaysSo()
    {
        QSettings().setValue(QStringLiteral("locks/outputs"), 0x04);
        WindowRig rig;
        MainWindow &w = rig.window();
        QCOMPARE(test::gridButton(w, 35)->toolTip(), texts::LockedButton.arg(3));
        QCOMPARE(outputLabel(w, 3)->toolTip(), texts::LockedOutputLabel.arg(3));
        QCOMPARE(outputLabel(w, 3)->text(), QStringLiteral("3"));
        // A locked output's label is drawn in red, while an unlocked neighbour keeps the usual
        // yellow.
        QCOMPARE(outputLabel(w, 3)->palette().color(QPalette::WindowText),
                 QColor(0xFF, 0x40, 0x40));
        QCOMPARE(outputLabel(w, 4)->palette().color(QPalette::WindowText),
                 QColor(0xFF, 0xFF, 0x00));
    }

    void lockAndUnlockFromARightClickOnTheGrid()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        w.show();
        // No lock is stored at the start, so the first pass locks output 5 through grid button 52
        // and the second pass unlocks it.
        for (bool lock : {true, false}) {
            QPushButton *button = test::gridButton(w, 52);
            QMenu *menu = test::rightClick(button);
            QVERIFY(menu);
            QAction *lockEntry = nullptr;
            for (QAction *a : menu->actions())
                if (QString(a->text()).remove(u'&') == texts::LockOutput.arg(5))
                    lockEntry = a;
            QVERIFY(lockEntry);
            // The entry's check mark shows the current state: unchecked before locking, checked
            // before unlocking.
            QCOMPARE(lockEntry->isChecked(), !lock);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(lockEntry).center());
            // A new RoomSetup must see the change, which shows the lock lives outside this window.
            QCOMPARE(RoomSetup().isLocked(5), lock);
            // Pressing the same button proves the effect: nothing is sent while output 5 is
            // locked, and a route is sent once it is unlocked.
            test::press(button);
            QCOMPARE(rig.pty.read(1, 300).toHex(' '),
                     lock ? QByteArray() : hex("7B7B01020110047D7D").toHex(' '));
        }
    }
};

QTEST_MAIN(OutputLocksTest)
#include "test_output_locks.moc"
