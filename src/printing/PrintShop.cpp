#include "PrintShop.h"

#include "PdfPageBoxes.h"
#include "archive/WholeWrite.h"
#include "design/Design.h"
#include "report/PictureView.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <exception>
#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("PrintShop", text);
}

// A print shop's usual bleed, for a label whose design gives none.
constexpr double UsualBleedMm = 3;
// The crop marks: from this far outside the bleed, this long, as thin as a hairline may print.
constexpr double MarkGapMm = 2;
constexpr double MarkLengthMm = 6;
constexpr double MarkPoints = 0.25;

constexpr double PointsPerMm = 72 / 25.4;

QSizeF LabelMm(const PrintShopLabel& label) {
    const QSizeF extent = label.label->extent;
    return {ReportUnits::ToMm(extent.width()), ReportUnits::ToMm(extent.height())};
}

QPageLayout PageOf(const PrintShopLabel& label) {
    const double around = label.bleedMm + CropMarkRoomMm;
    const QSizeF page = LabelMm(label) + QSizeF(2 * around, 2 * around);
    QPageLayout layout(QPageSize(page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // The device's origin on the sheet's corner, exactly.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// The crop marks of a label whose cut is `trim` (mm from the page's corner): at each corner a
// line along each edge of the cut, outside the bleed.
void DrawCropMarks(QPainter& painter, const QRectF& trim, double bleedMm, double dotsPerMm) {
    const double from = bleedMm + MarkGapMm;
    const double to = from + MarkLengthMm;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, MarkPoints / PointsPerMm * dotsPerMm));
    const auto line = [&](QPointF a, QPointF b) {
        painter.drawLine(a * dotsPerMm, b * dotsPerMm);
    };
    for (const double x : {trim.left(), trim.right()}) {
        for (const double y : {trim.top(), trim.bottom()}) {
            const double out = y == trim.top() ? -1 : 1;
            const double side = x == trim.left() ? -1 : 1;
            line({x, y + out * from}, {x, y + out * to});
            line({x + side * from, y}, {x + side * to, y});
        }
    }
    painter.restore();
}

// Ghostscript's own CMYK profile, where Debian and Ghostscript's builds put it.
QString CmykProfile() {
    for (const QString& path :
         {QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"),
          QStringLiteral("/usr/share/ghostscript/iccprofiles/default_cmyk.icc"),
          QStringLiteral("/usr/local/share/ghostscript/iccprofiles/default_cmyk.icc")}) {
        if (QFileInfo(path).isReadable())
            return path;
    }
    return {};
}

// A PostScript string of `text`: its backslashes and parentheses escaped.
QByteArray PostScriptString(const QString& text) {
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return '(' + escaped + ')';
}

// The PDF/X-3 definitions Ghostscript reads before the file: the version, the title, and the
// output intent with the CMYK profile embedded.
QByteArray PdfXDefinitions(const QString& title, const QString& profile) {
    return "[ /GTS_PDFXVersion (PDF/X-3:2002) /Title " + PostScriptString(title) +
           " /Trapped /False /DOCINFO pdfmark\n"
           "[/_objdef {icc_PDFX} /type /stream /OBJ pdfmark\n"
           "[{icc_PDFX} << /N 4 >> /PUT pdfmark\n"
           "[{icc_PDFX} " +
           PostScriptString(profile) +
           " (r) file /PUT pdfmark\n"
           "[/_objdef {OutputIntent_PDFX} /type /dict /OBJ pdfmark\n"
           "[{OutputIntent_PDFX} << /Type /OutputIntent /S /GTS_PDFX "
           "/OutputCondition (Commercial and specialty printing) /Info (none) "
           "/OutputConditionIdentifier (CGATS TR001) /RegistryName (http://www.color.org) "
           "/DestOutputProfile {icc_PDFX} >> /PUT pdfmark\n"
           "[{Catalog} << /OutputIntents [ {OutputIntent_PDFX} ] >> /PUT pdfmark\n";
}

// Converts the PDF `rgb` to CMYK as PDF/X-3 with Ghostscript: the converted file's bytes, or
// none with `error` set.
std::optional<QByteArray> ConvertToCmyk(const QByteArray& rgb, const QString& title,
                                        QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString gs = GhostscriptProgram();
    if (gs.isEmpty())
        return fail(Tr("Ghostscript (gs) non è installato"));
    const QString profile = CmykProfile();
    if (profile.isEmpty())
        return fail(Tr("il profilo CMYK di Ghostscript (default_cmyk.icc) non c'è"));
    QTemporaryDir work;
    if (!work.isValid())
        return fail(Tr("la cartella temporanea non si crea"));
    QFile definitions(work.filePath(QStringLiteral("pdfx.ps")));
    QFile in(work.filePath(QStringLiteral("rgb.pdf")));
    if (!definitions.open(QIODevice::WriteOnly) ||
        !WriteWhole(definitions, PdfXDefinitions(title, profile)) ||
        !in.open(QIODevice::WriteOnly) || !WriteWhole(in, rgb))
        return fail(Tr("i file temporanei non si scrivono"));
    definitions.close();
    in.close();
    const QString out = work.filePath(QStringLiteral("cmyk.pdf"));
    QProcess process;
    // Every file is named as an argument of its own: no shell reads them. Ghostscript reads
    // a % in the output's name as a page number's place, and the temporary folder's name may
    // hold one.
    QString outName = out;
    outName.replace(u'%', QStringLiteral("%%"));
    process.start(
        gs, {QStringLiteral("-q"), QStringLiteral("-dPDFX=true"), QStringLiteral("-dBATCH"),
             QStringLiteral("-dNOPAUSE"), QStringLiteral("-dSAFER"),
             QStringLiteral("--permit-file-read=") + QFileInfo(profile).absolutePath() + u'/',
             QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sColorConversionStrategy=CMYK"),
             QStringLiteral("-sProcessColorModel=DeviceCMYK"),
             QStringLiteral("-dPDFSETTINGS=/prepress"), QStringLiteral("-sOutputFile=") + outName,
             definitions.fileName(), in.fileName()});
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return fail(Tr("Ghostscript non ha finito la conversione"));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said =
            QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput())
                .simplified();
        return fail(Tr("Ghostscript non ha convertito il file (%1)")
                        .arg(said.isEmpty() ? Tr("codice %1").arg(process.exitCode()) : said));
    }
    QFile converted(out);
    if (!converted.open(QIODevice::ReadOnly))
        return fail(Tr("Ghostscript non ha scritto il file"));
    const QByteArray bytes = converted.readAll();
    if (bytes.isEmpty() || converted.error() != QFileDevice::NoError)
        return fail(Tr("Ghostscript non ha scritto il file"));
    return bytes;
}

} // namespace

QStringList PrintShopShortfalls(const PreparedPage& label, const Design& design) {
    QStringList shortfalls;
    for (const std::shared_ptr<const View>& view : label.views) {
        const auto* picture = dynamic_cast<const PictureView*>(view.get());
        if (!picture || picture->picture().isNull())
            continue;
        const QString name = picture->name();
        const DesignBox* box = design.box(name);
        QString what;
        QSize pixels;
        QSizeF inches;
        if (name == u"imgLogo") {
            what = Tr("il logo");
            pixels = picture->picture().size();
            inches = picture->pictureRect().size() / ReportUnits::PerInch;
        } else if (name == u"Sfondo") {
            // The artwork covers the label and its bleed, cut to it.
            what = Tr("lo sfondo");
            pixels = design.files ? design.files->backgroundPixels : QSize();
            inches = picture->geometry().size() / ReportUnits::PerInch;
        } else if (box && (box->kind == BoxKind::Picture || box->kind == BoxKind::Ornament) &&
                   box->picture != u"standard") {
            what = Tr("l'immagine \"%1\"").arg(box->picture);
            pixels = design.files ? design.files->picturePixels.value(box->picture) : QSize();
            inches = picture->pictureRect().size() / ReportUnits::PerInch;
        }
        if (what.isEmpty() || !pixels.isValid() || inches.isEmpty())
            continue;
        const int dpi = int(std::lround(
            std::min(pixels.width() / inches.width(), pixels.height() / inches.height())));
        if (dpi < PrintShopDpi)
            shortfalls.append(Tr("%1 stampa a %2 dpi: la tipografia ne chiede %3")
                                  .arg(what)
                                  .arg(dpi)
                                  .arg(PrintShopDpi));
    }
    return shortfalls;
}

double PrintShopBleed(const Design& design) {
    return design.bleedMm > 0 ? design.bleedMm : UsualBleedMm;
}

QString GhostscriptProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

bool WritePrintShopPdf(const QString& path, const std::vector<PrintShopLabel>& labels,
                       const QString& title, QString* error, PrintShopColours colours) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (labels.empty())
        return fail(Tr("nessuna etichetta da scrivere"));

    // Qt's writer draws the pages; it knows only the MediaBox.
    QByteArray drawn;
    {
        QBuffer buffer(&drawn);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Brindora"));
        writer.setResolution(1200);
        writer.setPageLayout(PageOf(labels.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(Tr("il PDF non si compone"));
        const double dotsPerMm = writer.resolution() / 25.4;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const PrintShopLabel& label = labels[i];
            if (i > 0) {
                writer.setPageLayout(PageOf(label));
                writer.newPage();
            }
            const double around = label.bleedMm + CropMarkRoomMm;
            // The label's template lays it at its own margin from the device's corner; the room
            // for the marks and the bleed lie before it here.
            const QPointF margin = label.label->layout.paintRect(QPageLayout::Millimeter).topLeft();
            painter.save();
            painter.translate((QPointF(around, around) - margin) * dotsPerMm);
            PaintPreparedPage(&painter, *label.label);
            painter.restore();
            DrawCropMarks(painter, QRectF(QPointF(around, around), LabelMm(label)), label.bleedMm,
                          dotsPerMm);
        }
        if (!painter.end())
            return fail(Tr("il PDF non si compone"));
    }

    // The TrimBox and BleedBox of each page, set by a PDF library on what Qt wrote.
    std::vector<PdfPageBoxes> boxes;
    for (const PrintShopLabel& label : labels) {
        const QSizeF trim = LabelMm(label) * PointsPerMm;
        const double around = (label.bleedMm + CropMarkRoomMm) * PointsPerMm;
        boxes.push_back({trim.width() + 2 * around, trim.height() + 2 * around, around, around,
                         trim.width(), trim.height(), label.bleedMm * PointsPerMm});
    }
    QString why;
    std::optional<QByteArray> boxed = WithPageBoxes(drawn, boxes, &why);
    if (!boxed)
        return fail(why);
    QByteArray bytes = *boxed;
    if (colours == PrintShopColours::Cmyk) {
        const std::optional<QByteArray> cmyk = ConvertToCmyk(bytes, title, &why);
        if (!cmyk)
            return fail(why);
        bytes = *cmyk;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Left uncommitted, the new file goes and the old one stays whole.
    if (!WriteWhole(file, bytes) || !CommitWhole(file))
        return fail(file.errorString());
    return true;
}
