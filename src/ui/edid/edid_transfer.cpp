#include "ui/edid/edid_transfer.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/device_port.h"
#include "ui/common/dialogs.h"
#include "ui/edid/edid_grid.h"
#include "ui/edid/edid_view.h"

namespace ridadu {

namespace {
constexpr int ChunkValues = 16;
constexpr int ReplyDataOffset = 6;
// Read: the block at 0xF0 was the last one requested.
constexpr int LastReadOffset = 239;
// Download: slave stops at 255 once the 16th chunk has been taken.
constexpr int LastChunkAcknowledged = 240;

double percentOf(int bytes)
{
    return bytes * 100.0 / EdidSize;
}
} // namespace

EdidTransfer::EdidTransfer(DevicePort &port, QWidget *messageParent)
    : port_(port), messageParent_(messageParent)
{
}

void EdidTransfer::attach(EdidView *view)
{
    view_ = view;
}

void EdidTransfer::detach(EdidView *view)
{
    if (view_ == view)
        view_ = nullptr;
}

void EdidTransfer::startDownload()
{
    if (!view_)
        return;
    // Everything is checked before the first chunk goes out, so a bad grid
    // never leaves a half-written store behind.
    int cursor = 1;
    const StrictTake whole = takeStrict(view_->gridText(), cursor, EdidSize);
    if (whole.fault) {
        message(describeGridFault(*whole.fault, 0), texts::TitleDevice);
        return;
    }
    slave = 0;
    gridCursor = 1;
    Download();
    if (!view_)
        return;
    view_->startTimeOut();
    view_->setStatus(texts::StatusDownloading);
}

void EdidTransfer::Download()
{
    // With the window closed there is no grid: sending anything now would
    // write made-up bytes into the store.
    if (!view_)
        return;
    int cursor = gridCursor;
    const StrictTake take = takeStrict(view_->gridText(), cursor, ChunkValues);
    if (take.fault) {
        view_->stopTimeOut();
        message(describeGridFault(*take.fault, slave), texts::TitleDevice);
        return;
    }
    gridCursor = cursor;

    QByteArray payload;
    payload.append(char(Port));
    payload.append(char(slave));
    for (const char value : take.values) {
        payload.append(value);
        if (slave != 255)
            ++slave;
    }
    view_->setProgress(percentOf(slave));
    sendOrReport(buildFrame(code::EdidWrite, payload));
    if (view_)
        view_->startTimeOut();
}

void EdidTransfer::startRead()
{
    const QByteArray request = buildFrame(code::EdidRead, {Port, 0x00});
    slave = 0;
    start_Read = 1;
    edid_Len = 0;
    sendOrReport(request);
    if (!view_)
        return;
    view_->stopTimeOut();
    view_->clearGrid();
    view_->setStatus(texts::StatusReading);
}

void EdidTransfer::ReadEDID()
{
    slave = std::uint8_t(slave + ChunkValues);
    sendOrReport(buildFrame(code::EdidRead, {Port, slave}));
}

void EdidTransfer::check()
{
    // The grid goes with the window; a read finishing while it is closed has nothing to check.
    if (!view_)
        return;
    switch (judgeEdid(parseGrid(view_->gridText(), gridCursor))) {
    case EdidVerdict::FormatError:
        message(texts::EdidFormatError, texts::TitleDevice);
        if (view_)
            view_->setStatus(texts::StatusEdidError);
        break;
    case EdidVerdict::ChecksumError:
        message(texts::EdidChecksumError, texts::TitleDevice);
        if (view_)
            view_->setStatus(texts::StatusChecksumError);
        break;
    case EdidVerdict::Valid:
        if (start_Read == 1)
            view_->setStatus(texts::StatusReadEdidOk);
        break;
    }
}

void EdidTransfer::timeOut()
{
    // Settle everything before the box: an acknowledge handled while it is up
    // sends the next chunk and arms the timer again, which must then stand.
    start_Read = 0;
    if (view_) {
        view_->stopTimeOut();
        view_->setStatus(texts::StatusTimeOut);
    }
    message(texts::TimeOut, texts::TitleDevice);
}

void EdidTransfer::connectionLost()
{
    start_Read = 0;
    slave = 0;
    if (view_) {
        view_->stopTimeOut();
        view_->setStatus(texts::StatusConnectionLost);
    }
}

void EdidTransfer::readData(const RxFrameBuffer &frame)
{
    if (view_)
        view_->stopTimeOut();
    QString text;
    for (int k = 0; k < ChunkValues; ++k) {
        text += readBackUnit(frame[std::size_t(ReplyDataOffset + k)], edid_Len);
        ++edid_Len;
    }
    if (view_) {
        view_->appendToGrid(text);
        view_->setProgress(percentOf(edid_Len));
    }
    if (slave < LastReadOffset) {
        ReadEDID();
        return;
    }
    if (view_)
        view_->setStatus(texts::StatusReadOk);
    check();
    start_Read = 0;
    slave = 0;
    edid_Len = 0;
}

void EdidTransfer::readFailed()
{
    start_Read = 0;
    slave = 0;
    edid_Len = 0;
    if (view_)
        view_->setProgress(0);
    message(texts::EdidReadFailed, texts::TitleDevice);
}

void EdidTransfer::writeAcknowledged()
{
    if (view_)
        view_->stopTimeOut();
    if (slave > LastChunkAcknowledged) {
        if (view_)
            view_->setStatus(texts::StatusWriteOk);
        slave = 0;
        return;
    }
    Download();
}

void EdidTransfer::sendOrReport(const QByteArray &frame)
{
    if (!port_.sendBytes(frame))
        message(texts::OpenPortFail, texts::TitleError);
}

void EdidTransfer::message(const QString &text, const QString &title)
{
    dialogs().message(view_ ? view_->widget() : messageParent_, text, title);
}

} // namespace ridadu
