#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTcpServer>

/// The roll label printer that scripts/print-queue sets up when run as root: the CUPS queue
/// "BrindoraRotolo" (IPP Everywhere) sends its jobs to LPrint's Zebra ZPL driver (4 inch,
/// 300 dpi), whose device is a socket on this machine. While this object lives it is that
/// printer: it takes what the driver sends and reads the labels out of the ZPL.
class RollPrinter {
public:
    static const QString Name;

    /// Empty when the queue is ready; otherwise why not, for QSKIP.
    static QString Missing();

    /// Cancels jobs left over from an earlier run and starts listening on the driver's socket.
    RollPrinter();

    /// Waits until the driver has sent `count` labels and the queue has no job left, for at
    /// most a minute; each label's size in mm, from its print width and its picture's rows.
    /// Fewer on a timeout, with the reason in `why`.
    QList<QSizeF> WaitForLabels(int count, QString* why);

    /// Whether the listener took the driver's port.
    bool listening() const { return server_.isListening(); }

private:
    QTcpServer server_;
    QByteArray received_;
};
