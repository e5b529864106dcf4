#include "Codes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

bool CanScanCodes() {
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

QStringList ScanCodes(const QImage& picture) {
    QStringList codes;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("codes.png"));
    if (!picture.save(png))
        return codes;
    QProcess zbarimg;
    // The XML output keeps what each code encodes whole, line breaks included.
    zbarimg.start(QStringLiteral("zbarimg"),
                  {QStringLiteral("--xml"), QStringLiteral("--nodbus"), QStringLiteral("-q"), png});
    if (!zbarimg.waitForFinished(60000))
        return codes;
    QXmlStreamReader xml(zbarimg.readAllStandardOutput());
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"symbol")
            type = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == u"data")
            codes.append(type + u':' + xml.readElementText());
    }
    codes.sort();
    return codes;
}
