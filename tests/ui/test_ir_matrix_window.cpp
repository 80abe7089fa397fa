// The IR routing window on a real pseudo-terminal: the "srp" lines of its 64
// buttons and its "ALL:" list, "Status", and where the blocks sit.

#include "support/link_port.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/ir/ir_routing_window.h"
#include "ui/ir/shape_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ridadu;
using test::LinkPort;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// Drives an IrRoutingWindow opened straight on a LinkPort over a pseudo-terminal, without the main
// window. Widgets that share an object name are told apart by their "index" property, and member()
// returns the first match or null. Command1 buttons 0..63 send "srp <index/8> <index%8>", e.g.
// index 10 gives "srp 1 2" and 39 gives "srp 4 7". The Combo1 list sends "srp 8 <n>" only when the
// user picks an entry, and Command2 sends "ims". The layout test checks eight Shape1 blocks in
// four rows of two, each holding its label and eight buttons with an unlit circle above each
// button.
template <typename T> T *member(QWidget &w, const char *name, int index)
{
    for (T *c : w.findChildren<T *>(name))
        if (c->property("index").toInt() == index)
            return c;
    return nullptr;
}

// The members are destroyed in reverse order, so the window goes before the port and the port
// before the pty.
struct OpenIrMatrix {
    PtyPair pty;
    LinkPort port;
    RecordingDialogs dialogs;
    std::unique_ptr<IrRoutingWindow> w;

    OpenIrMatrix()
    {
        // If the port fails to open, w stays null and each test's QVERIFY(s.w) fails instead of
        // dereferencing it.
        if (!port.open(pty.slavePath()))
            return;
        w = std::make_unique<IrRoutingWindow>(port);
        w->show();
    }
};
} // namespace

class IrMatrixWindowTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsSendTheirBlockAndPort_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("1 of block 1") << 0 << "1" << QByteArray("srp 0 0\r\n");
        QTest::newRow("3 of block 2") << 10 << "3" << QByteArray("srp 1 2\r\n");
        QTest::newRow("8 of block 5") << 39 << "8" << QByteArray("srp 4 7\r\n");
        QTest::newRow("8 of block 8") << 63 << "8" << QByteArray("srp 7 7\r\n");
    }
    void buttonsSendTheirBlockAndPort()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QByteArray, wire);
        OpenIrMatrix s;
        QVERIFY(s.w);
        auto *button = member<QPushButton>(*s.w, "Command1", index);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        test::press(button);
        // Reads exactly the length of the expected line, so extra bytes would show up only as a
        // mismatch in content.
        QCOMPARE(s.pty.read(int(wire.size()), 500), wire);
        QVERIFY(s.dialogs.messages.empty());
    }

    void allListAndStatus()
    {
        OpenIrMatrix s;
        QVERIFY(s.w);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("IRMRX"));
        auto *list = s.w->findChild<QComboBox *>("Combo1");
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->itemText(4), QStringLiteral("IR PORT5"));
        // No entry is selected when the window opens.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(s.pty.read(1, 200), QByteArray()); // opening sends nothing

        list->setCurrentIndex(4); // a programmatic change sends nothing
        QCOMPARE(s.pty.read(1, 200), QByteArray());
        test::choose(list, 4); // the user's pick
        // Combo index 4 ("IR PORT5") goes out with 8 as the first number, outside the 0..7 used by
        // the grid buttons.
        QCOMPARE(s.pty.read(9), QByteArray("srp 8 4\r\n"));

        test::press(s.w->findChild<QPushButton *>("Command2"));
        QCOMPARE(s.pty.read(5), QByteArray("ims\r\n"));
    }

    void blocksLieInFourRowsOfTwo()
    {
        OpenIrMatrix s;
        QVERIFY(s.w);
        // g runs over the eight blocks; blocks 2g and 2g+1 share a row.
        for (int g = 0; g < 8; ++g) {
            auto *shape = member<ShapeWidget>(*s.w, "Shape1", g);
            auto *label = member<QLabel>(*s.w, "Label1", g);
            QVERIFY(shape && label);
            QCOMPARE(label->text(), QString::number(g + 1));
            QVERIFY(shape->geometry().contains(label->geometry()));
            if (g % 2 == 1) { // right of its partner, same row
                const QRect left = member<ShapeWidget>(*s.w, "Shape1", g - 1)->geometry();
                QCOMPARE(shape->geometry().top(), left.top());
                QVERIFY(shape->geometry().left() > left.right());
            }
            if (g >= 2) // below the row before
                QVERIFY(shape->geometry().top() >
                        member<ShapeWidget>(*s.w, "Shape1", g - 2)->geometry().bottom());
            // Starting at -1 lets the first button pass; after that, each button must begin to the
            // right of the previous one's right edge, so index order runs left to right.
            int lastX = -1;
            for (int k = 0; k < 8; ++k) {
                auto *button = member<QPushButton>(*s.w, "Command1", 8 * g + k);
                auto *circle = member<ShapeWidget>(*s.w, "Shape2", 8 * g + k);
                QVERIFY(shape->geometry().contains(button->geometry()));
                QVERIFY(button->geometry().left() > lastX);
                QVERIFY(circle->geometry().bottom() < button->geometry().top());
                // An invalid fill colour is how an unlit circle shows.
                QVERIFY(!circle->fill().isValid()); // unlit
                lastX = button->geometry().right();
            }
        }
    }
};

QTEST_MAIN(IrMatrixWindowTest)
#include "test_ir_matrix_window.moc"
