#include "RollPrinter.h"

#include "Programs.h"

#include <QDeadlineTimer>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace {

// The driver's device, as scripts/print-queue gives it to LPrint.
constexpr quint16 DevicePort = 9109;
constexpr double DotsPerMm = 300 / 25.4;

QString Run(const QString& program, const QStringList& arguments) {
    return RunProgram(program, arguments).out;
}

// Each page the driver sends is a picture stored in the printer ("~DGR:name,bytes,bytes per
// row,") and then printed in a format ("^XA ... ^PWwidth ... ^XZ").
QList<QSizeF> Labels(const QByteArray& zpl) {
    static const QRegularExpression Page(
        QStringLiteral("~DGR:[^,]*,(\\d+),(\\d+),.*?\\^XA.*?\\^PW(\\d+).*?\\^XZ"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<QSizeF> labels;
    auto pages = Page.globalMatch(QString::fromLatin1(zpl));
    while (pages.hasNext()) {
        const auto page = pages.next();
        const double rows = page.captured(1).toDouble() / page.captured(2).toDouble();
        labels.append({page.captured(3).toDouble() / DotsPerMm, rows / DotsPerMm});
    }
    return labels;
}

} // namespace

const QString RollPrinter::Name = QStringLiteral("BrindoraRotolo");

QString RollPrinter::Missing() {
    if (!QPrinterInfo::availablePrinterNames().contains(Name))
        return QStringLiteral("there is no BrindoraRotolo queue (scripts/print-queue sets it up "
                              "when run as root: CUPS and LPrint)");
    return {};
}

RollPrinter::RollPrinter() {
    Run(QStringLiteral("cancel"), {QStringLiteral("-a"), Name});
    Run(QStringLiteral("lprint"), {QStringLiteral("cancel"), QStringLiteral("-d"),
                                   QStringLiteral("Rotolo"), QStringLiteral("-a")});
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { received_ += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    server_.listen(QHostAddress::LocalHost, DevicePort);
}

QList<QSizeF> RollPrinter::WaitForLabels(int count, QString* why) {
    const QDeadlineTimer deadline(60000);
    QList<QSizeF> labels;
    while (!deadline.hasExpired()) {
        QTest::qWait(250);
        labels = Labels(received_);
        const QString pending = Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), Name});
        if (labels.size() >= count && pending.trimmed().isEmpty())
            return labels;
    }
    *why = QStringLiteral("%1 labels from the roll printer within 60 s; ").arg(labels.size()) +
           Run(QStringLiteral("lpstat"), {QStringLiteral("-p"), Name, QStringLiteral("-o"), Name});
    return labels;
}
