#include "CheckRules.h"
#include "design/Design.h"
#include "report/PictureView.h"
#include "report/RectangleView.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <cmath>

// Where the texts of the front stand: on the label, clear of the edge where the cut may take
// them, and readable against what lies under them.

namespace Check {
namespace {

// The cut of a label is not exact: text this close to the edge may be cut off.
constexpr double EdgeMarginMm = 2.0;
// The contrast a text needs against what lies under it: the WCAG ratio for large text, the
// least the rules' "easily legible" can mean for a label.
constexpr double MinContrast = 3.0;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Relative luminance (WCAG 2).
double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The average colour of the part `area` (report units) of `view`'s picture.
QColor AverageUnder(const PictureView& view, const QRectF& area) {
    const QImage& picture = view.picture();
    const QRectF placed = view.pictureRect();
    if (picture.isNull() || placed.isEmpty())
        return {};
    const QRectF inPicture = area.intersected(placed).translated(-placed.topLeft());
    const double sx = picture.width() / placed.width();
    const double sy = picture.height() / placed.height();
    const QRect pixels = QRect(QPoint(int(inPicture.left() * sx), int(inPicture.top() * sy)),
                               QPoint(int(inPicture.right() * sx), int(inPicture.bottom() * sy)))
                             .intersected(picture.rect());
    if (pixels.isEmpty())
        return {};
    double r = 0, g = 0, b = 0;
    qint64 count = 0;
    // Every other pixel is plenty for an average, and keeps a large artwork quick.
    for (int y = pixels.top(); y <= pixels.bottom(); y += 2) {
        for (int x = pixels.left(); x <= pixels.right(); x += 2) {
            const QRgb pixel = picture.pixel(x, y);
            // Transparent parts show the paper.
            const double alpha = qAlpha(pixel) / 255.0;
            r += qRed(pixel) * alpha + 255 * (1 - alpha);
            g += qGreen(pixel) * alpha + 255 * (1 - alpha);
            b += qBlue(pixel) * alpha + 255 * (1 - alpha);
            ++count;
        }
    }
    return QColor(int(r / count + 0.5), int(g / count + 0.5), int(b / count + 0.5));
}

// Whether `view` stands where the standard design of the label's size puts its box. The
// standard's boxes run to 1 mm from the edge, and labels have printed so for years: the edge
// rule is for the boxes a design places.
bool InStandardPlace(const View& view, QSizeF extent) {
    for (const Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const Design& standard = StandardDesign(orientation);
        const DesignBox* box = standard.box(view.name());
        if (!box ||
            std::abs(ReportUnits::ToMm(extent.width()) - LabelSizeMm(orientation).width()) > 0.1)
            continue;
        const QRectF place = ReportUnits::FromMm(box->mm);
        const qreal hair = ReportUnits::FromMm(0.01);
        return std::abs(place.left() - view.geometry().left()) < hair &&
               std::abs(place.top() - view.geometry().top()) < hair &&
               std::abs(place.width() - view.geometry().width()) < hair &&
               std::abs(place.height() - view.geometry().height()) < hair;
    }
    return false;
}

} // namespace

void CheckPlacement(const Report& label, std::vector<Finding>& findings) {
    if (label.pages().empty())
        return;
    const Page& page = *label.pages().front();
    const QSizeF extent = page.extent();
    if (extent.isEmpty())
        return;
    const QRectF edge(QPointF(), extent);
    const qreal margin = ReportUnits::FromMm(EdgeMarginMm);
    const QRectF safe = edge.adjusted(margin, margin, -margin, -margin);
    // Views are drawn in order: what lies under a text is what came before it.
    const auto& views = page.views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto* text = dynamic_cast<const TextView*>(views[i].get());
        if (!text)
            continue;
        const QRectF ink = text->printedInk();
        if (ink.isEmpty())
            continue;
        const QString noun = text->name().startsWith(u"Testo")
                                 ? Translated("Il testo fisso del modello")
                                 : Noun(text->name());
        const QString quoted = Beginning(text->expandedText());
        const qreal hair = ReportUnits::FromMm(0.01);
        if (InStandardPlace(*text, extent)) {
            // Left as it always printed.
        } else if (!edge.adjusted(-hair, -hair, hair, hair).contains(ink))
            findings.push_back(
                {text->name(),
                 Translated("%1 \"%2\" esce dall'etichetta: in stampa una parte resta fuori. "
                            "Sposta il suo riquadro nel modello.")
                     .arg(noun, quoted)});
        else if (!safe.adjusted(-hair, -hair, hair, hair).contains(ink))
            findings.push_back(
                {text->name(),
                 Translated("%1 \"%2\" è a meno di %3 mm dal bordo dell'etichetta, dove il "
                            "taglio può portarlo via. Spostalo più all'interno nel modello.")
                     .arg(noun, quoted, Figure(EdgeMarginMm))});

        // What shows under the middle of the text: the paper, the artwork, a band.
        QColor under = Qt::white;
        const QPointF middle = ink.center();
        for (std::size_t j = 0; j < i; ++j) {
            const View& below = *views[j];
            if (const auto* band = dynamic_cast<const RectangleView*>(&below)) {
                if (band->fill().isValid() && band->geometry().contains(middle))
                    under = band->fill();
            } else if (const auto* picture = dynamic_cast<const PictureView*>(&below)) {
                // The artwork and the design's pictures; an opaque picture (the logo, the
                // ornament) is white where the text may stand.
                if (!picture->isOpaque() && picture->geometry().contains(middle)) {
                    const QColor average = AverageUnder(*picture, ink);
                    if (average.isValid())
                        under = average;
                } else if (picture->isOpaque() && picture->geometry().contains(middle)) {
                    under = Qt::white;
                }
            }
        }
        const double contrast = Contrast(text->textColour(), under);
        if (contrast < MinContrast)
            findings.push_back(
                {text->name(),
                 Translated("%1 \"%2\" si legge a fatica: il contrasto con quello che ha sotto è "
                            "%3:1, ne serve almeno %4:1. Cambia il colore del testo o dello "
                            "sfondo nel modello.")
                     .arg(noun, quoted, Italian().toString(contrast, 'f', 1),
                          Figure(MinContrast))});
    }
}

} // namespace Check
