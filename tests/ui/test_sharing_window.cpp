// The Sharing window as a user fills it: what is applied is kept in the
// settings and shown again by a new window; a wrong field is refused with a
// message and changes nothing; a face's trouble shows in the status line.

#include "core/texts_sharing.h"
#include "session/sharing_setup.h"
#include "support/private_settings.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/tools/sharing_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace ridadu;

namespace {
// A missing widget aborts the whole run with its name. A renamed object therefore fails loudly
// instead of crashing on a null pointer later.
template <typename T> T *field(QWidget &window, const char *name)
{
    auto *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the Sharing window", name);
    return widget;
}

// Replaces a field's text as typing would: select all, then the keys.
void type(QWidget &window, const char *name, const QString &text)
{
    auto *edit = field<QLineEdit>(window, name);
    edit->setFocus();
    // Ctrl+A selects everything and Delete clears it. The text is then typed key by key, so the
    // field receives the same edit sequence a user would make.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void typePort(QWidget &window, int port)
{
    auto *box = field<QSpinBox>(window, "sharingVideohubPort");
    box->setFocus();
    // The spin box has no Delete step: Ctrl+A selects its value and the typed digits replace it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(port));
}

void apply(QWidget &window)
{
    test::press(field<QPushButton>(window, "sharingApply"));
}
} // namespace

class SharingWindowTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;

private slots:
    // Clearing before each slot keeps one slot's applied settings from being read back by the
    // next.
    void init() { test::PrivateSettings::clear(); }

    void appliedSettingsAreRememberedByANewWindow()
    {
        test::RecordingDialogs dialogs;
        {
            // The setup and the window are destroyed at the end of this block. The fresh
            // SharingSetup below can then only see what apply stored in the settings.
            SharingSetup setup;
            SharingWindow window(setup);
            window.show();
            test::press(field<QCheckBox>(window, "sharingVideohubOn"));
            type(window, "sharingVideohubAddress", QStringLiteral("0.0.0.0"));
            typePort(window, 9991);
            type(window, "sharingAllowed", QStringLiteral("192.168.1.0/24, 10.0.0.7"));
            test::press(field<QCheckBox>(window, "sharingMqttOn"));
            type(window, "sharingMqttUrl", QStringLiteral("mqtt://ha@broker.local"));
            type(window, "sharingMqttPasswordFile", QStringLiteral("/home/me/broker.pass"));
            type(window, "sharingMqttId", QStringLiteral("hall-a"));
            type(window, "sharingMqttTopicPrefix", QStringLiteral("site/hall-a"));
            type(window, "sharingMqttDiscoveryPrefix", QStringLiteral("off"));
            // The spy is created just before apply, so only the emission from applying is counted,
            // not the earlier edits.
            QSignalSpy changed(&setup, &SharingSetup::changed);
            apply(window);
            QCOMPARE(changed.size(), 1);
            QVERIFY(dialogs.messages.empty());
        }
        SharingSetup setup;
        const SharingSettings &kept = setup.settings();
        QVERIFY(kept.videohubOn);
        QCOMPARE(kept.videohubAddress, QStringLiteral("0.0.0.0"));
        QCOMPARE(kept.videohubPort, 9991);
        // The allow list is split at commas with the spaces trimmed, so the typed text yields
        // exactly two entries.
        QCOMPARE(kept.allowed, QStringList({"192.168.1.0/24", "10.0.0.7"}));
        QVERIFY(kept.mqttOn);
        QCOMPARE(kept.mqttUrl, QStringLiteral("mqtt://ha@broker.local"));
        QCOMPARE(kept.mqttPasswordFile, QStringLiteral("/home/me/broker.pass"));
        QCOMPARE(kept.mqttId, QStringLiteral("hall-a"));
        QCOMPARE(kept.mqttTopicPrefix, QStringLiteral("site/hall-a"));
        QCOMPARE(kept.mqttDiscoveryPrefix, QStringLiteral("off"));

        SharingWindow window(setup);
        QVERIFY(field<QCheckBox>(window, "sharingVideohubOn")->isChecked());
        QCOMPARE(field<QSpinBox>(window, "sharingVideohubPort")->value(), 9991);
        // The new window shows the list joined again with ", ", matching what was typed.
        QCOMPARE(field<QLineEdit>(window, "sharingAllowed")->text(),
                 QStringLiteral("192.168.1.0/24, 10.0.0.7"));
        QCOMPARE(field<QLineEdit>(window, "sharingMqttUrl")->text(),
                 QStringLiteral("mqtt://ha@broker.local"));
    }

    // Each row names one field, the text typed into it, whether MQTT is turned on, and the exact
    // refusal message. For the allow list, only the bad entry is named: "10.0" and not the whole
    // list.
    void wrongFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mqttOn");
        QTest::addColumn<QString>("message");
        QTest::newRow("address not IP")
            << "sharingVideohubAddress"
            << "hall.local" << false << texts::SharingBadAddress.arg(QStringLiteral("hall.local"));
        QTest::newRow("empty address") << "sharingVideohubAddress"
                                       << "" << false << texts::SharingBadAddress.arg(QString());
        QTest::newRow("short address in the allow list")
            << "sharingAllowed"
            << "10.0.0.0/8, 10.0" << false << texts::SharingBadAllowed.arg(QStringLiteral("10.0"));
        QTest::newRow("prefix too long")
            << "sharingAllowed"
            << "192.168.1.0/33" << false << texts::SharingBadAllowed.arg("192.168.1.0/33");
        // Two spaces count as no broker URL. This row turns MQTT on, so the URL is checked.
        QTest::newRow("MQTT on without a broker") << "sharingMqttUrl"
                                                  << "  " << true << texts::SharingNoUrl;
    }
    void wrongFieldsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, mqttOn);
        QFETCH(QString, message);
        test::RecordingDialogs dialogs;
        SharingSetup setup;
        const SharingSettings before = setup.settings();
        SharingWindow window(setup);
        window.show();
        // Every row turns Videohub on. Rows with mqttOn also turn MQTT on before the bad text is
        // typed.
        test::press(field<QCheckBox>(window, "sharingVideohubOn"));
        if (mqttOn)
            test::press(field<QCheckBox>(window, "sharingMqttOn"));
        // type takes a C string for the object name, so the QString row value is converted first.
        type(window, name.toLatin1().constData(), text);
        QSignalSpy changed(&setup, &SharingSetup::changed);
        apply(window);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].text, message);
        QCOMPARE(changed.size(), 0);
        QVERIFY(setup.settings() == before);
        // The live setup and a fresh one reading the stored settings both still equal the earlier
        // copy. The refusal therefore changed neither the in-memory settings nor the stored ones.
        QVERIFY(SharingSetup().settings() == before);
    }

    void aFacesTroubleShowsInTheStatusLine()
    {
        SharingSetup setup;
        SharingWindow window(setup);
        auto *status = field<QLabel>(window, "sharingStatus");
        // The window is never shown here. The label follows reportProblem and clearProblem
        // directly, and clearing a problem brings the all-running text back.
        QCOMPARE(status->text(), texts::SharingAllRunning);
        setup.reportProblem(QStringLiteral("port in use"));
        QCOMPARE(status->text(), QStringLiteral("port in use"));
        setup.clearProblem();
        QCOMPARE(status->text(), texts::SharingAllRunning);
    }
};

QTEST_MAIN(SharingWindowTest)
#include "test_sharing_window.moc"
