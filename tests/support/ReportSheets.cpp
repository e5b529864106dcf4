#include "ReportSheets.h"

#include "report/PictureView.h"
#include "report/RectangleView.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "report/TextView.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

bool Dark(QRgb c) {
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool White(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}
bool Ink(QRgb c) {
    return !White(c);
}
bool NearColour(QRgb c, QColor want) {
    return qAbs(qRed(c) - want.red()) < 40 && qAbs(qGreen(c) - want.green()) < 40 &&
           qAbs(qBlue(c) - want.blue()) < 40;
}
bool RoyalBlue(QRgb c) {
    return NearColour(c, QColor(0x41, 0x69, 0xE1));
}
bool Brown(QRgb c) {
    return NearColour(c, QColor(0xA5, 0x2A, 0x2A)) && qGreen(c) < 90;
}
bool Gold(QRgb c) {
    return NearColour(c, QColor(0xBC, 0xBA, 0x1F));
}
// Strictly: grey anti-aliased text must not pass for the bars' blue-grey.
bool SlateGrey(QRgb c) {
    return qAbs(qRed(c) - 0x70) < 15 && qAbs(qGreen(c) - 0x80) < 15 && qAbs(qBlue(c) - 0x90) < 15 &&
           qBlue(c) - qRed(c) > 20;
}
bool Red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

int Px(double mm) {
    return qRound(mm / 25.4 * Dpi);
}
double Mm(int px) {
    return px * 25.4 / Dpi;
}

// The first position from `fromMm` towards `toMm` along a row (or column) where `match` holds;
// NaN if none.
double FirstAlongRow(const QImage& sheet, double yMm, double fromMm, double toMm,
                     const Pixel& match) {
    const int y = Px(yMm), step = toMm > fromMm ? 1 : -1;
    for (int x = Px(fromMm); x != Px(toMm); x += step) {
        if (match(sheet.pixel(x, y)))
            return Mm(x);
    }
    return qQNaN();
}

double FirstAlongColumn(const QImage& sheet, double xMm, double fromMm, double toMm,
                        const Pixel& match) {
    const int x = Px(xMm), step = toMm > fromMm ? 1 : -1;
    for (int y = Px(fromMm); y != Px(toMm); y += step) {
        if (match(sheet.pixel(x, y)))
            return Mm(y);
    }
    return qQNaN();
}

// The same over the columns from `leftMm` to `rightMm`, a quarter millimetre apart: the first
// match in any of them (NaN if none), so a line of text is found whatever letters it has.
double FirstAlongColumns(const QImage& sheet, double leftMm, double rightMm, double fromMm,
                         double toMm, const Pixel& match) {
    double first = qQNaN();
    for (double x = leftMm; x <= rightMm; x += 0.25) {
        const double y = FirstAlongColumn(sheet, x, fromMm, toMm, match);
        if (!qIsNaN(y) && (qIsNaN(first) || (toMm > fromMm ? y < first : y > first)))
            first = y;
    }
    return first;
}

// Pixels matching `match` inside a rectangle given in millimetres.
int Count(const QImage& sheet, const QRectF& mm, const Pixel& match) {
    int count = 0;
    for (int y = Px(mm.top()); y < Px(mm.bottom()); ++y) {
        for (int x = Px(mm.left()); x < Px(mm.right()); ++x)
            count += match(sheet.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

int CountIn(const QImage& picture, const Pixel& match) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += match(picture.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The bounding rectangle (mm) of what matches `match` inside a rectangle in millimetres.
QRectF Bounds(const QImage& sheet, const QRectF& mm, const Pixel& match) {
    QRect found;
    for (int y = Px(mm.top()); y < Px(mm.bottom()); ++y) {
        for (int x = Px(mm.left()); x < Px(mm.right()); ++x) {
            if (match(sheet.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return {Mm(found.left()), Mm(found.top()), Mm(found.width()), Mm(found.height())};
}

// A sheet of `size` mm, give or take the rounding of the rasteriser.
bool SheetSize(const QImage& sheet, QSizeF mm) {
    return qAbs(sheet.width() - Px(mm.width())) <= 2 && qAbs(sheet.height() - Px(mm.height())) <= 2;
}

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The prepared sheets of `report`, each as a 300-dpi picture: painted straight into an image,
// or written to a PDF file and rasterised by poppler, so the paged-device path is covered.
QList<QImage> Sheets(Report& report, Device device) {
    report.PrepareReport();
    QList<QImage> sheets;
    if (device == Device::Image) {
        for (const PreparedPage& page : report.preparedPages())
            sheets.append(RenderPage(page, Dpi));
        return sheets;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (device == Device::Pdf && !SavePdf(report, pdf))
        return {};
    if (device == Device::PdfOwnMargins) {
        QPdfWriter writer(pdf);
        QPainter painter;
        for (const PreparedPage& page : report.preparedPages()) {
            writer.setPageLayout(QPageLayout(page.layout.pageSize(), page.layout.orientation(),
                                             QMarginsF(4.2, 7.7, 4.2, 4.2)));
            if (painter.isActive() ? !writer.newPage() : !painter.begin(&writer))
                return {};
            PaintPreparedPage(&painter, page);
        }
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), pdf,
                    dir.filePath(QStringLiteral("sheet"))});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    const QDir folder(dir.path());
    for (const QString& png :
         folder.entryList({QStringLiteral("sheet*.png")}, QDir::Files, QDir::Name))
        sheets.append(QImage(folder.filePath(png)).convertToFormat(QImage::Format_RGB32));
    return sheets;
}

void AddDevices(const char* name, const std::function<void(QTestData&)>& columns) {
    for (Device device : {Device::Image, Device::Pdf, Device::PdfOwnMargins}) {
        const char* suffix = device == Device::Image ? ", image"
                             : device == Device::Pdf ? ", pdf"
                                                     : ", pdf with its own margins";
        QTestData& row = QTest::newRow(QByteArray(name).append(suffix).constData());
        row << int(device);
        columns(row);
    }
}

// Looking into a PDF takes pdftoppm (poppler-utils).
bool CannotLookInto(int device) {
    return Device(device) != Device::Image &&
           QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString ObjectKinds(const Report& report, const QString& name) {
    const ReportObject* found = report.FindObject(name);
    if (found && found->name() != name)
        return QStringLiteral("<named %1>").arg(found->name());
    QStringList kinds;
    const auto add = [&kinds](bool is, const char* kind) {
        if (is)
            kinds.append(QLatin1String(kind));
    };
    add(report.FindObject<Page>(name) != nullptr, "page");
    add(report.FindObject<Band>(name) != nullptr, "band");
    add(report.FindObject<TextView>(name) != nullptr, "text");
    add(report.FindObject<PictureView>(name) != nullptr, "picture");
    add(report.FindObject<RectangleView>(name) != nullptr, "rectangle");
    return kinds.join(u',');
}
