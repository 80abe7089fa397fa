// The password prompt: the verdict it writes into the settings window, the
// masked entry, Cancel, and the password as an application setting.

#include "model/unlock_password.h"
#include "support/link_port.h"
#include "support/recording_dialogs.h"
#include "ui/settings/password_prompt.h"
#include "ui/settings/setting_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

class PasswordPromptTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir;
    test::LinkPort port; // never opened: the prompt sends nothing

    static QLineEdit *entry(PASSWORD &p) { return p.findChild<QLineEdit *>("Text1"); }
    static QPushButton *button(PASSWORD &p, const char *name)
    {
        return p.findChild<QPushButton *>(name);
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ridadu8r8-test"));
        QCoreApplication::setApplicationName(QStringLiteral("test_password_prompt"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settingsDir.path());
    }
    void init() { QSettings().clear(); }

    void okWritesTheVerdict_data()
    {
        QTest::addColumn<QString>("stored"); // null: not set, the default applies
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("verdict");
        QTest::newRow("right") << QString() << 0 << "520461" << 1;
        QTest::newRow("empty") << QString() << 0 << "" << 0;
        QTest::newRow("leading space") << QString() << 0 << " 520461" << 0;
        QTest::newRow("trailing space") << QString() << 0 << "520461 " << 0;
        QTest::newRow("prefix only") << QString() << 0 << "52046" << 0;
        QTest::newRow("wrong after a right one") << QString() << 1 << "123456" << 0;
        QTest::newRow("installer's password") << "Kabel-7" << 0 << "Kabel-7" << 1;
        QTest::newRow("installer's password, other case") << "Kabel-7" << 0 << "kabel-7" << 0;
        QTest::newRow("default no longer opens") << "Kabel-7" << 0 << "520461" << 0;
        QTest::newRow("empty setting: empty entry") << "" << 0 << "" << 0;
        QTest::newRow("empty setting: the default") << "" << 0 << "520461" << 1;
    }
    void okWritesTheVerdict()
    {
        QFETCH(QString, stored);
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(int, verdict);
        if (!stored.isNull())
            QSettings().setValue(settings::UnlockPasswordKey, stored);
        test::RecordingDialogs dialogs;
        Setting owner(port);
        owner.pswd = before;
        PASSWORD prompt(owner);
        prompt.show();
        QTest::keyClicks(entry(prompt), typed);
        int verdictDuringMessage = -1;
        dialogs.onMessage = [&](const test::RecordedMessage &) {
            verdictDuringMessage = owner.pswd;
        };
        button(prompt, "Command1")->click();
        QCOMPARE(owner.pswd, verdict);
        QVERIFY(!prompt.isVisible());
        if (verdict == 1) {
            QVERIFY(dialogs.messages.empty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1u);
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Password wrong!"));
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
            QVERIFY(dialogs.messages[0].detail.isEmpty());
        }
    }

    void cancelAndCloseBoxLeaveTheVerdict_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel, unlocked before") << 1 << false;
        QTest::newRow("Cancel, locked") << 0 << false;
        QTest::newRow("close box, unlocked before") << 1 << true;
    }
    void cancelAndCloseBoxLeaveTheVerdict()
    {
        QFETCH(int, before);
        QFETCH(bool, closeBox);
        test::RecordingDialogs dialogs;
        Setting owner(port);
        owner.pswd = before;
        PASSWORD prompt(owner);
        prompt.show();
        QTest::keyClicks(entry(prompt), QStringLiteral("520461"));
        if (closeBox)
            prompt.close();
        else
            button(prompt, "Command2")->click();
        QCOMPARE(owner.pswd, before);
        QVERIFY(!prompt.isVisible());
        QVERIFY(dialogs.messages.empty());
    }

    void entryIsMaskedAndStartsEmptyWithFocus()
    {
        test::RecordingDialogs dialogs;
        Setting owner(port);
        PASSWORD prompt(owner);
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(prompt.parentWidget(), &owner);
        prompt.show();
        QCOMPARE(prompt.focusWidget(), entry(prompt));
        QCOMPARE(entry(prompt)->text(), QString());
        QTest::keyClicks(entry(prompt), QStringLiteral("520461"));
        QCOMPARE(entry(prompt)->displayText(), QStringLiteral("******"));
    }
};

QTEST_MAIN(PasswordPromptTest)
#include "test_password_prompt.moc"
