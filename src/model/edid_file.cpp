/*
 * Reads and writes EDID image files as raw bytes. Each call reports through a result struct, whose
 * ok flag and reason say what happened. Loading keeps the file's real size next to the image, so
 * callers can warn about short or long files.
 */
#include "model/edid_file.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace ridadu {

EdidFileLoad loadEdidFile(const QString &path)
{
    EdidFileLoad load;
    load.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        load.reason = file.errorString();
        return load;
    }
    load.fileSize = file.size();
    // The read is capped at the image size; a shorter file leaves the rest of the zero-initialised
    // image as zeros.
    const QByteArray bytes = file.read(EdidSize);
    if (file.error() != QFileDevice::NoError) {
        load.reason = file.errorString();
        return load;
    }
    // Because the read was capped, the copy cannot run past the image.
    std::copy(bytes.begin(), bytes.end(), load.image.begin());
    load.ok = true;
    return load;
}

EdidFileSave saveEdidFile(const QString &path, const EdidImage &image)
{
    EdidFileSave save;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        save.reason = file.errorString();
        return save;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(image.data()), EdidSize);
    // QSaveFile writes to a temporary file and commit replaces the target. cancelWriting discards
    // the temporary file, so a failed write leaves the target untouched.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        save.reason = file.errorString();
        file.cancelWriting();
        return save;
    }
    save.ok = true;
    return save;
}

} // namespace ridadu
