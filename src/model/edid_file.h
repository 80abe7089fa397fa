#pragma once
// EDID files: exactly the 256 image bytes, raw. A shorter file loads with zero
// fill, of a longer one only the first 256 bytes are read.

#include "model/edid_image.h"

#include <QString>

namespace ridadu {

struct EdidFileLoad {
    bool ok = false;
    EdidImage image{};
    QString path;
    qint64 fileSize = 0; // what the file held, which may be more or less than the image
    QString reason;      // the system's words when not ok
};

EdidFileLoad loadEdidFile(const QString &path);

struct EdidFileSave {
    bool ok = false;
    QString reason;
};

// Replaces the file as a whole, so afterwards it holds exactly the 256 bytes,
// or, on failure, is left as it was.
EdidFileSave saveEdidFile(const QString &path, const EdidImage &image);

} // namespace ridadu
