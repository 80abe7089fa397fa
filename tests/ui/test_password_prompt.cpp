// The password prompt: the verdict it writes into the settings window, the
// masked entry, Cancel, and the password as an application setting.

#include "model/unlock_password.h"
#include "support/link_port.h"
#include "support/private_settings.h"
#include "support/recording_dialogs.h"
#include "support/user_input.h"
#include "ui/settings/password_prompt.h"
#include "ui/settings/settings_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ridadu;

class PasswordPromptTest : public QObject {
    Q_OBJECT
    test::PrivateSettings privateSettings;
    test::LinkPort port; // never opened: the prompt sends nothing

    // The masked entry is the QLineEdit named "Text1"; button looks up "Command1" (OK) and
    // "Command2" (Cancel) by name.
    static QLineEdit *entry(PasswordPrompt &p) { return p.findChild<QLineEdit *>("Text1"); }
    static QPushButton *button(PasswordPrompt &p, const char *name)
    {
        return p.findChild<QPushButton *>(name);
    }

private slots:
    void initTestCase()
    {
        // A default-constructed QSettings resolves to this organization and application name, so
        // these tests read and write their own store.
        QCoreApplication::setOrganizationName(QStringLiteral("ridadu8r8-test"));
        QCoreApplication::setApplicationName(QStringLiteral("test_password_prompt"));
    }
    // Clears the store before every function and every row, so a password stored by one row does
    // not affect the next.
    void init() { test::PrivateSettings::clear(); }

    void okWritesTheVerdict_data()
    {
        QTest::addColumn<QString>("stored"); // null: not set, the default applies
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("verdict");
        // Only an exact match unlocks: leading or trailing spaces, a shorter prefix and a
        // different letter case all fail.
        QTest::newRow("right") << QString() << false << "520461" << true;
        QTest::newRow("empty") << QString() << false << "" << false;
        QTest::newRow("leading space") << QString() << false << " 520461" << false;
        QTest::newRow("trailing space") << QString() << false << "520461 " << false;
        QTest::newRow("prefix only") << QString() << false << "52046" << false;
        // A wrong entry turns the verdict back to false even when an earlier entry had unlocked.
        QTest::newRow("wrong after a right one") << QString() << true << "123456" << false;
        // A stored password replaces the default, so the default stops working.
        QTest::newRow("installer's password") << "Kabel-7" << false << "Kabel-7" << true;
        QTest::newRow("installer's password, other case")
            << "Kabel-7" << false << "kabel-7" << false;
        QTest::newRow("default no longer opens") << "Kabel-7" << false << "520461" << false;
        // With the setting stored but empty, the default password is accepted and an empty entry
        // is refused.
        QTest::newRow("empty setting: empty entry") << "" << false << "" << false;
        QTest::newRow("empty setting: the default") << "" << false << "520461" << true;
    }
    void okWritesTheVerdict()
    {
        QFETCH(QString, stored);
        QFETCH(bool, before);
        QFETCH(QString, typed);
        QFETCH(bool, verdict);
        // A null value leaves the key unset; the rows that give "" still write the key, with an
        // empty value.
        if (!stored.isNull())
            QSettings().setValue(settings::UnlockPasswordKey, stored);
        test::RecordingDialogs dialogs;
        SettingsWindow owner(port);
        // The verdict is preset, so each row shows that OK overwrites it in both directions.
        owner.unlockVerdict = before;
        PasswordPrompt prompt(owner);
        prompt.show();
        QTest::keyClicks(entry(prompt), typed);
        test::press(button(prompt, "Command1"));
        QCOMPARE(owner.unlockVerdict, verdict);
        // The prompt closes after OK whether the password was right or wrong.
        QVERIFY(!prompt.isVisible());
        if (verdict) {
            QVERIFY(dialogs.messages.empty());
        } else {
            // A wrong password shows exactly one message, with fixed text and title and no detail.
            QCOMPARE(dialogs.messages.size(), 1u);
            QCOMPARE(dialogs.messages[0].text, QStringLiteral("Password wrong!"));
            QCOMPARE(dialogs.messages[0].title, QStringLiteral("Ridadu-8R8"));
            QVERIFY(dialogs.messages[0].detail.isEmpty());
        }
    }

    void cancelAndCloseBoxLeaveTheVerdict_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel, unlocked before") << true << false;
        QTest::newRow("Cancel, locked") << false << false;
        QTest::newRow("close box, unlocked before") << true << true;
    }
    // Whether through Cancel or the close box, the prompt leaves the verdict as it was, even with
    // the right password typed, and shows nothing.
    void cancelAndCloseBoxLeaveTheVerdict()
    {
        QFETCH(bool, before);
        QFETCH(bool, closeBox);
        test::RecordingDialogs dialogs;
        SettingsWindow owner(port);
        owner.unlockVerdict = before;
        PasswordPrompt prompt(owner);
        prompt.show();
        QTest::keyClicks(entry(prompt), QStringLiteral("520461"));
        if (closeBox)
            prompt.close();
        else
            test::press(button(prompt, "Command2"));
        QCOMPARE(owner.unlockVerdict, before);
        QVERIFY(!prompt.isVisible());
        QVERIFY(dialogs.messages.empty());
    }

    void entryIsMaskedAndStartsEmptyWithFocus()
    {
        test::RecordingDialogs dialogs;
        SettingsWindow owner(port);
        PasswordPrompt prompt(owner);
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(prompt.parentWidget(), &owner);
        prompt.show();
        // After show() the keyboard goes straight to the entry, which starts out empty.
        QCOMPARE(prompt.focusWidget(), entry(prompt));
        QCOMPARE(entry(prompt)->text(), QString());
        QTest::keyClicks(entry(prompt), QStringLiteral("520461"));
        // The display shows one asterisk per typed character: six characters give six asterisks.
        QCOMPARE(entry(prompt)->displayText(), QStringLiteral("******"));
    }
};

QTEST_MAIN(PasswordPromptTest)
#include "test_password_prompt.moc"
