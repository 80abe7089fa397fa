#include "session/edid_transfer.h"

#include "core/frame_format.h"
#include "core/hex_text.h"
#include "core/texts.h"
#include "model/edid_summary.h"
#include "session/device_port.h"
#include "session/edid_view.h"

namespace ridadu {

namespace {
constexpr int ChunkValues = EdidChunkValues;
// Read: the block at 0xF0 was the last one requested.
constexpr int LastReadOffset = 239;
// Download: the offset stops at 255 once the 16th chunk has been taken.
constexpr int LastChunkAcknowledged = 240;

double percentOf(int bytes)
{
    return bytes * 100.0 / EdidSize;
}
} // namespace

EdidTransfer::EdidTransfer(DevicePort &port, QObject *parent) : QObject(parent), port_(port) {}

void EdidTransfer::windowOpened(EdidView *view)
{
    view_ = view;
    input_ = 0;
    gridCursor_ = 1;
}

void EdidTransfer::windowClosed(EdidView *view)
{
    offset_ = 0;
    if (view_ != view)
        return;
    view_ = nullptr;
    downloading_ = false; // the grid goes with the window
}

void EdidTransfer::selectInput(int index)
{
    input_ = std::uint8_t(index);
}

void EdidTransfer::gridLoadedFromFile()
{
    // Past the last value, as after a whole read.
    received_ = EdidSize;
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
        emit ended({EdidOutcome::Refused, 0, {}});
        emit message(describeGridFault(*whole.fault, 0) + texts::EdidNothingSent,
                     texts::TitleDevice);
        return;
    }
    offset_ = 0;
    gridCursor_ = 1;
    downloading_ = true;
    verifying_ = false;
    sent_.clear();
    sendNextChunk();
    // A failed send says so by message, and whoever shows it may close the
    // window or stop the download before this line runs.
    if (!view_ || !downloading_)
        return;
    view_->startTimeOut();
    view_->setStatus(texts::StatusDownloading);
}

void EdidTransfer::sendNextChunk()
{
    // With the window closed there is no grid: sending anything now would
    // write made-up bytes into the store.
    if (!view_)
        return;
    int cursor = gridCursor_;
    const StrictTake take = takeStrict(view_->gridText(), cursor, ChunkValues);
    if (take.fault) {
        stopDownloadOnGridFault(*take.fault);
        return;
    }
    gridCursor_ = cursor;
    sent_ += take.values;

    QByteArray payload;
    payload.append(char(input_));
    payload.append(char(offset_));
    for (const char value : take.values) {
        payload.append(value);
        if (offset_ != 255)
            ++offset_;
    }
    view_->setProgress(percentOf(offset_));
    sendOrReport(buildFrame(code::EdidWrite, payload));
    if (view_) // the message of a failed send may have closed the window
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
    if (offset_ > 0) {
        consequence = texts::EdidPartialDownload.arg(offset_).arg(int(input_) + 1);
        end(EdidOutcome::StoppedPartway, texts::StatusDownloadStopped, offset_);
    } else {
        emit ended({EdidOutcome::Refused, 0, {}});
    }
    emit message(describeGridFault(fault, offset_) + consequence, texts::TitleDevice);
}

void EdidTransfer::startRead()
{
    verifying_ = false;
    requestFirstBlock();
    if (!view_)
        return;
    view_->stopTimeOut();
    view_->clearGrid();
    view_->setStatus(texts::StatusReading);
}

void EdidTransfer::requestFirstBlock()
{
    const QByteArray request = buildFrame(code::EdidRead, {input_, 0x00});
    offset_ = 0;
    reading_ = true;
    downloading_ = false; // the two share the byte offset
    received_ = 0;
    sendOrReport(request);
}

void EdidTransfer::startVerify()
{
    // The read-back goes aside, not into the grid: the grid keeps what was sent.
    verifying_ = true;
    readBack_.clear();
    requestFirstBlock();
    if (view_) {
        view_->setProgress(0);
        view_->setStatus(texts::StatusVerifying);
    }
}

void EdidTransfer::finishVerify()
{
    verifying_ = false;
    if (!view_)
        return;
    const qsizetype length = std::min(sent_.size(), readBack_.size());
    for (qsizetype i = 0; i < length; ++i) {
        const auto wrote = std::uint8_t(sent_[i]);
        const auto read = std::uint8_t(readBack_[i]);
        if (wrote != read) {
            const QString mismatch = texts::StatusVerifyMismatch.arg(hexByte(std::uint8_t(i)),
                                                                     hexByte(wrote), hexByte(read));
            end(EdidOutcome::VerifyFailed, mismatch, int(i));
            emit message(mismatch + texts::EdidVerifyAdvice.arg(int(input_) + 1),
                         texts::TitleDevice);
            return;
        }
    }
    end(EdidOutcome::Verified, texts::StatusVerified);
}

void EdidTransfer::end(EdidOutcome outcome, const QString &status, int offset)
{
    if (view_ && !status.isEmpty())
        view_->setStatus(status);
    emit ended({outcome, offset, status});
}

void EdidTransfer::requestNextBlock()
{
    offset_ = std::uint8_t(offset_ + ChunkValues);
    sendOrReport(buildFrame(code::EdidRead, {input_, offset_}));
}

EdidImage EdidTransfer::parseWholeGrid(const QString &grid)
{
    return parseGrid(grid, gridCursor_);
}

void EdidTransfer::check()
{
    // The grid goes with the window; a read finishing while it is closed has nothing to check.
    if (!view_)
        return;
    const EdidImage image = parseGrid(view_->gridText(), gridCursor_);
    if (const auto failure = edidCheckFailure(image)) {
        emit message(failure->message, texts::TitleDevice);
        // Whoever shows the message may close the window meanwhile (a box
        // runs a nested event loop; a script's command ends on it).
        if (view_)
            view_->setStatus(failure->status);
    } else if (reading_) {
        view_->setStatus(texts::StatusReadEdidOk);
    }
}

void EdidTransfer::timeOut()
{
    // Settle everything before the box: an acknowledge handled while it is up
    // sends the next chunk and arms the timer again, which must then stand.
    reading_ = false;
    verifying_ = false;
    if (view_)
        view_->stopTimeOut();
    end(EdidOutcome::TimedOut, texts::StatusTimeOut);
    emit message(texts::TimeOut, texts::TitleDevice);
}

void EdidTransfer::connectionLost()
{
    reading_ = false;
    downloading_ = false;
    verifying_ = false;
    offset_ = 0;
    if (view_) {
        view_->stopTimeOut();
        view_->setStatus(texts::StatusConnectionLost);
    }
}

void EdidTransfer::readData(const EdidChunk &values)
{
    if (view_)
        view_->stopTimeOut();
    QString text;
    for (const std::uint8_t value : values) {
        if (verifying_)
            readBack_.append(char(value));
        else
            text += readBackUnit(value, received_);
        ++received_;
    }
    if (view_) {
        if (!verifying_)
            view_->appendToGrid(text);
        view_->setProgress(percentOf(received_));
    }
    if (offset_ < LastReadOffset) {
        requestNextBlock();
        return;
    }
    if (verifying_) {
        finishVerify();
    } else {
        end(EdidOutcome::ReadOk, texts::StatusReadOk);
        check();
    }
    reading_ = false;
    offset_ = 0;
    received_ = 0;
}

void EdidTransfer::readFailed()
{
    reading_ = false;
    verifying_ = false;
    offset_ = 0;
    received_ = 0;
    if (view_)
        view_->setProgress(0);
    end(EdidOutcome::Refused, {});
    emit message(texts::EdidReadFailed, texts::TitleDevice);
}

void EdidTransfer::writeAcknowledged()
{
    // A stray or repeated acknowledge after the last chunk asks for nothing.
    if (!downloading_)
        return;
    if (view_)
        view_->stopTimeOut();
    if (offset_ > LastChunkAcknowledged) {
        offset_ = 0;
        downloading_ = false;
        end(EdidOutcome::WriteOk, texts::StatusWriteOk);
        if (verifyAfterDownload_)
            startVerify();
        return;
    }
    sendNextChunk();
}

void EdidTransfer::sendOrReport(const QByteArray &frame)
{
    if (!port_.sendBytes(frame))
        emit message(texts::OpenPortFail, texts::TitleError);
}

} // namespace ridadu
