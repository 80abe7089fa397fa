#pragma once
// Checks on files and folders this user's programs write in places another
// local user may reach first (/tmp, a shared working folder): a planted link or
// someone else's file must never be written through or removed.

#include <QString>

namespace ridadu {

// Makes path and any missing parents for this user alone (mode 0700). An
// existing folder must be a real folder (not a link), owned by this user, with
// mode 0700, and no folder above it may let another user swap it: each is
// owned by this user or root, and writable by others only when sticky (/tmp).
// False with the reason otherwise; nothing is changed then.
bool makePrivateFolder(const QString &path, QString *reason);

// A real folder (not a link) owned by this user.
bool isOwnFolder(const QString &path);

// Whether a program of this user may replace path: it does not exist, or is a
// regular file (not a link) owned by this user. reason says why not.
bool mayReplaceFile(const QString &path, QString *reason);

} // namespace ridadu
