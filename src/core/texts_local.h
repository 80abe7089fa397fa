#pragma once
// User-visible texts about local files, sockets and the traffic log file when
// they are not what the program made or expects.

#include <QString>

namespace ridadu::texts {

// Folders and files another user could have planted
inline const QString FolderUnusable = QStringLiteral("cannot use the folder %1: %2");
inline const QString FolderNotReal = QStringLiteral("%1 is a link or not a folder; left as it is");
inline const QString FolderOfAnotherUser =
    QStringLiteral("the folder %1 belongs to another user (uid %2); left as it is");
inline const QString FolderNotPrivate =
    QStringLiteral("the folder %1 has mode %2, not 0700; left as it is");
inline const QString FolderOthersMayChange =
    QStringLiteral("another user could replace the folder %1 (through %2); not used");
inline const QString FileIsLink = QStringLiteral("%1 is a symbolic link; not written through");
inline const QString FileNotRegular = QStringLiteral("%1 is not a regular file");
inline const QString FileOfAnotherUser =
    QStringLiteral("%1 belongs to another user (uid %2); not written");

// The COMPORT file
inline const QString PortChoiceNotRemembered =
    QStringLiteral("The port is used for this session but not remembered: %1.");

// The traffic log file
inline const QString LogPipeHasNoReader = QStringLiteral("no program reads the pipe");
inline const QString LogNotAFile = QStringLiteral("not a regular file, a pipe or a terminal");
inline const QString LogFileFellBehind = QStringLiteral("its reader fell more than %1 KiB behind");

// The control socket
inline const QString SocketPathTaken =
    QStringLiteral("%1 exists and is not a socket; left as it is");
inline const QString ControlSocketOfAnotherUser = QStringLiteral(
    "the control socket %1 is served by another user (uid %2); nothing was handed to it");
inline const QString ControlTooManyClients =
    QStringLiteral("the control socket serves %1 clients at once; try again later");
inline const QString ControlClientFellBehind =
    QStringLiteral("a monitor client fell more than %1 KiB behind and was dropped");
inline const QString ControlSocketStopped =
    QStringLiteral("the control socket %1 stopped listening (%2); listening again when it can");
inline const QString ControlSocketResumed = QStringLiteral("the control socket %1 listens again");
inline const QString WindowGaveNoResult = QStringLiteral(
    "the window took the command but gave no result within %1 ms; it was not sent again");
inline const QString WindowResultUnreadable =
    QStringLiteral("the window's result could not be read (%1); the command was not sent again");

} // namespace ridadu::texts
