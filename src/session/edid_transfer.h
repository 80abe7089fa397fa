#pragma once
// The EDID transfer: downloading the grid into one input's EDID store chunk by
// chunk, reading a store back into the grid, and the replies that drive both.
// It lives as long as the session, because replies reach it between openings
// of the EDID window; the window attaches while it is open. With no window
// attached there is no grid, progress, status or timer: replies update the
// state only. Messages go out as a signal; the program shows them one at a time.

#include "model/edid_grid.h"
#include "session/reply_decoder.h"

#include <QObject>

#include <cstdint>

namespace ridadu {

class DevicePort;
class EdidView;

// How a transfer ended.
enum class EdidOutcome : std::uint8_t {
    ReadOk,       // the whole store is in the grid
    WriteOk,      // every chunk was acknowledged
    Verified,     // the read-back matches what was written
    VerifyFailed, // the read-back differs, first at offset
    TimedOut,     // no acknowledge within the time-out
    Refused,      // nothing was written or read: the grid failed its check, or the switcher refused
    StoppedPartway, // the grid changed during the download; the chunks before offset are stored
};

struct EdidTransferEnd {
    EdidOutcome outcome = EdidOutcome::ReadOk;
    int offset = -1;
    QString status; // what the view shows for it; empty where it shows nothing new
};

class EdidTransfer : public QObject {
    Q_OBJECT
public:
    explicit EdidTransfer(DevicePort &port, QObject *parent = nullptr);

    // The EDID window opens (input 1 chosen, the grid read from its start) or closes.
    void windowOpened(EdidView *view);
    void windowClosed(EdidView *view);
    EdidView *view() const { return view_; }

    // 0-based input whose store the next transfer step uses.
    void selectInput(int index);
    int input() const { return input_; }
    // The grid was filled from a file: counts as 256 values received.
    void gridLoadedFromFile();

    // Download button: refused with a message naming the first bad place,
    // before anything is sent, unless the grid holds 256 two-digit hex values.
    void startDownload();
    // Read EDID button.
    void startRead();
    // With this on, a finished download is read back from the same input and
    // compared with what was sent; the grid is left as it was.
    void setVerifyAfterDownload(bool on) { verifyAfterDownload_ = on; }
    bool verifyAfterDownload() const { return verifyAfterDownload_; }
    // Parses the grid and applies the header and checksum rules.
    void check();
    // All 256 values of a grid, read leniently from its start with the cursor
    // the transfer shares, as check does.
    EdidImage parseWholeGrid(const QString &grid);
    // No acknowledge within the window's time-out.
    void timeOut();
    // The port is gone: a transfer under way cannot go on. The session has said
    // so already, so this adds no message of its own.
    void connectionLost();

    // Replies, as the session decoded them.
    void readData(const EdidChunk &values);
    void readFailed();
    void writeAcknowledged();

    // The store offset of the next chunk or block (0..255).
    int byteOffset() const { return offset_; }
    // Values read back (or loaded) so far.
    int valuesReceived() const { return received_; }
    // The 1-based unit of the grid the next download chunk starts at.
    int gridCursor() const { return gridCursor_; }
    bool readRunning() const { return reading_; }

signals:
    void message(const QString &text, const QString &title);
    // Before the message that explains a failure, so a caller may act on the outcome alone.
    void ended(const ridadu::EdidTransferEnd &end);

private:
    // The next write chunk, from the grid at the cursor.
    void sendNextChunk();
    // The next read request.
    void requestNextBlock();
    // A chunk could not be taken from the grid, edited since the download began.
    void stopDownloadOnGridFault(const GridFault &fault);
    void sendOrReport(const QByteArray &frame);
    // Starts the read of the input's store from offset 0.
    void requestFirstBlock();
    void startVerify();
    void finishVerify();
    // Shows status, if a view is attached, and announces the outcome.
    void end(EdidOutcome outcome, const QString &status, int offset = -1);

    DevicePort &port_;
    EdidView *view_ = nullptr;
    std::uint8_t input_ = 0;
    std::uint8_t offset_ = 0;
    std::int16_t received_ = 0;
    int gridCursor_ = 1;
    bool reading_ = false;
    bool downloading_ = false;
    bool verifyAfterDownload_ = false;
    bool verifying_ = false;
    QByteArray sent_;     // the download's 256 values, to verify against
    QByteArray readBack_; // what the verify read got so far
};

} // namespace ridadu
