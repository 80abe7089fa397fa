#pragma once
// The switcher's end of the line, whatever carries it: a pseudo-terminal or a
// TCP port like a serial device server's.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace ridadu::sim {

class LineEndpoint : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool open(QString *error) = 0;
    virtual void close() = 0;
    // What the program opens: a device path or tcp://HOST:PORT.
    virtual QString devicePath() const = 0;
    // Returns the bytes taken: all of them when nobody listens (they are
    // dropped), 0 when the line is full.
    virtual qsizetype send(QByteArrayView bytes) = 0;

signals:
    void received(const QByteArray &bytes);
    void note(const QString &text);
    // The far end went away: what was on its way to it is nobody's now.
    void clientLeft();
};

} // namespace ridadu::sim
