#pragma once
// The "Sharing" window: whether the window also serves Videohub panels (on
// which address and port, to which client addresses) and publishes on an MQTT
// broker. It only edits the sharing settings; Apply checks the fields and
// refuses with a message, changing nothing, when one is wrong. What the faces
// report back shows in its status line.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ridadu {

class SharingSetup;
struct SharingSettings;

class SharingWindow : public QWidget {
    Q_OBJECT
public:
    explicit SharingWindow(SharingSetup &setup, QWidget *parent = nullptr);

private:
    void showSettings(const SharingSettings &settings);
    void showProblem(const QString &text);
    void browsePasswordFile();
    void apply();
    // The fields as settings; empty reason when they are sound.
    SharingSettings fields(QString &reason) const;

    SharingSetup &setup_;
    QCheckBox *videohubOn_;
    QLineEdit *address_;
    QSpinBox *port_;
    QLineEdit *allowed_;
    QCheckBox *mqttOn_;
    QLineEdit *mqttUrl_;
    QLineEdit *passwordFile_;
    QLineEdit *mqttId_;
    QLineEdit *topicPrefix_;
    QLineEdit *discoveryPrefix_;
    QLabel *status_;
};

} // namespace ridadu
