#pragma once
// A host name looked up within a time limit. The system's resolver cannot be
// cancelled and waits ten seconds or more for a name server that does not
// answer; the lookup runs on a thread of its own and is left behind when the
// time is up, so the caller's limit holds for the name lookup too.

#include <QHostAddress>
#include <QHostInfo>
#include <QList>
#include <QString>

namespace ridadu {

struct HostLookup {
    QList<QHostAddress> addresses; // empty when the name was not found in time
    QString error;                 // the resolver's words when it answered no
    bool timedOut = false;
};

// An address literal is returned as it is, at once.
HostLookup lookUpHost(const QString &host, int timeoutMs);

// For tests: the function that asks the resolver (QHostInfo::fromName unless
// replaced); nullptr restores it.
using HostResolver = QHostInfo (*)(const QString &host);
void setHostResolver(HostResolver resolver);

} // namespace ridadu
