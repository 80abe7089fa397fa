// The Names window, opened from a right click on the grid: names typed into it
// appear in the grid's and lamps' tooltips and accessible names and in the
// traffic log, are kept in the settings, and go out and come back as JSON; a
// bad file is refused with the problem named and the names kept.

#include "core/texts_tools.h"
#include "model/io_names.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/common/dialogs.h"
#include "ui/common/lamp_widget.h"
#include "ui/tools/names_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace ridadu;
using test::WindowRig;

namespace {
// Right-clicks widget and chooses the entry called text from the menu.
bool chooseFromContextMenu(QWidget *widget, const QString &text)
{
    // The event a right click gives (the offscreen platform makes none of its own).
    const QPoint at(5, 5);
    // Sends the event at (5, 5) inside the widget, with the matching global position, and gives
    // its reason as a mouse click.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    // sendEvent delivers the event at once. Any menu the widget opens for it is then the active
    // popup, and none means no menu came up.
    QApplication::sendEvent(widget, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    // Each action's text is compared with every "&" removed, so a caption that carries an access
    // key still matches the plain text asked for.
    for (QAction *a : menu->actions())
        if (QString(a->text()).remove(u'&') == text) { // without its access key
            // Clicks the centre of the action's area, as a user would, which triggers it and
            // closes the menu.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return true;
        }
    // With no matching entry, the menu is closed so it does not stay up as the active popup.
    menu->close();
    return false;
}

// Several fields share one object name and are told apart by their "index" property. These fields
// count from 1, so field "inputName" 1 holds inputs[0].
QLineEdit *field(QWidget *window, const char *name, int index)
{
    for (auto *f : window->findChildren<QLineEdit *>(QLatin1String(name)))
        if (f->property("index").toInt() == index)
            return f;
    return nullptr;
}

// Clicking focuses the field and select-all makes the typed text replace what was there. Return
// ends the edit before the test checks the grid.
void type(QLineEdit *f, const QString &text)
{
    QTest::mouseClick(f, Qt::LeftButton);
    f->selectAll();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
}

// Lamps are named Shape plus 16 plus the output and indexed from 0 by input. Output 3, input 5 is
// therefore "Shape19" with index 4.
LampWidget *lamp(MainWindow &w, int output, int input)
{
    for (auto *l : w.findChildren<LampWidget *>(QStringLiteral("Shape%1").arg(16 + output)))
        if (l->property("index").toInt() == input - 1)
            return l;
    return nullptr;
}

// Truncate replaces whatever an earlier row wrote to the same path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// What a hovering hand reads in the tooltip widget shows (its markup taken
// away when Qt renders it as rich text); empty when no tip came up.
QString hoverToolTip(QWidget *widget)
{
    // A ToolTip help event at the centre is what hovering delivers. The widget's own handling then
    // raises the tip as a top-level widget.
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    // Qt's tip label is a QLabel subclass whose class is not public, so it is found by its class
    // name among the visible top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *tip = qobject_cast<QLabel *>(top);
        if (!tip || !top->inherits("QTipLabel") || !tip->isVisible())
            continue;
        // Text that Qt may treat as rich text is rendered through a QTextDocument, as the label
        // would show it. "<b>bold</b>" would then read "bold", so markup the tip actually applied
        // would not come back unchanged.
        if (!Qt::mightBeRichText(tip->text()))
            return tip->text();
        QTextDocument shown;
        shown.setHtml(tip->text());
        return shown.toPlainText();
    }
    return {};
}
} // namespace

class NamesWindowTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;
    // Holds the JSON files the tests export, import or write by hand.
    QTemporaryDir files;

    // The window is shown first so the right click lands on a visible widget. Grid button 35
    // (output 3, input 5) then gets its menu's Show Names entry chosen. The result is nullptr if
    // that entry is missing.
    NamesWindow *openNames(MainWindow &w)
    {
        w.show();
        if (!chooseFromContextMenu(test::gridButton(w, 35), texts::ShowNames))
            return nullptr;
        return w.findChild<NamesWindow *>(QStringLiteral("NamesWindow"));
    }

private slots:
    // Runs before every test and clears the stored settings, so names saved by one test cannot
    // show up in the next.
    void init() { test::PrivateSettings::clear(); }

    void typedNamesShowInTooltipsAccessibleNamesAndTraffic()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        NamesWindow *names = openNames(w);
        QVERIFY(names && names->isVisible());
        type(field(names, "inputName", 5), QStringLiteral("Blu-ray"));
        type(field(names, "outputName", 3), QStringLiteral("Projector"));
        // This name is 29 characters and is kept only up to the 24-character limit.
        type(field(names, "outputName", 1), QStringLiteral("Lobby screen by the main door"));

        QPushButton *button = test::gridButton(w, 35);
        QCOMPARE(button->toolTip(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(button->text(), QStringLiteral("5")); // captions stay
        // Only output 3 is named, so the text leaves input 4 bare.
        QCOMPARE(test::gridButton(w, 34)->toolTip(), QStringLiteral("Output 3 Projector: input 4"));
        // Button 24 is output 2, input 4, and neither has a name. It gets no tooltip, and its
        // accessible name falls back to the caption "4".
        QCOMPARE(test::gridButton(w, 24)->toolTip(), QString());
        QCOMPARE(test::gridButton(w, 24)->accessibleName(), QStringLiteral("4"));
        QCOMPARE(lamp(w, 3, 5)->accessibleName(),
                 QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(lamp(w, 3, 5)->toolTip(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        // Names never replace the output labels, which keep their number and their yellow text.
        for (auto *label : w.findChildren<QLabel *>(QStringLiteral("OutputLabel"))) {
            QCOMPARE(label->text(), label->property("index").toString());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
        }
        // "Lobby screen by the main" is the first 24 characters of the name typed for output 1.
        QCOMPARE(test::gridButton(w, 11)->toolTip(),
                 QStringLiteral("Output 1 Lobby screen by the main: input 1")); // 24 kept

        test::press(button);
        // The same 9-byte route frame the matrix test expects for output 3, input 5.
        QCOMPARE(rig.pty.read(9), QByteArray::fromHex("7B7B01020404FB7D7D"));
        const TrafficLog &log = w.session().traffic();
        // endSequence() is one past the newest entry, so this reads the frame just sent.
        QCOMPARE(log.at(log.endSequence() - 1).meaning,
                 QStringLiteral("route input 5 Blu-ray → output 3 Projector"));

        // A newly built RoomSetup reads back what the window stored. Its lists count from 0, so
        // inputs[4] is input 5.
        const RoomSetup stored;
        QCOMPARE(stored.names().inputs[4], QStringLiteral("Blu-ray"));
        QCOMPARE(stored.names().outputs[0], QStringLiteral("Lobby screen by the main"));
    }

    // A name typed without ".json" gets it, so Import's filter shows the file.
    void exportThenImportBringsTheNamesBack_data()
    {
        // Both rows import names.json. Without the suffix being added, the second row would export
        // a file that the import never reads.
        QTest::addColumn<QString>("typed");
        QTest::newRow("names.json") << "names.json";
        QTest::newRow("names") << "names";
    }
    void exportThenImportBringsTheNamesBack()
    {
        QFETCH(QString, typed);
        WindowRig rig;
        NamesWindow *names = openNames(rig.window());
        QVERIFY(names);
        type(field(names, "inputName", 2), QStringLiteral("Laptop"));
        // Removes any file left by the other row, so the import can only find what this row
        // exported.
        QFile::remove(files.filePath("names.json"));
        // The recorded dialogs answer the save dialog with this path.
        rig.dialogs.saveAnswers = {files.filePath(typed)};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesExport")));
        // Renaming after the export lets the import show that it restored "Laptop".
        type(field(names, "inputName", 2), QStringLiteral("Camera"));
        rig.dialogs.openAnswers = {files.filePath("names.json")};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesImport")));
        QCOMPARE(field(names, "inputName", 2)->text(), QStringLiteral("Laptop"));
        // Button 12 is output 1, input 2. Output 1 has no name here, so only the input's name
        // appears.
        QCOMPARE(test::gridButton(rig.window(), 12)->toolTip(),
                 QStringLiteral("Output 1: input 2 Laptop"));
        QVERIFY(rig.dialogs.messages.empty());
        QVERIFY(rig.dialogs.questions.empty());
    }

    // Every field shows a name of 24 capitals whole: it looks the same with the
    // cursor at its start and at its end, so nothing scrolled out of sight.
    void fieldsShowTwentyFourCharacters()
    {
        WindowRig rig;
        NamesWindow *names = openNames(rig.window());
        QVERIFY(names);
        const QString longest = QStringLiteral("MAIN HALL PROJECTOR LEFT");
        // 24 characters is the most a name may hold.
        QCOMPARE(longest.size(), 24);
        // The field as drawn with the cursor at key's end of the text (the
        // cursor itself, drawn only with the focus, left out).
        const auto seenAfter = [](QLineEdit *f, Qt::Key key) {
            f->setFocus();
            QTest::keyClick(f, key);
            f->clearFocus();
            return f->grab().toImage();
        };
        // Covers every field in the Names window, both inputs and outputs.
        for (auto *f : names->findChildren<QLineEdit *>()) {
            type(f, longest);
            QCOMPARE(f->text(), longest);
            // On failure the message names the field by its accessible name.
            QVERIFY2(seenAfter(f, Qt::Key_End) == seenAfter(f, Qt::Key_Home),
                     qPrintable(f->accessibleName()));
        }
    }

    void importedMarkupIsShownAsText()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        NamesWindow *names = openNames(w);
        QVERIFY(names);
        const QString path = files.filePath("markup.json");
        // "<img src=none.png>" is 18 characters and fits the limit; a longer file name would be
        // refused as too long.
        const QString image = QStringLiteral("none.png"); // a name holds 24 characters
        writeFile(path,
                  QStringLiteral(R"({"inputs":["<b>bold</b> & co"],"outputs":["<img src=%1>"]})")
                      .arg(image)
                      .toUtf8());
        rig.dialogs.openAnswers = {path};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesImport")));
        QVERIFY(rig.dialogs.messages.empty());
        const QString expected =
            QStringLiteral("Output 1 <img src=%1>: input 1 <b>bold</b> & co").arg(image);
        // hoverToolTip strips markup the tip renders. Getting the raw "<b>" and "<img>" back shows
        // that they were displayed as text.
        QCOMPARE(hoverToolTip(lamp(w, 1, 1)), expected);
        QCOMPARE(hoverToolTip(test::gridButton(w, 11)), expected);
        QCOMPARE(field(names, "outputName", 1)->text(), QStringLiteral("<img src=%1>").arg(image));
    }

    // Checks the real message box, not a recorder, so its text format can be read.
    void questionsShowTheirTextAsItIs()
    {
        setDialogs(nullptr); // the real message box
        Qt::TextFormat format = Qt::RichText;
        // The zero-delay timer fires once the modal box is running its own event loop. It records
        // the box's format and answers No.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            format = box->textFormat();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        // ask gives false when No is clicked.
        QVERIFY(!dialogs().ask(nullptr, QStringLiteral("Recall over output 1 <b>stage</b>?"),
                               QStringLiteral("Ridadu-8R8")));
        // format starts as RichText, so PlainText can only have come from the box.
        QCOMPARE(format, Qt::PlainText);
    }

    // An emoji takes two UTF-16 units, so 13 of them are 26 units and 24 are 48. Both are still
    // kept, because length counts characters. A joined family counts as one character, and every
    // kind of direction control is removed.
    void nameLengthCountsCharactersAndDirectionMarksAreDropped_data()
    {
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("kept");
        const QString face = QStringLiteral("\U0001F600");
        QTest::newRow("thirteen emoji") << face.repeated(13) << face.repeated(13);
        QTest::newRow("24 emoji") << face.repeated(24) << face.repeated(24);
        QTest::newRow("a family is one character")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 Lounge")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 Lounge");
        QTest::newRow("right-to-left override")
            << QStringLiteral("Stage\u202Egpj.exe\u202C") << QStringLiteral("Stagegpj.exe");
        QTest::newRow("isolates") << QStringLiteral(
                                         "\u2066Left\u2069 \u2067Right\u2069 \u2068First\u2069")
                                  << QStringLiteral("Left Right First");
        QTest::newRow("embeddings")
            << QStringLiteral("\u202AA\u202B\u202DB\u202C") << QStringLiteral("AB");
    }
    // Checks the import path and cleanIoName on the same text and expects the same result from
    // both.
    void nameLengthCountsCharactersAndDirectionMarksAreDropped()
    {
        QFETCH(QString, imported);
        QFETCH(QString, kept);
        const QByteArray json =
            QJsonDocument(QJsonObject{{"inputs", QJsonArray{imported}}, {"outputs", QJsonArray{}}})
                .toJson();
        const IoNamesImport result = ioNamesFromJson(json);
        // On failure, the problem the import reported is printed.
        QVERIFY2(result.names, qPrintable(result.problem));
        QCOMPARE(result.names->inputs[0], kept);
        QCOMPARE(cleanIoName(imported), kept);
    }

    // A typed name of 30 emoji is cut to 24, but an imported name of 25 is refused instead of
    // being cut.
    void typedNameIsCutAtTwentyFourCharacters()
    {
        const QString face = QStringLiteral("\U0001F600");
        QCOMPARE(cleanIoName(face.repeated(30)), face.repeated(24));
        const QByteArray json = QJsonDocument(QJsonObject{{"inputs", QJsonArray{face.repeated(25)}},
                                                          {"outputs", QJsonArray{}}})
                                    .toJson();
        // Problems count inputs from 1, so inputs[0] is reported as "input 1".
        QCOMPARE(ioNamesFromJson(json).problem,
                 QStringLiteral("input 1: the name is longer than 24 characters"));
    }

    // "a very long name for a laptop" is 29 characters. The file of 70 * 1024 = 71680 spaces would
    // also fail as not JSON. Getting NamesFileTooLarge shows that the size is checked before
    // parsing.
    void badImportIsRefusedAndTheNamesKept_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not JSON") << QByteArray("Laptop, Camera")
                                  << "not JSON: illegal value at byte 1";
        QTest::newRow("too many")
            << QByteArray(R"({"inputs": [], "outputs": ["1","2","3","4","5","6","7","8","9"]})")
            << "9 output names; at most 8";
        QTest::newRow("too long")
            << QByteArray(R"({"inputs": ["a very long name for a laptop"], "outputs": []})")
            << "input 1: the name is longer than 24 characters";
        QTest::newRow("too large") << QByteArray(70 * 1024, ' ') << texts::NamesFileTooLarge;
    }
    void badImportIsRefusedAndTheNamesKept()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, problem);
        WindowRig rig;
        NamesWindow *names = openNames(rig.window());
        QVERIFY(names);
        // Field 1 is named first, so the test can check that a refused import leaves it alone.
        type(field(names, "inputName", 1), QStringLiteral("Laptop"));
        const QString path = files.filePath("bad.json");
        writeFile(path, contents);
        rig.dialogs.openAnswers = {path};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesImport")));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        // The refusal names both the file and the problem.
        QCOMPARE(rig.dialogs.messages[0].text, texts::NamesImportRefused.arg(path, problem));
        QCOMPARE(field(names, "inputName", 1)->text(), QStringLiteral("Laptop"));
        // The stored settings also still hold the earlier name, not only the field.
        QCOMPARE(RoomSetup().names().inputs[0], QStringLiteral("Laptop"));
    }
};

// Runs every private slot as a test, with init before each one and each _data slot feeding its
// test's rows.
QTEST_MAIN(NamesWindowTest)
#include "test_names_window.moc"
