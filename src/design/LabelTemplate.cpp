#include "LabelTemplate.h"

#include "archive/Scheda.h"
#include "report/PictureView.h"
#include "report/RectangleView.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <map>
#include <mutex>

namespace {

// What each text of the card shows until the card fills it: never printed.
struct Placeholder {
    const char* view;
    const char* text;
};
const Placeholder Placeholders[] = {
    {"txtCima", "INTESTAZIONE ETICHETTA"},
    {"txtCalce", "TESTO IN CALCE"},
    {"txtRosso", "TESTO ROSSO IN CALCE"},
    {"txtNome", "NOME PRODOTTO"},
    {"txtSottotitolo", "SOTTOTITOLO"},
    {"txtRigo01", "RIGO 1 SOTTO IL SOTTOTITOLO"},
    {"txtRigo02", "RIGO 2 SOTTO IL SOTTOTITOLO"},
    {"txtRigo03", "RIGO 3 SOTTO IL SOTTOTITOLO"},
    {"txtRigo04", "RIGO 4 SOTTO IL SOTTOTITOLO"},
};

QString PlaceholderOf(const QString& view) {
    for (const Placeholder& each : Placeholders) {
        if (view == QLatin1String(each.view))
            return QString::fromLatin1(each.text);
    }
    return {};
}

// The smallest x-height a text may shrink to, however small the design lets it go.
constexpr double MinShrunkXHeightMm = 1.2;

void AddText(Page& page, const DesignBox& box, const QRectF& geometry) {
    auto* text = page.addView(std::make_unique<TextView>(box.name, geometry));
    QFont font(box.family);
    font.setBold(box.bold);
    font.setItalic(box.italic);
    text->setFont(font);
    // Points to report units (1/96 inch): 4/3.
    text->setFontHeight(box.points * 4.0 / 3.0);
    text->setTextColour(box.colour);
    text->setHorizontalAlignment(box.alignment);
    text->setText(box.isFixed() ? box.text : PlaceholderOf(box.name));
    if (box.fit == TextFit::Shrink)
        text->setShrinkToFit(ReportUnits::FromMm(MinShrunkXHeightMm),
                             box.minimumPoints * 4.0 / 3.0);
}

void AddView(Page& page, const Design& design, const DesignBox& box) {
    const QRectF geometry = ReportUnits::FromMm(box.mm);
    switch (box.kind) {
    case BoxKind::Outline:
    case BoxKind::Band: {
        auto* rectangle = page.addView(std::make_unique<RectangleView>(box.name, geometry));
        rectangle->setFill(box.fill);
        rectangle->setOutline(box.line);
        break;
    }
    case BoxKind::Text:
        AddText(page, box, geometry);
        break;
    case BoxKind::Logo: {
        auto* logo = page.addView(std::make_unique<PictureView>(box.name, geometry));
        // Over a design's artwork the logo shows as it is, with no white box around it.
        logo->setOpaque(!design.files || design.files->background.isNull());
        break;
    }
    case BoxKind::Ornament:
    case BoxKind::Picture: {
        if (box.picture.isEmpty())
            break;
        if (box.picture == u"standard") {
            auto* ornament = page.addView(std::make_unique<PictureView>(box.name, geometry));
            // On white paper as it has always printed; over an artwork, with the artwork
            // showing between its lines.
            if (design.files && !design.files->background.isNull()) {
                ornament->setOpaque(false);
                ornament->setPicture(LabelOrnament(design.orientation, false));
            } else {
                ornament->setPicture(LabelOrnament(design.orientation));
            }
            break;
        }
        // A picture of the design lies over what is below it, as drawn.
        auto* picture = page.addView(std::make_unique<PictureView>(box.name, geometry));
        picture->setOpaque(false);
        if (design.files)
            picture->setPicture(design.files->pictures.value(box.picture));
        break;
    }
    }
}

} // namespace

std::unique_ptr<Report> LabelTemplate(const Design& design, bool bleed) {
    auto report = std::make_unique<Report>(QStringLiteral("Etichetta Bottiglia"));
    report->setAuthor(QStringLiteral("Calventi"));
    // One label per A4 portrait sheet, whichever the label's own orientation.
    Page* page = report->addPage(std::make_unique<Page>(QStringLiteral("Page1")));
    page->setPaperSize(QPageSize(QPageSize::A4));
    page->setOrientation(QPageLayout::Portrait);
    page->setMargins(QMarginsF(10, 10, 10, 10));
    // The standard outline's own measure, so that sheets lay every label out as they always
    // have, whatever a design places past the edge.
    page->setExtent(ReportUnits::FromMm(
        StandardDesign(design.orientation).box(QStringLiteral("Shape51"))->mm.size()));
    if (design.files && !design.files->background.isNull()) {
        // The artwork under everything, past the label's edge by the bleed when asked.
        const double past = bleed ? design.bleedMm : 0;
        auto* artwork = page->addView(std::make_unique<PictureView>(
            QStringLiteral("Sfondo"),
            ReportUnits::FromMm(QRectF(QPointF(-past, -past), LabelSizeMm(design.orientation) +
                                                                  QSizeF(2 * past, 2 * past)))));
        artwork->setOpaque(false);
        artwork->setPicture(bleed ? design.files->background : design.files->labelBackground);
    }
    for (const DesignBox& box : design.drawingOrder()) {
        if (box.visible)
            AddView(*page, design, box);
    }
    return report;
}

std::unique_ptr<Report> LabelTemplate(Orientation orientation) {
    return LabelTemplate(StandardDesign(orientation));
}

namespace {

QImage DrawnOrnament(Orientation orientation, bool onWhite);

} // namespace

QImage LabelOrnament(Orientation orientation, bool onWhite) {
    // Drawn once for each kind: a label is built again at every step of a drag on the design
    // screen, and a batch builds one for each card.
    static std::mutex guard;
    static std::map<std::pair<Orientation, bool>, QImage> drawn;
    const std::lock_guard<std::mutex> lock(guard);
    const auto key = std::pair(orientation, onWhite);
    auto found = drawn.find(key);
    if (found == drawn.end())
        found = drawn.emplace(key, DrawnOrnament(orientation, onWhite)).first;
    return found->second;
}

namespace {

QImage DrawnOrnament(Orientation orientation, bool onWhite) {
    const bool vertical = orientation == Orientation::Verticale;
    const QSize size = vertical ? QSize(506, 284) : QSize(265, 29);
    // The core has no QtSvg: the image-format plugin renders the SVG at the size asked for.
    QImageReader reader(vertical ? QStringLiteral(":/assets/design/ornamento_verticale.svg")
                                 : QStringLiteral(":/assets/design/ornamento_orizzontale.svg"));
    reader.setScaledSize(size);
    const QImage drawn = reader.read();
    if (drawn.isNull())
        return {};
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, drawn);
    if (onWhite)
        return opaque;
    // The ornament is one ink on white: each pixel is that ink over white by some coverage,
    // which its blue channel (the ink's darkest) gives back exactly.
    const QColor ink(0xBC, 0xBA, 0x1F);
    QImage clear(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = std::clamp((255 - qBlue(in[x])) * 255 / (255 - ink.blue()), 0, 255);
            out[x] = qRgba(ink.red(), ink.green(), ink.blue(), alpha);
        }
    }
    return clear;
}

} // namespace

const std::array<LabelText, 9> LabelTexts = {{
    {"txtCima", "titCima"},
    {"txtNome", "titNome"},
    {"txtSottotitolo", "titSottotitolo"},
    {"txtRigo01", "titRigo01"},
    {"txtRigo02", "titRigo02"},
    {"txtRigo03", "titRigo03"},
    {"txtRigo04", "titRigo04"},
    {"txtRosso", "titRosso"},
    {"txtCalce", "titCalce"},
}};

QSize LogoPrintPixels(Orientation orientation) {
    // Each card that comes up asks: the templates are built for it once.
    static const std::array<QSize, 2> pixels = [] {
        std::array<QSize, 2> sizes;
        for (const Orientation each : {Orientation::Verticale, Orientation::Orizzontale}) {
            const QSizeF units = LabelTemplate(each)
                                     ->FindObject<PictureView>(QStringLiteral("imgLogo"))
                                     ->geometry()
                                     .size();
            sizes[std::size_t(each)] = (units * 300.0 / 96.0).toSize();
        }
        return sizes;
    }();
    return pixels[std::size_t(orientation)];
}

void FillLabel(Report& report, const QImage& logo,
               const std::function<QString(const QString& preview)>& previewText) {
    for (const auto& page : report.pages())
        page->setOrientation(QPageLayout::Portrait);
    if (auto* view = report.FindObject<PictureView>(QStringLiteral("imgLogo")))
        view->setPicture(logo.copy());
    FillLabelTexts(report, previewText);
}

void FillLabelTexts(Report& report,
                    const std::function<QString(const QString& preview)>& previewText) {
    for (const LabelText& pair : LabelTexts) {
        if (auto* view = report.FindObject<TextView>(QLatin1String(pair.View)))
            view->setText(TrimText(previewText(QLatin1String(pair.Preview))));
    }
}

namespace {

// The lines of the label as the user knows them, with what a winery usually writes there.
struct LabelLine {
    const char* view;
    const char* caption;
    const char* example;
};
const LabelLine LabelLines[] = {
    {"txtCima", QT_TRANSLATE_NOOP("Label", "Intestazione"),
     QT_TRANSLATE_NOOP("Label", "Cantina Colle dei Gelsi")},
    {"txtNome", QT_TRANSLATE_NOOP("Label", "Nome"), QT_TRANSLATE_NOOP("Label", "Barolo")},
    {"txtRosso", QT_TRANSLATE_NOOP("Label", "Riga rossa"),
     QT_TRANSLATE_NOOP("Label", "Contiene solfiti")},
    {"txtSottotitolo", QT_TRANSLATE_NOOP("Label", "Sottotitolo"),
     QT_TRANSLATE_NOOP("Label", "Denominazione di Origine Controllata e Garantita")},
    {"txtRigo01", QT_TRANSLATE_NOOP("Label", "Prima riga"),
     QT_TRANSLATE_NOOP("Label", "Imbottigliato all'origine da Cantina Rossi - Alba - Italia")},
    {"txtRigo02", QT_TRANSLATE_NOOP("Label", "Seconda riga"),
     QT_TRANSLATE_NOOP("Label", "Prodotto in Italia - Vendemmia 2021")},
    {"txtRigo03", QT_TRANSLATE_NOOP("Label", "Riga grande in basso a sinistra"),
     QT_TRANSLATE_NOOP("Label", "750 ml e")},
    {"txtRigo04", QT_TRANSLATE_NOOP("Label", "Riga grande in basso a destra"),
     QT_TRANSLATE_NOOP("Label", "13% vol")},
    {"txtCalce", QT_TRANSLATE_NOOP("Label", "Piè di etichetta"),
     QT_TRANSLATE_NOOP("Label", "Lotto L24-07")},
};

const LabelLine* LineOf(const QString& view) {
    for (const LabelLine& line : LabelLines) {
        if (view == QLatin1String(line.view))
            return &line;
    }
    return nullptr;
}

} // namespace

QString LabelLineCaption(const QString& view) {
    const LabelLine* line = LineOf(view);
    return line ? QCoreApplication::translate("Label", line->caption) : QString();
}

QString LabelLineExample(const QString& view) {
    const LabelLine* line = LineOf(view);
    return line ? QCoreApplication::translate("Label", line->example) : QString();
}

void FillLabel(Report& report, const QImage& logo, const TScheda& card) {
    FillLabel(report, logo, [&card](const QString& preview) {
        const QString field = preview.mid(3); // "titNome" shows "Nome"
        for (std::size_t i = 0; i < SchedaFields.size(); ++i) {
            if (field == QLatin1String(SchedaFields[i].Name))
                return LoadText(card, i);
        }
        return QString();
    });
}
