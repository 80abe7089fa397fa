// Every control of the main window can be found by assistive technology: it
// has a name (a button its caption, a box the caption beside it).

#include "support/com_port_mapping.h"
#include "support/recording_dialogs.h"
#include "ui/main/main_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName()
    {
        QTemporaryDir dir;
        test::ComPortMapping com1(1, dir.filePath("missing"));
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
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
