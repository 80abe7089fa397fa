#pragma once
// EDIDSet, the EDID window: the 16 x 16 hex grid of one 256-byte image with its
// file commands, the port choice, download and read-back with progress and
// status. The transfer state outlives the window; it attaches while open.

#include "session/edid_view.h"

#include "ui/common/keep_open_dialog.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace ridadu {

class EdidTransfer;

class EdidSet : public KeepOpenDialog, public EdidView {
    Q_OBJECT
public:
    EdidSet(EdidTransfer &transfer, QWidget *parent);
    ~EdidSet() override;

    void Command1_Click(); // "Open EDID"
    void Command5_Click(); // "Save as"
    void DownloadBtn_Click();
    void ReadEDIDBtn_Click();
    void Option1_Click(int index);
    void Timer1_Timer();

    QString statusText() const;
    // The exact fraction: the bar itself shows whole percents.
    double progress() const { return progress_; }
    // Replaces the grid; line breaks may be CR LF or LF.
    void setGridText(const QString &text);

    // EdidView
    QString gridText() const override;
    void clearGrid() override;
    void appendToGrid(const QString &text) override;
    void setProgress(double percent) override;
    void setStatus(const QString &text) override;
    void startTimeOut() override;
    void stopTimeOut() override;

private:
    void createControls();
    void Form_Load();
    void Form_Unload();

    EdidTransfer &transfer_;
    double progress_ = 0;

    QLabel *columnHeader_;
    std::array<QLabel *, 16> rowHeader_{};
    QPlainTextEdit *Text1;
    std::array<QRadioButton *, 8> Option1{};
    QPushButton *Command1;
    QPushButton *Command5;
    QPushButton *DownloadBtn;
    QPushButton *ReadEDIDBtn;
    QProgressBar *ProgressBar1;
    QStatusBar *StatusBar1;
    QLabel *statusPanel_;
    QTimer *Timer1;
};

} // namespace ridadu
