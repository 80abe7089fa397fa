// The IR code editor on a real pseudo-terminal: what "Read Code" and "Write
// Code" send, the box colours and status texts, the key filter and focus whitening.

#include "core/texts.h"
#include "support/link_port.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/ir/ir_code_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ridadu;
using test::LinkPort;
using test::PtyPair;
using test::RecordingDialogs;

namespace {
// Opens an IrCodeWindow on a LinkPort over a pseudo-terminal and checks its 81 "codetxt" boxes,
// each taking at most two characters: box 0 holds the custom code and boxes 1..80 the grid. Write
// Code validates first. An empty or non-hex box turns orange with "format error!", and a code
// found in two boxes turns both green with "the same code!". On success only "wic 0 <custom>" is
// sent. Read Code sends "ric 0" and clears every box and colour. A colour stays until its box
// takes focus, a later success leaves the status text alone, and a closed link reports
// texts::OpenPortFail.
const QColor White(255, 255, 255);
const QColor Orange(255, 128, 0);
const QColor Green(0, 255, 0);

struct OpenIrSet {
    PtyPair pty;
    LinkPort port;
    RecordingDialogs dialogs;
    std::unique_ptr<IrCodeWindow> w;

    OpenIrSet()
    {
        if (!port.open(pty.slavePath()))
            return;
        w = std::make_unique<IrCodeWindow>(port);
        w->show();
    }
    // A linear search over the boxes by their "index" property; returns null when no box matches.
    QLineEdit *box(int index)
    {
        for (auto *b : w->findChildren<QLineEdit *>("codetxt"))
            if (b->property("index").toInt() == index)
                return b;
        return nullptr;
    }
    // The Base palette role is the box background the window colours.
    QColor colour(int index) { return box(index)->palette().color(QPalette::Base); }
    // Every box a distinct valid code, the custom code "a".
    void fillValid()
    {
        box(0)->setText(QStringLiteral("a"));
        // Box i gets 0x80+i in upper-case hex, e.g. box 1 "81" and box 80 "D0", so every grid code
        // is a distinct two-digit value that differs from the custom "a".
        for (int i = 1; i < 81; ++i)
            box(i)->setText(QString::number(0x80 + i, 16).toUpper());
    }
    void readCode() { test::press(w->findChild<QPushButton *>("Command1")); }
    void writeCode() { test::press(w->findChild<QPushButton *>("Command2")); }
};
} // namespace

class IrSetWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyAndSendsNothing()
    {
        OpenIrSet s;
        QVERIFY(s.w);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("IR CODE SET"));
        QCOMPARE(s.w->findChildren<QLineEdit *>("codetxt").size(), 81);
        for (int i = 0; i < 81; ++i) {
            QCOMPARE(s.box(i)->text(), QString());
            QCOMPARE(s.box(i)->maxLength(), 2);
            QCOMPARE(s.colour(i), White);
        }
        QCOMPARE(s.w->statusText(), QString());
        QCOMPARE(s.pty.read(1, 200), QByteArray());
    }

    void writeSendsOnlyTheCustomCode()
    {
        OpenIrSet s;
        QVERIFY(s.w);
        s.fillValid();
        s.writeCode();
        // None of the 80 grid codes go out, only the custom code.
        QCOMPARE(s.pty.read(9, 500), QByteArray("wic 0 a\r\n")); // exactly one line
        QCOMPARE(s.w->statusText(), QString());
        QVERIFY(s.dialogs.messages.empty());
    }

    void faultsColourBoxesAndSendNothing_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("other"); // a second box given the same text, or -1
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty grid box") << 12 << "" << -1 << Orange << "format error!";
        QTest::newRow("empty custom code") << 0 << "" << -1 << Orange << "format error!";
        QTest::newRow("pasted non-hex") << 70 << "x1" << -1 << Orange << "format error!";
        // Box 3 gets "0a" and box 66 gets "0A", so the duplicate check ignores case.
        QTest::newRow("0a twice, case aside") << 3 << "0a" << 66 << Green << "the same code!";
    }
    void faultsColourBoxesAndSendNothing()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, other);
        QFETCH(QColor, colour);
        QFETCH(QString, status);
        OpenIrSet s;
        QVERIFY(s.w);
        s.fillValid();
        s.box(box)->setText(text);
        if (other >= 0)
            s.box(other)->setText(text.toUpper());
        s.writeCode();
        QCOMPARE(s.colour(box), colour);
        if (other >= 0)
            QCOMPARE(s.colour(other), colour);
        // A box the fault does not touch stays white; box 2 is used when the fault is on box 1.
        QCOMPARE(s.colour(box == 1 ? 2 : 1), White);
        QCOMPARE(s.w->statusText(), status);
        QCOMPARE(s.pty.read(1, 200), QByteArray());
    }

    void coloursStayUntilFocusAndStatusStaysAfterSuccess()
    {
        OpenIrSet s;
        QVERIFY(s.w);
        s.fillValid();
        s.box(5)->setText(QStringLiteral("q"));
        s.writeCode();
        QCOMPARE(s.colour(5), Orange);

        // setFocus only moves focus within the active window, so the window is activated first.
        QApplication::setActiveWindow(s.w.get());
        s.box(5)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(s.box(5)->text(), QStringLiteral("q"));
        // Taking focus whitens the box but keeps its text.
        QCOMPARE(s.colour(5), White);

        s.box(5)->setText(QStringLiteral("5"));
        s.writeCode();
        // With box 5 now valid, the write succeeds and sends the custom-code line.
        QCOMPARE(s.pty.read(9), QByteArray("wic 0 a\r\n"));
        QCOMPARE(s.w->statusText(), QStringLiteral("format error!")); // nothing clears it
    }

    void readClearsEverythingAndSendsRic()
    {
        OpenIrSet s;
        QVERIFY(s.w);
        s.fillValid();
        // One write that meets two faults at once: box 9 copies box 10 and box 0 is emptied.
        s.box(9)->setText(s.box(10)->text());
        s.box(0)->clear();
        s.writeCode();
        QCOMPARE(s.colour(0), Orange);
        QCOMPARE(s.colour(9), Green);
        s.readCode();
        // "ric 0\r\n" is seven bytes.
        QCOMPARE(s.pty.read(7), QByteArray("ric 0\r\n"));
        for (int i = 0; i < 81; ++i) {
            QCOMPARE(s.box(i)->text(), QString());
            QCOMPARE(s.colour(i), White);
        }
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("thenKey"); // 0 for none
        QTest::addColumn<QString>("text");
        // Only hex digits are accepted, in either case. g and space are dropped, Enter adds
        // nothing, Backspace deletes, and maxLength stops the box at two characters.
        QTest::newRow("hex digits") << "aF" << 0 << "aF";
        QTest::newRow("g") << "g" << 0 << "";
        QTest::newRow("space") << "1 " << 0 << "1";
        QTest::newRow("Enter") << "1" << int(Qt::Key_Return) << "1";
        QTest::newRow("Backspace") << "12" << int(Qt::Key_Backspace) << "1";
        QTest::newRow("two at most") << "123" << 0 << "12";
    }
    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(int, thenKey);
        QFETCH(QString, text);
        OpenIrSet s;
        QVERIFY(s.w);
        QTest::keyClicks(s.box(40), typed);
        if (thenKey)
            QTest::keyClick(s.box(40), Qt::Key(thenKey));
        QCOMPARE(s.box(40)->text(), text);
        QCOMPARE(s.pty.read(1, 100), QByteArray());
    }

    void aFailedWriteIsReported()
    {
        OpenIrSet s;
        QVERIFY(s.w);
        // Closing the link under the window makes the next send fail.
        s.port.link.close();
        s.readCode();
        QCOMPARE(s.dialogs.messages.size(), 1u);
        QCOMPARE(s.dialogs.messages[0].text, texts::OpenPortFail);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("ERROR"));
    }
};

QTEST_MAIN(IrSetWindowTest)
#include "test_ir_set_window.moc"
