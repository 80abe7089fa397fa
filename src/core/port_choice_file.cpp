#include "core/port_choice_file.h"

#include "core/own_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ridadu {

std::optional<int> PortChoiceFile::read() const
{
    QFile file(path_);
    // A FIFO or a device would block or never end.
    if (!QFileInfo(path_).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first line matters; a huge or binary file must not be slurped.
    return parse(file.readLine(64));
}

int PortChoiceFile::parse(QByteArrayView firstLine)
{
    const QByteArrayView line = firstLine.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    long long value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i++] - '0');
        if (value > 1000000)
            break; // far out of range already; the caller only needs to know that
    }
    return int(negative ? -value : value);
}

bool PortChoiceFile::write(int index, QString *refusal) const
{
    // The working folder may be shared (/tmp): a link planted there would be
    // written through, and another user's file is not ours to replace.
    QString why;
    if (!mayReplaceFile(path_, &why)) {
        if (refusal && !QFileInfo(path_).isDir()) // a folder simply cannot be written
            *refusal = why;
        return false;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QByteArray::number(index) + "\r\n");
    return file.commit();
}

} // namespace ridadu
