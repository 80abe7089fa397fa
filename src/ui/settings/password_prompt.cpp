#include "ui/settings/password_prompt.h"

#include "core/texts.h"
#include "model/unlock_password.h"
#include "ui/common/dialogs.h"
#include "ui/common/twips.h"
#include "ui/settings/setting_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ridadu {

PASSWORD::PASSWORD(Setting &owner) : QDialog(&owner), owner_(owner)
{
    setObjectName(QStringLiteral("PASSWORD"));
    setWindowTitle(texts::PasswordCaption);
    setFixedSize(px(3135), px(1095));

    Label1 = new QLabel(texts::PasswordLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(10, 12);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(78, 9, 121, 22);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    Text1->setAccessibleName(texts::PasswordLabel);
    Label1->setBuddy(Text1);
    Command1 = new QPushButton(texts::Ok, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(30, 42, 70, 24);
    Command1->setDefault(true);
    Command2 = new QPushButton(texts::Cancel, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(110, 42, 70, 24);
    Command2->setAutoDefault(false);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &PASSWORD::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PASSWORD::Command2_Click);
}

void PASSWORD::Command1_Click()
{
    if (settings::isUnlockPassword(Text1->text())) {
        owner_.pswd = 1;
    } else {
        dialogs().message(this, texts::PasswordWrong, texts::TitleDevice);
        owner_.pswd = 0;
    }
    accept();
}

void PASSWORD::Command2_Click()
{
    reject();
}

} // namespace ridadu
