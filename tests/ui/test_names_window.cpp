// The Names window, opened from a right click on the grid: names typed into it
// appear in the grid's and lamps' tooltips and accessible names and in the
// traffic log, are kept in the settings, and go out and come back as JSON; a
// bad file is refused with the problem named and the names kept.

#include "core/texts_tools.h"
#include "session/room_setup.h"
#include "session/switcher_session.h"
#include "support/main_window_probe.h"
#include "support/private_settings.h"
#include "support/user_input.h"
#include "support/window_rig.h"
#include "ui/common/lamp_widget.h"
#include "ui/tools/names_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace ridadu;
using test::WindowRig;

namespace {
// Right-clicks widget and chooses the entry called text from the menu.
bool chooseFromContextMenu(QWidget *widget, const QString &text)
{
    // The event a right click gives (the offscreen platform makes none of its own).
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *a : menu->actions())
        if (a->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return true;
        }
    menu->close();
    return false;
}

QLineEdit *field(QWidget *window, const char *name, int index)
{
    for (auto *f : window->findChildren<QLineEdit *>(QLatin1String(name)))
        if (f->property("index").toInt() == index)
            return f;
    return nullptr;
}

void type(QLineEdit *f, const QString &text)
{
    QTest::mouseClick(f, Qt::LeftButton);
    f->selectAll();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
}

LampWidget *lamp(MainWindow &w, int output, int input)
{
    for (auto *l : w.findChildren<LampWidget *>(QStringLiteral("Shape%1").arg(16 + output)))
        if (l->property("index").toInt() == input - 1)
            return l;
    return nullptr;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
} // namespace

class NamesWindowTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;
    QTemporaryDir files;

    NamesWindow *openNames(MainWindow &w)
    {
        w.show();
        if (!chooseFromContextMenu(test::gridButton(w, 35), texts::ShowNames))
            return nullptr;
        return w.findChild<NamesWindow *>(QStringLiteral("NamesWindow"));
    }

private slots:
    void init() { test::PrivateSettings::clear(); }

    void typedNamesShowInTooltipsAccessibleNamesAndTraffic()
    {
        WindowRig rig;
        MainWindow &w = rig.window();
        NamesWindow *names = openNames(w);
        QVERIFY(names && names->isVisible());
        type(field(names, "inputName", 5), QStringLiteral("Blu-ray"));
        type(field(names, "outputName", 3), QStringLiteral("Projector"));
        type(field(names, "outputName", 1), QStringLiteral("Lobby screen by the main door"));

        QPushButton *button = test::gridButton(w, 35);
        QCOMPARE(button->toolTip(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(button->text(), QStringLiteral("5")); // captions stay
        QCOMPARE(test::gridButton(w, 34)->toolTip(), QStringLiteral("Output 3 Projector: input 4"));
        QCOMPARE(test::gridButton(w, 24)->toolTip(), QString());
        QCOMPARE(test::gridButton(w, 24)->accessibleName(), QStringLiteral("4"));
        QCOMPARE(lamp(w, 3, 5)->accessibleName(),
                 QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        QCOMPARE(lamp(w, 3, 5)->toolTip(), QStringLiteral("Output 3 Projector: input 5 Blu-ray"));
        for (auto *label : w.findChildren<QLabel *>(QStringLiteral("OutputLabel"))) {
            QCOMPARE(label->text(), label->property("index").toString());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
        }
        QCOMPARE(test::gridButton(w, 11)->toolTip(),
                 QStringLiteral("Output 1 Lobby screen by the main: input 1")); // 24 kept

        test::press(button);
        QCOMPARE(rig.pty.read(9), QByteArray::fromHex("7B7B01020404FB7D7D"));
        const TrafficLog &log = w.session().traffic();
        QCOMPARE(log.at(log.endSequence() - 1).meaning,
                 QStringLiteral("route input 5 Blu-ray → output 3 Projector"));

        const RoomSetup stored;
        QCOMPARE(stored.names().inputs[4], QStringLiteral("Blu-ray"));
        QCOMPARE(stored.names().outputs[0], QStringLiteral("Lobby screen by the main"));
    }

    void exportThenImportBringsTheNamesBack()
    {
        WindowRig rig;
        NamesWindow *names = openNames(rig.window());
        QVERIFY(names);
        type(field(names, "inputName", 2), QStringLiteral("Laptop"));
        const QString path = files.filePath("names.json");
        rig.dialogs.saveAnswers = {path};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesExport")));
        type(field(names, "inputName", 2), QStringLiteral("Camera"));
        rig.dialogs.openAnswers = {path};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesImport")));
        QCOMPARE(field(names, "inputName", 2)->text(), QStringLiteral("Laptop"));
        QCOMPARE(test::gridButton(rig.window(), 12)->toolTip(),
                 QStringLiteral("Output 1: input 2 Laptop"));
        QVERIFY(rig.dialogs.messages.empty());
    }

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
        type(field(names, "inputName", 1), QStringLiteral("Laptop"));
        const QString path = files.filePath("bad.json");
        writeFile(path, contents);
        rig.dialogs.openAnswers = {path};
        test::press(names->findChild<QPushButton *>(QStringLiteral("namesImport")));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.messages[0].text, texts::NamesImportRefused.arg(path, problem));
        QCOMPARE(field(names, "inputName", 1)->text(), QStringLiteral("Laptop"));
        QCOMPARE(RoomSetup().names().inputs[0], QStringLiteral("Laptop"));
    }
};

QTEST_MAIN(NamesWindowTest)
#include "test_names_window.moc"
