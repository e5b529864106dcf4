/*
 * Builds the bottle label report from a fixed table of views and fills its logo and texts.
 * LabelTemplate adds each row of Views to one A4 page through AddView, taking the rectangle for
 * the chosen orientation, so both layouts share names and drawing order. FillLabel sets the logo,
 * and FillLabelTexts asks a callback for each text view's content, keyed by the preview name that
 * LabelTexts pairs with it. The card overload answers from the card's fields. LabelLineCaption and
 * LabelLineExample look a view up in LabelLines, and LogoPrintPixels gives the logo size for
 * print.
 */
#include "LabelTemplate.h"

#include "archive/Scheda.h"
#include "report/PictureView.h"
#include "report/RectangleView.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

namespace {

const QColor RoyalBlue(0x41, 0x69, 0xE1);
const QColor Brown(0xA5, 0x2A, 0x2A);

// Each role shares one of the constants below, such as BandText for both blue bands' texts.
struct LabelFont {
    const char* family;
    bool bold;
    bool italic;
    qreal pixels; // at 96 dpi
    QColor colour;
};

const LabelFont BandText{"Arial", true, false, 12, Qt::white};
const LabelFont NameFont{"Times New Roman", true, false, 32, Brown};
const LabelFont Subtitle{"Times New Roman", true, true, 24, Brown};
const LabelFont Line{"Times New Roman", false, false, 16, Qt::black};
const LabelFont BigLine{"Times New Roman", false, false, 32, Qt::black};
// Called the red line, printed in black.
const LabelFont RedLine{"Times New Roman", false, false, 40.0 / 3, Qt::black};

// Tells AddView what to build: a plain rectangle, a blue filled rectangle, a text, an empty
// picture for the logo, or a picture from LabelOrnament.
enum class Kind { Outline, BlueBand, Text, Logo, Ornament };

// One view of the label. Both orientations have the same views in the same drawing order;
// only the geometry differs (report units: left, top, width, height).
struct LabelView {
    Kind kind;
    const char* name;
    QRectF vertical;
    QRectF horizontal;
    const LabelFont* font = nullptr;
    Qt::Alignment alignment = Qt::AlignHCenter;
    // This is the view's text until FillLabelTexts replaces it.
    const char* placeholder = "";
};

// clang-format off
const LabelView Views[] = {
    {Kind::Outline, "Shape51",
     {0, 0, 359.05535, 453.5436},
     {0, 0, 415.7483, 321.26005}},
    {Kind::BlueBand, "shpTitolo",
     {3.77953, 3.77953, 351.49629, 18.89765},
     {3.77953, 3.77953, 408.18924, 18.89765}},
    {Kind::Text, "txtCima",
     {7.55906, 5.66929134, 343.93723, 15.11811024},
     {7.55906, 5.66929134, 400.63018, 15.11811024},
     &BandText, Qt::AlignHCenter, "INTESTAZIONE ETICHETTA"},
    {Kind::BlueBand, "Shape1",
     {3.77953, 430.86642, 351.49629, 18.89765},
     {3.77953, 298.58287, 408.18924, 18.89765}},
    {Kind::Logo, "imgLogo",
     {3.77952756, 37.79529024, 351.49629, 147.40167},
     {3.77952756, 30.23623024, 408.18924, 64.25201}},
    {Kind::Text, "txtCalce",
     {7.55906, 432.75590551, 343.93723, 15.11811024},
     {7.55906, 300.47235551, 400.63018, 15.11811024},
     &BandText, Qt::AlignHCenter, "TESTO IN CALCE"},
    {Kind::Text, "txtRosso",
     {3.77953, 234.33086, 351.49629, 15.11811024},
     {3.77953, 136.06308, 408.18924, 15.11811024},
     &RedLine, Qt::AlignHCenter, "TESTO ROSSO IN CALCE"},
    {Kind::Ornament, "Picture1",
     {3.77953, 253.22851, 351.49629, 170.07885},
     {101.2913385826772, 226.7718, 215.43321, 34.01577}},
    {Kind::Text, "txtNome",
     {3.77953, 195.7795275590551, 351.49629, 34.01576024},
     {3.77953, 97.51174756, 408.18924, 34.01576024},
     &NameFont, Qt::AlignHCenter, "NOME PRODOTTO"},
    {Kind::Text, "txtSottotitolo",
     {41.57483, 283.46475, 275.90569, 26.45670024},
     {3.77953, 154.96073, 408.18924, 26.45670024},
     &Subtitle, Qt::AlignHCenter, "SOTTOTITOLO"},
    {Kind::Text, "txtRigo01",
     {52.91342, 317.48052, 253.22851, 16.62992126},
     {3.77953, 184.44094488, 408.18924, 16.62992126},
     &Line, Qt::AlignHCenter, "RIGO 1 SOTTO IL SOTTOTITOLO"},
    {Kind::Text, "txtRigo02",
     {52.91342, 339.40158457, 253.22851, 16.62992126},
     {3.77953, 203.33850457, 408.18897638, 16.62992126},
     &Line, Qt::AlignHCenter, "RIGO 2 SOTTO IL SOTTOTITOLO"},
    {Kind::Text, "txtRigo03",
     {41.57483, 362.83488, 136.06308, 37.79529024},
     {7.55906, 260.78757, 192.75603, 34.01574803},
     &BigLine, Qt::AlignLeft, "RIGO 3 SOTTO IL SOTTOTITOLO"},
    {Kind::Text, "txtRigo04",
     {181.41744, 362.83488, 136.06308, 37.79529024},
     {215.43321, 260.78757, 192.75603, 34.01574803},
     &BigLine, Qt::AlignRight, "RIGO 4 SOTTO IL SOTTOTITOLO"},
};
// clang-format on

void AddView(Page& page, const LabelView& row, Orientation orientation) {
    // The orientation only picks the rectangle, so a view keeps its name in either layout.
    const QString name = QString::fromLatin1(row.name);
    const QRectF geometry = orientation == Orientation::Verticale ? row.vertical : row.horizontal;
    switch (row.kind) {
    case Kind::Outline:
        page.addView(std::make_unique<RectangleView>(name, geometry));
        break;
    case Kind::BlueBand: {
        // The band is filled and outlined in the same blue, so it shows as one solid strip under
        // the white band text added after it.
        auto* band = page.addView(std::make_unique<RectangleView>(name, geometry));
        band->setFill(RoyalBlue);
        band->setOutline(RoyalBlue);
        break;
    }
    case Kind::Text: {
        auto* text = page.addView(std::make_unique<TextView>(name, geometry));
        // row.font is used unchecked, so every Text row of Views must give a font.
        QFont font(QString::fromLatin1(row.font->family));
        font.setBold(row.font->bold);
        font.setItalic(row.font->italic);
        text->setFont(font);
        text->setFontHeight(row.font->pixels);
        text->setTextColour(row.font->colour);
        text->setHorizontalAlignment(row.alignment);
        text->setText(QString::fromLatin1(row.placeholder));
        break;
    }
    case Kind::Logo:
        page.addView(std::make_unique<PictureView>(name, geometry));
        break;
    case Kind::Ornament:
        page.addView(std::make_unique<PictureView>(name, geometry))
            ->setPicture(LabelOrnament(orientation));
        break;
    }
}

} // namespace

std::unique_ptr<Report> LabelTemplate(Orientation orientation) {
    auto report = std::make_unique<Report>(QStringLiteral("Etichetta Bottiglia"));
    report->setAuthor(QStringLiteral("Calventi"));
    // One label per A4 portrait sheet, whichever the label's own orientation.
    Page* page = report->addPage(std::make_unique<Page>(QStringLiteral("Page1")));
    page->setPaperSize(QPageSize(QPageSize::A4));
    page->setOrientation(QPageLayout::Portrait);
    page->setMargins(QMarginsF(10, 10, 10, 10));
    // The outline comes first, so every later view is drawn over it.
    for (const LabelView& row : Views)
        AddView(*page, row, orientation);
    return report;
}

QImage LabelOrnament(Orientation orientation) {
    const bool vertical = orientation == Orientation::Verticale;
    // The size is handed to the reader, so the SVG is rendered at that size and not scaled
    // afterwards.
    const QSize size = vertical ? QSize(506, 284) : QSize(265, 29);
    // The core has no QtSvg: the image-format plugin renders the SVG at the size asked for.
    QImageReader reader(vertical ? QStringLiteral(":/assets/printing/ornamento_verticale.svg")
                                 : QStringLiteral(":/assets/printing/ornamento_orizzontale.svg"));
    reader.setScaledSize(size);
    const QImage drawn = reader.read();
    // An unreadable file gives a null image, which AddView sets as the ornament as it is.
    if (drawn.isNull())
        return {};
    // The drawing is laid on opaque white, so transparent parts of the SVG print white. The
    // temporary QPainter ends at its statement's end, so painting is done before the return.
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, drawn);
    return opaque;
}

// Pairs each of the nine text views with the preview name that the FillLabelTexts callback
// receives.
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
            // Scaled by 300/96: the vertical logo's 351.49629 by 147.40167 becomes 1098.43 by
            // 460.63, which toSize rounds to 1098 by 461.
            sizes[std::size_t(each)] = (units * 300.0 / 96.0).toSize();
        }
        return sizes;
    }();
    // Indexing by the enum's value requires Verticale and Orizzontale to convert to 0 and 1, as
    // the filling loop above also does.
    return pixels[std::size_t(orientation)];
}

void FillLabel(Report& report, const QImage& logo,
               const std::function<QString(const QString& preview)>& previewText) {
    // Every page is set to portrait, whatever the label's orientation; a report without imgLogo
    // gets only its texts.
    for (const auto& page : report.pages())
        page->setOrientation(QPageLayout::Portrait);
    if (auto* view = report.FindObject<PictureView>(QStringLiteral("imgLogo")))
        view->setPicture(logo.copy());
    FillLabelTexts(report, previewText);
}

void FillLabelTexts(Report& report,
                    const std::function<QString(const QString& preview)>& previewText) {
    // A view missing from the report is skipped; each found view gets the callback's answer for
    // its preview name, passed through TrimText.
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

// Linear search; an unknown view gives null, and its caption and example are then empty.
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
    // The "Label" context must match the one in the QT_TRANSLATE_NOOP marks above, or no
    // translation is found and the Italian source text is shown.
    return line ? QCoreApplication::translate("Label", line->caption) : QString();
}

QString LabelLineExample(const QString& view) {
    const LabelLine* line = LineOf(view);
    return line ? QCoreApplication::translate("Label", line->example) : QString();
}

void FillLabel(Report& report, const QImage& logo, const TScheda& card) {
    FillLabel(report, logo, [&card](const QString& preview) {
        // What follows the "tit" prefix is looked up among SchedaFields by name; a name not found
        // gives an empty text.
        const QString field = preview.mid(3); // "titNome" shows "Nome"
        for (std::size_t i = 0; i < SchedaFields.size(); ++i) {
            if (field == QLatin1String(SchedaFields[i].Name))
                return LoadText(card, i);
        }
        return QString();
    });
}
