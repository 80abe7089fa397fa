/*
 * Writes each traffic entry as a text line to a path that may name a regular file, a FIFO or a
 * character device, without blocking. follow first writes the entries the log already holds, then
 * connects to recorded for new ones. Each line is added to pending_ and flushed. Whatever a full
 * pipe refuses waits for a write notifier, and growth past MaxPendingBytes stops the output. For a
 * regular file, the path is checked at most once a second and reopened when it names another file.
 * Any failure closes the descriptor and emits failed with a reason.
 */
#include "session/traffic_log_file.h"

#include "core/texts_local.h"
#include "core/texts_tools.h"
#include "session/traffic_log.h"
#include "session/traffic_text.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ridadu {

namespace {
// How often at most the path is checked for naming another file.
constexpr qint64 MoveCheckMs = 1000;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that never blocks, or -1 with the reason. A FIFO without a
// reader would block the open itself; O_NONBLOCK makes that ENXIO instead.
int openForLog(const QString &path, QString &reason, bool &regular)
{
    // O_APPEND puts every write at the end, and O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = errno == ENXIO ? texts::LogPipeHasNoReader : systemReason(errno);
        return -1;
    }
    struct stat st {};
    // Directories, sockets and other kinds are refused, and their descriptor is closed.
    if (fstat(fd, &st) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        reason = texts::LogNotAFile;
        ::close(fd);
        return -1;
    }
    regular = S_ISREG(st.st_mode);
    return fd;
}
} // namespace

TrafficLogFile::TrafficLogFile(QObject *parent) : QObject(parent) {}

TrafficLogFile::~TrafficLogFile()
{
    closeFile();
}

bool TrafficLogFile::open(const QString &path, QString &reason)
{
    closeFile();
    path_ = path;
    fd_ = openForLog(path, reason, regularFile_);
    sinceMoveCheck_.start();
    return fd_ >= 0;
}

void TrafficLogFile::follow(const TrafficLog &log)
{
    // The replay ends early if a write stops the output.
    for (qint64 s = log.firstSequence(); s < log.endSequence() && isWriting(); ++s)
        write(log.at(s));
    connect(&log, &TrafficLog::recorded, this, &TrafficLogFile::write);
}

void TrafficLogFile::reopen()
{
    if (!isWriting())
        return;
    QString reason;
    bool regular = false;
    const int fd = openForLog(path_, reason, regular);
    if (fd < 0) {
        stop(reason);
        return;
    }
    // This flush must come before closeFile, which discards pending_. If the flush stops the
    // output, the new descriptor is closed instead.
    flush(); // what waits belongs to the old file
    if (!isWriting()) {
        ::close(fd);
        return;
    }
    closeFile();
    fd_ = fd;
    regularFile_ = regular;
    sinceMoveCheck_.start();
}

void TrafficLogFile::reopenIfMoved()
{
    // Only regular files are checked, so a pipe or device stays as opened.
    if (!regularFile_ || sinceMoveCheck_.elapsed() < MoveCheckMs)
        return;
    sinceMoveCheck_.start();
    struct stat held {
    }, named{};
    if (fstat(fd_, &held) != 0)
        return;
    // The file is reopened when the path is gone or names another device and inode. If fstat
    // fails, nothing changes.
    if (stat(QFile::encodeName(path_).constData(), &named) != 0 || named.st_dev != held.st_dev ||
        named.st_ino != held.st_ino)
        reopen();
}

void TrafficLogFile::write(const TrafficEntry &entry)
{
    if (!isWriting())
        return;
    reopenIfMoved();
    if (!isWriting())
        return;
    pending_ += (trafficTextLine(entry) + u'\n').toUtf8();
    flush();
    // A remainder still over MaxPendingBytes after the flush stops the output.
    if (isWriting() && pending_.size() > MaxPendingBytes)
        stop(texts::LogFileFellBehind.arg(MaxPendingBytes / 1024));
}

void TrafficLogFile::flush()
{
    while (isWriting() && !pending_.isEmpty()) {
        const ssize_t n = ::write(fd_, pending_.constData(), std::size_t(pending_.size()));
        if (n > 0) {
            // After a partial write, the written part is dropped and the loop writes the rest.
            pending_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The reader is slow: the rest goes when the pipe has room.
            if (!writable_) {
                writable_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
                connect(writable_, &QSocketNotifier::activated, this, &TrafficLogFile::flush);
            }
            writable_->setEnabled(true);
            return;
        }
        // A write that returns 0 also stops the output.
        stop(n < 0 ? systemReason(errno) : texts::LogFileFellBehind.arg(MaxPendingBytes / 1024));
        return;
    }
    // Once nothing waits, the notifier is disabled so it does not keep firing on a writable
    // descriptor.
    if (writable_)
        writable_->setEnabled(false);
}

void TrafficLogFile::stop(const QString &reason)
{
    closeFile();
    emit failed(reason);
}

void TrafficLogFile::closeFile()
{
    // The notifier is deleted before its descriptor is closed.
    delete writable_;
    writable_ = nullptr;
    pending_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace ridadu
