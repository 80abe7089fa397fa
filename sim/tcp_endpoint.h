#pragma once
// The switcher behind a serial device server: a raw TCP port on 127.0.0.1
// only, one client at a time, as ser2net serves one.

#include "sim/line_endpoint.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace ridadu::sim {

class TcpEndpoint : public LineEndpoint {
    Q_OBJECT
public:
    // port 0 takes any free port; devicePath() tells which.
    explicit TcpEndpoint(quint16 port, QObject *parent = nullptr);
    ~TcpEndpoint() override;

    bool open(QString *error) override;
    void close() override;
    QString devicePath() const override;
    qsizetype send(QByteArrayView bytes) override;

private:
    void acceptClient();

    quint16 port_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    qint64 droppedBytes_ = 0;
};

} // namespace ridadu::sim
