#include "ui/edid/edid_transfer.h"

#include "core/frame_format.h"
#include "core/texts.h"
#include "ui/common/device_port.h"
#include "ui/common/notice_queue.h"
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

EdidTransfer::EdidTransfer(DevicePort &port, NoticeQueue &notices) : port_(port), notices_(notices)
{
}

void EdidTransfer::attach(EdidView *view)
{
    view_ = view;
}

void EdidTransfer::detach(EdidView *view)
{
    if (view_ != view)
        return;
    view_ = nullptr;
    downloading_ = false; // the grid goes with the window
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
        message(describeGridFault(*whole.fault, 0) + texts::EdidNothingSent, texts::TitleDevice);
        return;
    }
    slave = 0;
    gridCursor = 1;
    downloading_ = true;
    Download();
    if (!view_ || !downloading_)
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
        stopDownloadOnGridFault(*take.fault);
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

void EdidTransfer::stopDownloadOnGridFault(const GridFault &fault)
{
    downloading_ = false;
    view_->stopTimeOut();
    view_->setProgress(0);
    // The whole grid was checked before the first chunk, so chunks are already
    // stored: say so instead of pretending nothing happened.
    QString consequence = texts::EdidNothingSent;
    if (slave > 0) {
        consequence = texts::EdidPartialDownload.arg(slave).arg(int(Port) + 1);
        view_->setStatus(texts::StatusDownloadStopped);
    }
    message(describeGridFault(fault, slave) + consequence, texts::TitleDevice);
}

void EdidTransfer::startRead()
{
    const QByteArray request = buildFrame(code::EdidRead, {Port, 0x00});
    slave = 0;
    start_Read = 1;
    downloading_ = false; // the two share the byte offset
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
    downloading_ = false;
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
    // A stray or repeated acknowledge after the last chunk asks for nothing.
    if (!downloading_)
        return;
    if (view_)
        view_->stopTimeOut();
    if (slave > LastChunkAcknowledged) {
        if (view_)
            view_->setStatus(texts::StatusWriteOk);
        slave = 0;
        downloading_ = false;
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
    notices_.post(view_ ? view_->widget() : nullptr, text, title);
}

} // namespace ridadu
