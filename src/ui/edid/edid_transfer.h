#pragma once
// The EDID transfer: downloading the grid into one input's EDID store block by
// block, reading a store back into the grid, and the replies that drive both.
// It lives for the whole run, because replies reach it between openings of the
// EDID window; the window attaches while it is open. With no window attached
// there is no grid, progress, status or timer: replies update the variables only.

#include "core/frame_assembler.h"
#include "ui/edid/edid_grid.h"

#include <QByteArray>

#include <cstdint>

namespace ridadu {

class DevicePort;
class EdidView;
class NoticeQueue;

class EdidTransfer {
public:
    // Every message goes through notices, one box at a time, on the window when
    // one is attached.
    EdidTransfer(DevicePort &port, NoticeQueue &notices);

    // The variables the window and the reply handling share, 0 at start.
    std::uint8_t Port = 0;       // input port 0..7
    std::uint8_t slave = 0;      // EDID byte offset, see Download and ReadEDID
    std::int16_t edid_Len = 0;   // bytes received (or loaded) so far
    std::uint8_t start_Read = 0; // 1 while a read runs
    int gridCursor = 1;          // 1-based unit of the grid that Download reads next

    void attach(EdidView *view);
    void detach(EdidView *view);
    EdidView *view() const { return view_; }

    // Download button: refused with a message naming the first bad place,
    // before anything is sent, unless the grid holds 256 two-digit hex values.
    void startDownload();
    // Read EDID button.
    void startRead();
    // The next write chunk, from the grid at the cursor.
    void Download();
    // The next read request.
    void ReadEDID();
    // Parses the grid and applies the header and checksum rules.
    void check();
    // Timer1 fired: no acknowledge within 2000 ms.
    void timeOut();
    // The port is gone: a transfer under way cannot go on. The main window has
    // said so already, so this adds no message of its own.
    void connectionLost();

    // Replies, from the dispatcher.
    void readData(const RxFrameBuffer &frame);
    void readFailed();
    void writeAcknowledged();

    bool downloading() const { return downloading_; }

private:
    // A chunk could not be taken from the grid, edited since the download began.
    void stopDownloadOnGridFault(const GridFault &fault);
    void sendOrReport(const QByteArray &frame);
    void message(const QString &text, const QString &title);

    DevicePort &port_;
    NoticeQueue &notices_;
    EdidView *view_ = nullptr;
    bool downloading_ = false;
};

} // namespace ridadu
