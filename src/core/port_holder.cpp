#include "core/port_holder.h"

#include "core/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace ridadu {

namespace {
// The folders QSerialPort takes its lock files in, in its order.
const QStringList LockFolders = {QStringLiteral("/var/lock"),
                                 QStringLiteral("/etc/locks"),
                                 QStringLiteral("/var/spool/locks"),
                                 QStringLiteral("/var/spool/uucp"),
                                 QStringLiteral("/tmp"),
                                 QStringLiteral("/var/tmp"),
                                 QStringLiteral("/var/lock/lockdev"),
                                 QStringLiteral("/run/lock")};

// The command name of a running process; empty when there is none.
QString programOf(qint64 processId)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(processId));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll().trimmed());
}

std::optional<PortHolder> holderOf(qint64 processId)
{
    if (processId <= 0 || processId == QCoreApplication::applicationPid())
        return std::nullopt;
    const QString program = programOf(processId);
    if (program.isEmpty())
        return std::nullopt; // a lock left by a process that has gone
    return PortHolder{processId, program};
}

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK.._tmp_com" for /tmp/com, as Qt names it.
QString lockFileName(const QString &path)
{
    QString name = path.startsWith(QStringLiteral("/dev/")) ? path.mid(5) : path;
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

// The process named in a live lock file; one with no program name is this very
// program (another of its windows), where nothing better than the plain hint
// can be said and the open files would only name the far end of a pty.
std::optional<PortHolder> holderFromLockFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        for (const QString &folder : LockFolders) {
            const QString lockPath = folder + u'/' + lockFileName(path);
            if (!QFileInfo::exists(lockPath))
                continue;
            qint64 processId = 0;
            QString host, application;
            if (!QLockFile(lockPath).getLockInfo(&processId, &host, &application))
                continue;
            if (processId == QCoreApplication::applicationPid())
                return PortHolder{processId, {}}; // this program: the plain hint says it
            if (const auto holder = holderOf(processId))
                return holder;
        }
    }
    return std::nullopt;
}

// A process with the device among its open files. Only processes whose files
// this user may read are seen.
std::optional<PortHolder> holderFromOpenFiles(const QString &devicePath)
{
    struct stat device {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return std::nullopt;
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool isNumber = false;
        const qint64 processId = process.toLongLong(&isNumber);
        if (!isNumber || processId == QCoreApplication::applicationPid())
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
            struct stat open {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 &&
                S_ISCHR(open.st_mode) && open.st_rdev == device.st_rdev)
                if (const auto holder = holderOf(processId))
                    return holder;
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<PortHolder> findPortHolder(const QString &devicePath)
{
    QStringList names{devicePath};
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != devicePath)
        names << canonical;
    if (const auto holder = holderFromLockFiles(names))
        return holder->program.isEmpty() ? std::nullopt : holder;
    return holderFromOpenFiles(devicePath);
}

QString busyHint(const std::optional<PortHolder> &holder)
{
    return holder ? texts::HeldByProgram.arg(holder->program).arg(holder->processId)
                  : texts::BusyHint;
}

} // namespace ridadu
