#include "PdfPages.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtMath>
#include <algorithm>

namespace {

constexpr double MmPerPoint = 25.4 / 72;

QByteArray Run(const QString& program, const QStringList& arguments, bool* ok) {
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    return process.readAllStandardOutput();
}

} // namespace

QList<PdfPage> ReadPdfWords(const QString& path) {
    bool ok = false;
    const QByteArray xhtml =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &ok);
    QList<PdfPage> pages;
    if (!ok)
        return pages;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto number = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble() * MmPerPoint;
        };
        if (xml.name() == u"page") {
            pages.append({QSizeF(number("width"), number("height")), {}});
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            pages.last().words.append({xml.readElementText(), box});
        }
    }
    return pages;
}

QString ReadPdfText(const QString& path) {
    bool ok = false;
    const QByteArray text = Run(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), path, QStringLiteral("-")}, &ok);
    return ok ? QString::fromUtf8(text) : QString();
}

QList<QImage> RasterisePdf(const QString& path, int dpi) {
    QTemporaryDir dir;
    bool ok = false;
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path,
         dir.filePath(QStringLiteral("page"))},
        &ok);
    QList<QImage> pages;
    if (!ok)
        return pages;
    const QDir folder(dir.path());
    for (const QString& png :
         folder.entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(folder.filePath(png)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

double FirstRun(int from, int to, const std::function<bool(int)>& inked) {
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step) {
        if (!inked(i))
            continue;
        int j = i;
        while (j + step != to && inked(j + step))
            j += step;
        return (i + j) / 2.0 + 0.5;
    }
    return qQNaN();
}

bool Inked(QRgb c) {
    return qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235;
}

QRectF FindOutline(const QImage& sheet, int dpi, const QRectF& expected) {
    const auto px = [dpi](double mm) {
        return qRound(mm / 25.4 * dpi);
    };
    const auto within = [](int value, int size) {
        return qBound(0, value, size - 1);
    };
    const int row = within(px(expected.center().y()), sheet.height());
    const int column = within(px(expected.center().x()), sheet.width());
    const auto inRow = [&](int x) {
        return Inked(sheet.pixel(x, row));
    };
    const auto inColumn = [&](int y) {
        return Inked(sheet.pixel(column, y));
    };
    const int w = sheet.width(), h = sheet.height();
    const double left =
        FirstRun(within(px(expected.left() - 3), w), px(expected.center().x()), inRow);
    const double right =
        FirstRun(within(px(expected.right() + 3), w), px(expected.center().x()), inRow);
    const double top =
        FirstRun(within(px(expected.top() - 3), h), px(expected.center().y()), inColumn);
    const double bottom =
        FirstRun(within(px(expected.bottom() + 3), h), px(expected.center().y()), inColumn);
    const double mmPerPx = 25.4 / dpi;
    return QRectF(QPointF(left, top) * mmPerPx, QPointF(right, bottom) * mmPerPx);
}

bool SameBox(const QRectF& found, const QRectF& expected, double tolerance) {
    return qAbs(found.left() - expected.left()) < tolerance &&
           qAbs(found.top() - expected.top()) < tolerance &&
           qAbs(found.right() - expected.right()) < tolerance &&
           qAbs(found.bottom() - expected.bottom()) < tolerance;
}

QString Describe(const QRectF& mm) {
    return QStringLiteral("%1, %2, %3 x %4 mm")
        .arg(mm.left(), 0, 'f', 2)
        .arg(mm.top(), 0, 'f', 2)
        .arg(mm.width(), 0, 'f', 2)
        .arg(mm.height(), 0, 'f', 2);
}

void CheckLabelSheets(const QString& pdf, const LabelBoxes& boxes, int pages, double tolerance,
                      QSizeF pageMm) {
    constexpr int Dpi = 150;
    const QList<QImage> sheets = RasterisePdf(pdf, Dpi);
    QCOMPARE(sheets.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const QImage& sheet = sheets[page];
        QVERIFY2(qAbs(sheet.width() - qRound(pageMm.width() / 25.4 * Dpi)) <= 2 &&
                     qAbs(sheet.height() - qRound(pageMm.height() / 25.4 * Dpi)) <= 2,
                 qPrintable(QStringLiteral("page %1 is %2 x %3 pixels")
                                .arg(page + 1)
                                .arg(sheet.width())
                                .arg(sheet.height())));
        QList<QRect> labels;
        for (const LabelBox& box : boxes) {
            if (box.page != page)
                continue;
            const QRectF found = FindOutline(sheet, Dpi, box.mm);
            QVERIFY2(SameBox(found, box.mm, tolerance),
                     qPrintable(QStringLiteral("page %1: outline at %2, expected %3")
                                    .arg(page + 1)
                                    .arg(Describe(found), Describe(box.mm))));
            const QRectF margin = box.mm.adjusted(-0.5, -0.5, 0.5, 0.5);
            labels.append(QRect(
                QPoint(qFloor(margin.left() / 25.4 * Dpi), qFloor(margin.top() / 25.4 * Dpi)),
                QPoint(qCeil(margin.right() / 25.4 * Dpi), qCeil(margin.bottom() / 25.4 * Dpi))));
        }
        int stray = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (Inked(sheet.pixel(x, y)) &&
                    std::none_of(labels.begin(), labels.end(),
                                 [x, y](const QRect& r) { return r.contains(x, y); }))
                    ++stray;
            }
        }
        QCOMPARE(stray, 0);
    }
}
