#pragma once
// EDIDSet, the EDID window: the 16 x 16 hex grid of one 256-byte image with its
// file commands, the port choice, download and read-back with progress and
// status. The transfer state outlives the window; it attaches while open.

#include "model/edid_file.h"
#include "session/edid_view.h"

#include "ui/common/keep_open_dialog.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace ridadu {

class EdidCompareWindow;
class EdidTransfer;

class EdidWindow : public KeepOpenDialog, public EdidView {
    Q_OBJECT
public:
    EdidWindow(EdidTransfer &transfer, QWidget *parent);
    ~EdidWindow() override;

    // The download or read got no answer in time; public so tests need not wait.
    void timeOutElapsed();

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
    // Asks for a .bin file and loads it; says why when it cannot be read (a
    // load that is not ok). Nothing when the user cancels.
    std::optional<EdidFileLoad> askForFile(const QString &caption);
    // Replaces the grid as one undo step; joined to the step before it when
    // joinPrevious, so the clear before a load and the load undo together.
    void replaceGrid(const QString &crLfText, bool joinPrevious);
    // A status about what the grid holds, which an edit of the grid makes stale.
    void setGridStatus(const QString &text);
    void gridChanged();
    void openFile();
    void saveFile();
    void startDownload();
    void startRead();
    void chooseInput(int index);
    void connectInsight();
    // The summary panel follows the grid whenever it holds 256 values.
    void refreshSummary();
    void fixChecksums();
    void compareWithFile();
    void rememberVerify(bool on);
    // Overwrites the two characters at pos of the CR LF grid text, keeping the layout.
    void replaceGridUnit(int pos, const QString &text);
    void highlightGridUnits(const QList<int> &positions);
    void attachToTransfer();
    void detachFromTransfer();

    EdidTransfer &transfer_;
    double progress_ = 0;
    // What the opened file held, for the summary's warnings while the grid
    // holds its image; -1 when the grid did not come from a file.
    qint64 loadedFileSize_ = -1;
    EdidImage loadedImage_{};
    // Why the last file chosen could not be read, above the summary until the grid changes.
    QString fileRefusal_;
    // The status describes the grid (Verified, checksums fixed, its problems):
    // an edit makes it stale, so the edit clears it.
    bool statusAboutGrid_ = false;

    QPlainTextEdit *grid_;
    std::array<QRadioButton *, 8> inputOptions_{};
    QPushButton *openButton_;
    QPushButton *saveButton_;
    QPushButton *downloadButton_;
    QPushButton *readButton_;
    QProgressBar *progressBar_;
    QStatusBar *statusBar_;
    QLabel *statusPanel_;
    QTimer *timeOutTimer_;
    QPlainTextEdit *summary_;
    QPushButton *fixChecksumsButton_;
    QPushButton *compareButton_;
    QCheckBox *verifyBox_;
    EdidCompareWindow *compareWindow_ = nullptr;
};

} // namespace ridadu
