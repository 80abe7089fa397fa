#pragma once
// Declares a user-visible text wherever its header is included; texts.cpp, which
// includes every texts header with RIDADU_DEFINE_TEXTS set, defines each once.
// An inline QString per text gave every file that included a texts header a
// guarded initializer and an exit handler for each of some 340 texts: half of
// the program's code, paged in at every start.

#include <QString>

#ifdef RIDADU_DEFINE_TEXTS
#define RIDADU_TEXT(name, literal)                                                                 \
    extern const QString name;                                                                     \
    const QString name = QStringLiteral(literal)
#else
#define RIDADU_TEXT(name, literal) extern const QString name
#endif
