// Every control of the main window and of each tool window can be found by
// assistive technology: it has a name (a button its caption, a box the caption
// beside it), and the Com Select list is labelled "Com Select".

#include "session/room_setup.h"
#include "session/sharing_setup.h"
#include "session/traffic_log.h"
#include "support/com_port_mapping.h"
#include "support/listed_devices.h"
#include "support/recording_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/tools/names_window.h"
#include "ui/tools/ports_window.h"
#include "ui/tools/sharing_window.h"
#include "ui/tools/traffic_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace ridadu;

namespace {
// Every control that Tab can reach, as a user walks the window.
QList<QWidget *> tabStops(QWidget &window)
{
    // A widget with a focus proxy hands Tab on to the proxy, so only the proxy is listed; hidden
    // and disabled widgets are left out because Tab skips them.
    QList<QWidget *> stops;
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->isVisibleTo(&window) && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    return stops;
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    // Trimmed, so a name made only of spaces counts as none; a widget with no accessibility
    // interface gives an empty name.
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;
} // namespace

// Registers the factory type so QFETCH can carry it as a test-data column.
Q_DECLARE_METATYPE(WindowMaker)

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName()
    {
        QTemporaryDir dir;
        // COM1 points at a path in the empty temporary directory, which names no device.
        test::ComPortMapping com1(1, dir.filePath("missing"));
        // Any message the window raises is recorded instead of opening a modal box that would
        // stall the test.
        test::RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        w.show();
        QList<QWidget *> controls;
        for (auto *b : w.findChildren<QAbstractButton *>())
            controls << b;
        for (auto *c : w.findChildren<QComboBox *>())
            controls << c;
        for (auto *e : w.findChildren<QPlainTextEdit *>())
            controls << e;
        // A combo box's own line edit is skipped; it takes its name from the combo box, which is
        // already in the list.
        for (auto *e : w.findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(e->parent()))
                controls << e;
        QVERIFY(!controls.isEmpty());
        for (QWidget *c : controls) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(c->objectName() + " has no accessible name"));
        }
    }

    void everyTabStopHasAName_data()
    {
        QTest::addColumn<WindowMaker>("make");
        // Each factory captures the test object and builds its window from the fixture members,
        // which outlive every row.
        QTest::newRow("main window") << WindowMaker(
            [this] { return std::unique_ptr<QWidget>(new MainWindow(dir.filePath("COMPORT"))); });
        QTest::newRow("Ports") << WindowMaker(
            [this] { return std::unique_ptr<QWidget>(new PortsWindow(ports.table, {})); });
        QTest::newRow("Traffic") << WindowMaker(
            [this] { return std::make_unique<TrafficWindow>(traffic); });
        QTest::newRow("Names") << WindowMaker(
            [this] { return std::make_unique<NamesWindow>(setup); });
        QTest::newRow("Sharing") << WindowMaker(
            [this] { return std::make_unique<SharingWindow>(sharing); });
    }
    void everyTabStopHasAName()
    {
        QFETCH(WindowMaker, make);
        test::ComPortMapping com1(1, dir.filePath("missing"));
        test::RecordingDialogs dialogs;
        // The window is created after the mapping and the recording dialogs exist, and it is
        // destroyed before them at the end of the scope.
        const std::unique_ptr<QWidget> window = make();
        window->show();
        const QList<QWidget *> stops = tabStops(*window);
        // An empty list would make the loop pass without checking anything, so at least one stop
        // is required.
        QVERIFY(!stops.isEmpty());
        for (QWidget *stop : stops)
            QVERIFY2(!accessibleName(stop).isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2) has no accessible name")
                                    .arg(stop->objectName(), stop->metaObject()->className())));
    }

    // Qt on Linux names a closed combo box by its current entry ("COM1") and
    // hands a screen reader its caption as a label relation instead.
    void comSelectIsLabelledAsItsFrame()
    {
        test::ComPortMapping com1(1, dir.filePath("missing"));
        test::RecordingDialogs dialogs;
        MainWindow w(dir.filePath("COMPORT"));
        w.show();
        QAccessibleInterface *combo =
            QAccessible::queryAccessibleInterface(w.findChild<QComboBox *>("Combo1"));
        QVERIFY(combo);
        QStringList labels;
        // Collects the names of all label relations; the failure message lists them.
        for (const auto &[label, relation] : combo->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        QVERIFY2(labels.contains(QStringLiteral("Com Select")), qPrintable(labels.join(", ")));
    }

private:
    // Shared by the data rows' factories and by each test; dir provides the COMPORT and missing
    // paths.
    QTemporaryDir dir;
    test::ListedPorts ports;
    TrafficLog traffic;
    RoomSetup setup;
    SharingSetup sharing;
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
