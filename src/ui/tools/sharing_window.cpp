/*
 * Edits the sharing settings in a top-level window: the constructor builds a Videohub group and an
 * MQTT group, fills them from the SharingSetup and then follows its change and problem signals.
 * Apply reads the fields back through fields(), which finds the reason to refuse, and only fields
 * with no reason reach setup_.setSettings. The status line shows the setup's last problem, or a
 * running text when there is none. Fields and buttons get object names, so they can be found by
 * name, and accessible names without their punctuation, so they are read out cleanly.
 */
#include "ui/tools/sharing_window.h"

#include "core/allowed_subnet.h"
#include "core/texts_sharing.h"
#include "session/sharing_setup.h"
#include "ui/common/dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ridadu {

namespace {
// A line edit whose accessible name is its form label without colons, so a label such as "Port:"
// is read out as "Port"; hint is the placeholder shown while the field is empty.
QLineEdit *textField(const char *objectName, const QString &label, const QString &hint,
                     QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setPlaceholderText(hint);
    QString name = label;
    name.remove(u':');
    field->setAccessibleName(name);
    return field;
}

QCheckBox *switchBox(const char *objectName, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(objectName));
    box->setAccessibleName(text);
    return box;
}

// A push button read out without its ellipsis: "Browse…" becomes "Browse".
QPushButton *button(const char *objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(QString(text).remove(u'…'));
    return b;
}
} // namespace

// Qt::Window makes it a separate top-level window while the parent still owns and deletes it.
SharingWindow::SharingWindow(SharingSetup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window), setup_(setup)
{
    setObjectName(QStringLiteral("SharingWindow"));
    setWindowTitle(texts::SharingCaption);

    auto *videohub = new QGroupBox(texts::SharingVideohub, this);
    videohubOn_ = switchBox("sharingVideohubOn", texts::SharingVideohubOn, videohub);
    address_ = textField("sharingVideohubAddress", texts::SharingAddress, QString(), videohub);
    port_ = new QSpinBox(videohub);
    port_->setObjectName(QStringLiteral("sharingVideohubPort"));
    // Port numbers 1..65535; 0 cannot be chosen.
    port_->setRange(1, 65535);
    port_->setAccessibleName(QString(texts::SharingPort).remove(u':'));
    allowed_ =
        textField("sharingAllowed", texts::SharingAllowed, texts::SharingAllowedHint, videohub);
    auto *note = new QLabel(texts::SharingNoPassword, videohub);
    note->setWordWrap(true);
    auto *videohubForm = new QFormLayout(videohub);
    videohubForm->addRow(videohubOn_);
    videohubForm->addRow(texts::SharingAddress, address_);
    videohubForm->addRow(texts::SharingPort, port_);
    videohubForm->addRow(texts::SharingAllowed, allowed_);
    videohubForm->addRow(note);

    auto *mqtt = new QGroupBox(texts::SharingMqtt, this);
    mqttOn_ = switchBox("sharingMqttOn", texts::SharingMqttOn, mqtt);
    mqttUrl_ = textField("sharingMqttUrl", texts::SharingMqttUrl, texts::SharingMqttUrlHint, mqtt);
    passwordFile_ = textField("sharingMqttPasswordFile", texts::SharingPasswordFile,
                              texts::SharingPasswordFileHint, mqtt);
    auto *browse = button("sharingBrowsePasswordFile", texts::SharingBrowse, mqtt);
    // The password file field and its Browse button share one form row.
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordFile_);
    passwordRow->addWidget(browse);
    mqttId_ = textField("sharingMqttId", texts::SharingMqttId, texts::SharingMqttIdHint, mqtt);
    topicPrefix_ = textField("sharingMqttTopicPrefix", texts::SharingTopicPrefix,
                             texts::SharingTopicPrefixHint, mqtt);
    discoveryPrefix_ = textField("sharingMqttDiscoveryPrefix", texts::SharingDiscoveryPrefix,
                                 texts::SharingDiscoveryPrefixHint, mqtt);
    auto *mqttForm = new QFormLayout(mqtt);
    mqttForm->addRow(mqttOn_);
    mqttForm->addRow(texts::SharingMqttUrl, mqttUrl_);
    mqttForm->addRow(texts::SharingPasswordFile, passwordRow);
    mqttForm->addRow(texts::SharingMqttId, mqttId_);
    mqttForm->addRow(texts::SharingTopicPrefix, topicPrefix_);
    mqttForm->addRow(texts::SharingDiscoveryPrefix, discoveryPrefix_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("sharingStatus"));
    status_->setAccessibleName(texts::SharingStatus);
    status_->setWordWrap(true);
    // Plain text, so a problem report is shown as it is and never read as rich text markup.
    status_->setTextFormat(Qt::PlainText);
    auto *applyButton = button("sharingApply", texts::SharingApply, this);
    // The default button, so Enter in a field applies.
    applyButton->setDefault(true);
    auto *closeButton = button("sharingClose", texts::SharingClose, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(videohub);
    layout->addWidget(mqtt);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // Filled from the current settings and problem before the connections are made, so the window
    // opens showing the setup's state and then follows each later change; a change from the setup
    // overwrites whatever the user typed and has not applied.
    showSettings(setup_.settings());
    showProblem(setup_.problem());
    connect(&setup_, &SharingSetup::changed, this, &SharingWindow::showSettings);
    connect(&setup_, &SharingSetup::problemReported, this, &SharingWindow::showProblem);
    // A cleared problem arrives as an empty text, which showProblem turns into the all-running
    // message.
    connect(&setup_, &SharingSetup::problemCleared, this, [this] { showProblem({}); });
    connect(browse, &QPushButton::clicked, this, &SharingWindow::browsePasswordFile);
    connect(applyButton, &QPushButton::clicked, this, &SharingWindow::apply);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void SharingWindow::showSettings(const SharingSettings &settings)
{
    videohubOn_->setChecked(settings.videohubOn);
    address_->setText(settings.videohubAddress);
    port_->setValue(settings.videohubPort);
    // Joined with ", " so that fields(), which splits on commas and trims each part, reads back
    // the same list.
    allowed_->setText(settings.allowed.join(QStringLiteral(", ")));
    mqttOn_->setChecked(settings.mqttOn);
    mqttUrl_->setText(settings.mqttUrl);
    passwordFile_->setText(settings.mqttPasswordFile);
    mqttId_->setText(settings.mqttId);
    topicPrefix_->setText(settings.mqttTopicPrefix);
    discoveryPrefix_->setText(settings.mqttDiscoveryPrefix);
}

void SharingWindow::showProblem(const QString &text)
{
    // An empty text means there is no problem to report.
    status_->setText(text.isEmpty() ? texts::SharingAllRunning : text);
}

void SharingWindow::browsePasswordFile()
{
    const QString path = dialogs().openFileName(this, texts::SharingBrowseCaption, QString());
    // A cancelled dialog gives an empty path and leaves the field as it was.
    if (!path.isEmpty())
        passwordFile_->setText(path);
}

// Each text field is read trimmed; reason is only set when a field is wrong, and the settings are
// returned whole even then.
SharingSettings SharingWindow::fields(QString &reason) const
{
    SharingSettings settings;
    settings.videohubOn = videohubOn_->isChecked();
    settings.videohubAddress = address_->text().trimmed();
    settings.videohubPort = port_->value();
    for (const QString &part : allowed_->text().split(u',', Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        if (!parseAllowedSubnet(part) && reason.isEmpty())
            reason = texts::SharingBadAllowed.arg(part.trimmed());
        settings.allowed << part.trimmed();
    }
    // An address QHostAddress cannot read, an empty one included, sets the reason; this check has
    // no isEmpty guard, so its reason takes the place of one from the allowed list.
    if (QHostAddress(settings.videohubAddress).isNull())
        reason = texts::SharingBadAddress.arg(settings.videohubAddress);
    settings.mqttOn = mqttOn_->isChecked();
    settings.mqttUrl = mqttUrl_->text().trimmed();
    settings.mqttPasswordFile = passwordFile_->text().trimmed();
    settings.mqttId = mqttId_->text().trimmed();
    settings.mqttTopicPrefix = topicPrefix_->text().trimmed();
    settings.mqttDiscoveryPrefix = discoveryPrefix_->text().trimmed();
    // MQTT switched on needs a broker URL; this reason is only given when no earlier one was
    // found.
    if (settings.mqttOn && settings.mqttUrl.isEmpty() && reason.isEmpty())
        reason = texts::SharingNoUrl;
    return settings;
}

void SharingWindow::apply()
{
    QString reason;
    const SharingSettings settings = fields(reason);
    // On refusal the message names the reason and nothing is passed to the setup; the fields keep
    // what the user typed so it can be corrected.
    if (!reason.isEmpty()) {
        dialogs().message(this, reason, texts::SharingRefusedTitle);
        return;
    }
    setup_.setSettings(settings);
}

} // namespace ridadu
