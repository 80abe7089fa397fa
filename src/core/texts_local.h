#pragma once
// User-visible texts about local files, sockets and the traffic log file when
// they are not what the program made or expects.

#include "core/text_constant.h"

namespace ridadu::texts {

// Folders and files another user could have planted
RIDADU_TEXT(FolderUnusable, "cannot use the folder %1: %2");
RIDADU_TEXT(FolderNotReal, "%1 is a link or not a folder; left as it is");
RIDADU_TEXT(FolderOfAnotherUser, "the folder %1 belongs to another user (uid %2); left as it is");
RIDADU_TEXT(FolderNotPrivate, "the folder %1 has mode %2, not 0700; left as it is");
RIDADU_TEXT(FolderOthersMayChange,
            "another user could replace the folder %1 (through %2); not used");
RIDADU_TEXT(FileIsLink, "%1 is a symbolic link; not written through");
RIDADU_TEXT(FileNotRegular, "%1 is not a regular file");
RIDADU_TEXT(FileOfAnotherUser, "%1 belongs to another user (uid %2); not written");

// The COMPORT file
RIDADU_TEXT(PortChoiceNotRemembered, "The port is used for this session but not remembered: %1.");

// The traffic log file
RIDADU_TEXT(LogPipeHasNoReader, "no program reads the pipe");
RIDADU_TEXT(LogNotAFile, "not a regular file, a pipe or a terminal");
RIDADU_TEXT(LogFileFellBehind, "its reader fell more than %1 KiB behind");

// The control socket
RIDADU_TEXT(SocketPathTaken, "%1 exists and is not a socket; left as it is");
RIDADU_TEXT(ControlSocketOfAnotherUser,
            "the control socket %1 is served by another user (uid %2); nothing was handed to it");
RIDADU_TEXT(ControlTooManyClients, "the control socket serves %1 clients at once; try again later");
RIDADU_TEXT(ControlClientFellBehind,
            "a monitor client fell more than %1 KiB behind and was dropped");
RIDADU_TEXT(ControlSocketStopped,
            "the control socket %1 stopped listening (%2); listening again when it can");
RIDADU_TEXT(ControlSocketResumed, "the control socket %1 listens again");
RIDADU_TEXT(WindowGaveNoResult,
            "the window took the command but gave no result within %1 ms; it was not sent again");
RIDADU_TEXT(WindowResultUnreadable,
            "the window's result could not be read (%1); the command was not sent again");

} // namespace ridadu::texts
