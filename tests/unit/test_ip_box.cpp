// IpBox, the four-field IPv4 entry: an address written and read back, error 102
// leaving the fields alone, and typing and pasting as people expect.

#include "ui/network/ip_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace ridadu;

namespace {
// Start is written first in several tests, so a refused write can be seen to leave it in place.
const QString Start = QStringLiteral("192.168.1.20");
// This marker in the read column stands for writes that setAddress must refuse.
const QString Refused = QStringLiteral("<refused>");

// The box in a shown, active window, so focus moves as it would for a user.
struct Fixture {
    // The window is the box's Qt parent, so the box is deleted along with it.
    QWidget window;
    IpBox *box = new IpBox(&window);
    Fixture()
    {
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(200, 40);
        window.show();
    }
    // This relies on the box's four line edits being named "field" and being found in creation
    // order, with field 0 first.
    QLineEdit *field(int i) const { return box->findChildren<QLineEdit *>("field")[i]; }
    // Sends each character to whatever has focus; "\b" is Backspace, "<" Left.
    static void type(const QString &keys)
    {
        for (const QChar c : keys) {
            // Focus is looked up again for each key, because a digit, dot, Backspace or Left can
            // move it to another field.
            QWidget *target = QApplication::focusWidget();
            // QVERIFY fails the test and returns from type, so no further keys are sent once focus
            // is missing.
            QVERIFY(target);
            if (c == u'\b')
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (c == u'<')
                QTest::keyClick(target, Qt::Key_Left);
            else
                QTest::keyClick(target, c.toLatin1());
        }
    }
    bool startInFirstField()
    {
        // Focus only settles in an active window; if the window never becomes active, the caller
        // fails the test.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        field(0)->setFocus();
        // Selecting all makes the first key replace any existing text instead of adding to it.
        field(0)->selectAll();
        return QApplication::focusWidget() == field(0);
    }
};
} // namespace

class IpBoxTest : public QObject {
    Q_OBJECT
private slots:
    void addressWriteAndRead_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read"); // Refused: the fields stay as they were
        QTest::newRow("plain") << "10.0.0.1"
                               << "10.0.0.1";
        QTest::newRow("worked example") << "192.168.1.20"
                                        << "192.168.1.20";
        // Leading zeros are read as decimal, not octal, and are dropped when the address is read
        // back.
        QTest::newRow("leading zeros") << "010.001.000.009"
                                       << "10.1.0.9";
        QTest::newRow("fifth part ignored") << "1.2.3.4.5"
                                            << "1.2.3.4";
        // A refused write returns false and changes no field, so address still gives Start.
        QTest::newRow("two dots") << "1.2.3" << Refused;
        QTest::newRow("empty") << "" << Refused;
        QTest::newRow("part above 255") << "1.2.3.300" << Refused;
        QTest::newRow("letters between the dots") << "1.a.3.4" << Refused;
        QTest::newRow("letters only") << "a.b.c.d" << Refused;
    }
    void addressWriteAndRead()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // A box with no shown window is enough here, since writing and reading need no focus.
        IpBox box;
        QVERIFY(box.setAddress(Start));
        const bool taken = box.setAddress(written);
        QCOMPARE(taken, read != Refused);
        QCOMPARE(box.address(), taken ? read : Start);
    }

    void startsAtZeroAndEmptyFieldsReadAsZero()
    {
        IpBox box;
        QCOMPARE(box.address(), QStringLiteral("0.0.0.0"));
        QVERIFY(box.setAddress(Start));
        Fixture f;
        QVERIFY(f.box->setAddress(Start));
        f.field(0)->clear();
        f.field(2)->clear();
        // Cleared fields read as 0: 192 and 1 become 0, while 168 and 20 stay.
        QCOMPARE(f.box->address(), QStringLiteral("0.168.0.20"));
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("read");
        QTest::newRow("third digit moves on, the dot after it does not skip") << "192.168.1.20"
                                                                              << "192.168.1.20";
        QTest::newRow("dot moves on") << "10.1.0.9"
                                      << "10.1.0.9";
        // After three digits focus moves on by itself, so 192, 168, 001 and 020 fill the fields in
        // turn and read back as 192.168.1.20.
        QTest::newRow("third digit alone moves on") << "192168001020"
                                                    << "192.168.1.20";
        // The letters, the minus sign and the space are dropped. 1 and 2 make 12, each dot moves
        // on, and the x before 4 is dropped.
        QTest::newRow("letters and signs ignored") << "1a2-.3 .x4"
                                                   << "12.3.4.0";
        // 256 is not taken, so the 6 is dropped and 25 stays. The dot then moves on, and 9 fills
        // the second field.
        QTest::newRow("above 255 not taken") << "256.9"
                                             << "25.9.0.0";
        // A dot in an empty field does not move on, so the 2 still lands in the second field.
        QTest::newRow("dot in an empty field stays") << "1..2"
                                                     << "1.2.0.0";
        // Dots in the last field are ignored, so 4 and 5 join as 45.
        QTest::newRow("dots past the last field") << "1.2.3.4.5"
                                                  << "1.2.3.45";
        // The first Backspace erases the 2. The second, now in an empty field, moves back to the
        // end of the first field, where 9 follows the 1.
        QTest::newRow("backspace in an empty field moves back") << "1.2\b\b9"
                                                                << "19.0.0.0";
        // The first Left puts the cursor before the 2. The second, at the start of the field,
        // moves back to the end of the first field, so 5 follows the 1.
        QTest::newRow("left at the start moves back") << "1.2<<5"
                                                      << "15.2.0.0";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, read);
        Fixture f;
        QVERIFY(f.startInFirstField());
        Fixture::type(keys);
        QCOMPARE(f.box->address(), read);
    }

    void pasting_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<QString>("read");
        // The surrounding blank and line break are dropped, and the four parts go into the four
        // fields.
        QTest::newRow("whole address fills all four") << " 192.168.1.20\n" << false << Start;
        QTest::newRow("whole address from the menu") << "192.168.1.20" << true << Start;
        // A bare number is pasted into the focused field only.
        QTest::newRow("a number goes into the field") << "12" << false << "12.0.0.0";
        // "1.2" is neither a whole address nor a single number, so the paste changes no field.
        QTest::newRow("not an address changes nothing") << "1.2" << false << "0.0.0.0";
        QTest::newRow("part above 255 changes nothing") << "1.2.3.256" << false << "0.0.0.0";
    }
    void pasting()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, viaMenu);
        QFETCH(QString, read);
        Fixture f;
        QVERIFY(f.startInFirstField());
        QGuiApplication::clipboard()->setText(clipboard);
        if (viaMenu) {
            const QPoint at(2, 2);
            // The event is sent straight to field 0, so its context menu opens as if it were
            // right-clicked at (2, 2).
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.field(0)->mapToGlobal(at));
            QApplication::sendEvent(f.field(0), &event);
            // The menu is found as a child of the field. The loop picks the action whose
            // translated text starts with "&Paste", since the text may carry a shortcut after it.
            auto *menu = f.field(0)->findChild<QMenu *>();
            QVERIFY(menu);
            QAction *paste = nullptr;
            for (QAction *a : menu->actions())
                if (a->text().startsWith(QLineEdit::tr("&Paste")))
                    paste = a;
            QVERIFY(paste);
            paste->trigger();
            // Closing the menu after triggering it keeps it from staying open.
            menu->close();
        } else {
            // Without the menu, the platform's paste key sequence goes to whatever has focus,
            // which is field 0 here.
            QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
        }
        QCOMPARE(f.box->address(), read);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets, focus and clipboard need.
QTEST_MAIN(IpBoxTest)
#include "test_ip_box.moc"
