/*
 * Shows a small modal password dialog whose parent is a SettingsWindow. OK checks the entry with
 * settings::isUnlockPassword and stores the outcome in the owner's unlockVerdict. The dialog then
 * closes as accepted whether or not the check passed.
 */
#include "ui/settings/password_prompt.h"

#include "core/texts.h"
#include "model/unlock_password.h"
#include "ui/common/dialogs.h"
#include "ui/common/twips.h"
#include "ui/settings/settings_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ridadu {

PasswordPrompt::PasswordPrompt(SettingsWindow &owner) : QDialog(&owner), owner_(owner)
{
    setObjectName(QStringLiteral("PASSWORD"));
    setWindowTitle(texts::PasswordCaption);
    // The window size comes from twips through px, but the children below are placed in plain
    // pixels.
    setFixedSize(px(3135), px(1095));

    auto *label = new QLabel(texts::PasswordLabel, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->move(10, 12);
    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("Text1"));
    entry_->setGeometry(78, 9, 121, 22);
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    entry_->setAccessibleName(texts::PasswordLabel);
    label->setBuddy(entry_);
    auto *ok = new QPushButton(texts::Ok, this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(30, 42, 70, 24);
    ok->setDefault(true);
    auto *cancel = new QPushButton(texts::Cancel, this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(110, 42, 70, 24);
    // With autoDefault off, Enter in the entry goes to OK rather than to Cancel.
    cancel->setAutoDefault(false);
    entry_->setFocus();

    connect(ok, &QPushButton::clicked, this, &PasswordPrompt::checkEntry);
    connect(cancel, &QPushButton::clicked, this, &PasswordPrompt::reject);
}

void PasswordPrompt::checkEntry()
{
    if (settings::isUnlockPassword(entry_->text())) {
        owner_.unlockVerdict = true;
    } else {
        dialogs().message(this, texts::PasswordWrong, texts::TitleDevice);
        owner_.unlockVerdict = false;
    }
    accept();
}

} // namespace ridadu
