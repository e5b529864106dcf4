#include "BackLabelTemplate.h"

#include "backlabel/Ean.h"
#include "backlabel/Nutrition.h"
#include "backlabel/Packaging.h"
#include "report/BarcodeView.h"
#include "report/ParagraphView.h"
#include "report/RectangleView.h"
#include "report/ReportUnits.h"
#include "report/TableView.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace {

using ReportUnits::FromMm;

// The smallest characters the wine rules allow for the mandatory particulars (x-height,
// Reg. (EU) 2019/33 art. 40): every text of the back label keeps to it, whatever it says.
constexpr double MinXHeightMm = 1.2;

enum class Kind { Outline, Paragraph, Table, Line, Code };

// One box of the back label, in mm from the label's corner, in each orientation; the font
// height is the largest, in pixels at 96 dpi (Arial).
struct BackView {
    Kind kind;
    const char* name;
    QRectF vertical;
    QRectF horizontal;
    qreal pixels = 0;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment vertically = Qt::AlignTop;
};

// Kept free of text for the EAN-13: at 80 % of its nominal size, quiet zones and digits
// included, it takes 29.8 x 20.4 mm.
const QRectF CodeBoxVertical(60, 97, 32, 21);
const QRectF CodeBoxHorizontal(76, 41, 31, 22);

// Vertical, 95 x 120 mm: the winery's words on top, the ingredients and the energy, the
// nutrition table (or the QR code of the electronic label with its caption), the disposal
// codes, and along the bottom the bottler, lot and volume beside the EAN-13. Horizontal,
// 110 x 85 mm: words, ingredients, energy and bottler on the left, the nutrition table (or the
// QR code) on the right over the EAN-13, the disposal codes along the bottom.
// clang-format off
const BackView Views[] = {
    {Kind::Outline, "Shape51", {0, 0, 95, 120}, {0, 0, 110, 85}},
    {Kind::Paragraph, "txtRetroTesto", {3, 3, 89, 14}, {3, 3, 52, 11},
     12, false, true, Qt::AlignHCenter, Qt::AlignVCenter},
    {Kind::Paragraph, "txtIngredienti", {3, 17.5, 89, 14}, {3, 14.5, 52, 17}, 11},
    {Kind::Paragraph, "txtAllergeni", {3, 31.5, 89, 4.5}, {3, 31.5, 52, 4.5}, 11, true},
    {Kind::Paragraph, "txtEnergia", {3, 36, 89, 5.5}, {3, 36, 52, 5.5},
     14, true, false, Qt::AlignHCenter, Qt::AlignVCenter},
    // The QR code stands where the table would, its caption beside it (moved there by Flow).
    {Kind::Code, "codQR", {3, 42, 89, 29}, {57, 3, 50, 29.5}},
    {Kind::Paragraph, "txtQR", {3, 42, 89, 29}, {57, 3, 50, 29.5}, 12, true,
     false, Qt::AlignLeft, Qt::AlignVCenter},
    {Kind::Table, "tblNutrizione", {3, 42, 89, 29}, {57, 3, 50, 29.5}, 11},
    {Kind::Paragraph, "txtTrascurabili", {3, 71.5, 89, 7.5}, {57, 33, 50, 7.5}, 10},
    {Kind::Table, "tblImballaggio", {3, 79.5, 89, 17}, {3, 57, 72, 18}, 10},
    {Kind::Paragraph, "txtComune", {3, 97, 56, 4.5}, {3, 75.5, 72, 4.5}, 10},
    {Kind::Paragraph, "txtImbottigliatore", {3, 101.5, 56, 8}, {3, 41.5, 52, 7.5}, 10},
    {Kind::Paragraph, "txtLotto", {3, 110.5, 26, 7}, {3, 49.5, 22, 6}, 11, true,
     false, Qt::AlignLeft, Qt::AlignVCenter},
    // The volume's figures print 4.5 mm tall: enough for any bottle up to a litre.
    {Kind::Line, "txtVolume", {29, 109.5, 30, 8.5}, {25, 48.5, 30, 7.5}, 24, true,
     false, Qt::AlignRight},
    {Kind::Code, "codEAN", CodeBoxVertical, CodeBoxHorizontal},
};
// clang-format on

// The boxes that follow one another down the label, each taking the height its text needs (as
// much as its place above allows at most), so the space a short text leaves goes to the bottom.
const QStringList FlowVertical[] = {
    {QStringLiteral("txtRetroTesto"), QStringLiteral("txtIngredienti"),
     QStringLiteral("txtAllergeni"), QStringLiteral("txtEnergia"), QStringLiteral("codQR"),
     QStringLiteral("tblNutrizione"), QStringLiteral("txtTrascurabili"),
     QStringLiteral("tblImballaggio"), QStringLiteral("txtComune")},
};
const QStringList FlowHorizontal[] = {
    {QStringLiteral("txtRetroTesto"), QStringLiteral("txtIngredienti"),
     QStringLiteral("txtAllergeni"), QStringLiteral("txtEnergia"),
     QStringLiteral("txtImbottigliatore")},
    {QStringLiteral("codQR"), QStringLiteral("tblNutrizione"), QStringLiteral("txtTrascurabili")},
    {QStringLiteral("tblImballaggio"), QStringLiteral("txtComune")},
};
// Between two boxes of a flow.
constexpr double FlowGapMm = 1.2;

// The QR code's side without its quiet zone: the rules for e-labels ask for 15 mm at least;
// the extra millimetre keeps it so on a printer that shrinks a little.
constexpr double QrSideMm = 16;
// GS1's nominal module of an EAN-13, and the smallest magnification it allows.
constexpr double EanModuleMm = 0.33;
constexpr double EanSmallestMagnification = 0.8;

const QRectF& Place(const BackView& view, Orientation orientation) {
    return orientation == Orientation::Verticale ? view.vertical : view.horizontal;
}

QFont Arial(bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("BackLabel", text);
}

// A pictogram of the disposal table: black on white, sharp at the cell's size on any printer.
// Drawn once: the label check fills the back label again each time the user pauses.
QImage Pictogram(Component component) {
    static std::array<QImage, ComponentCount> drawn;
    QImage& picture = drawn[std::size_t(component)];
    if (picture.isNull()) {
        QImageReader reader(ComponentPictogram(component));
        reader.setScaledSize(QSize(192, 192));
        const QImage read = reader.read();
        if (read.isNull())
            return {};
        picture = QImage(read.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, read);
    }
    return picture;
}

// "Ingredienti: uve, conservanti e antiossidanti: solfiti": the caption and the allergens in
// bold.
QList<TextRun> IngredientTextRuns(const IngredientList& ingredients) {
    if (ingredients.isEmpty())
        return {};
    QList<TextRun> runs{{Tr("Ingredienti:") + u' ', true}};
    for (const IngredientRun& run : IngredientRuns(ingredients))
        runs.append({run.text, run.allergen});
    return runs;
}

QList<TableView::Row> NutritionRows(const BackLabel& backLabel) {
    if (!HasNutritionTable(backLabel))
        return {};
    QList<TableView::Row> rows{
        TableView::Row{{Tr("Dichiarazione nutrizionale"), true}, {Tr("per 100 ml"), true}}};
    const Amount kJ = AmountOnLabel(backLabel, Nutrient::EnergyKJ);
    const Amount kcal = AmountOnLabel(backLabel, Nutrient::EnergyKcal);
    if (kJ || kcal) {
        QStringList energy;
        if (kJ)
            energy << NutrientFigure(Nutrient::EnergyKJ, *kJ);
        if (kcal)
            energy << NutrientFigure(Nutrient::EnergyKcal, *kcal);
        rows.append(TableView::Row{{NutrientName(Nutrient::EnergyKJ)},
                                   {energy.join(QStringLiteral(" / "))}});
    }
    for (std::size_t i = std::size_t(Nutrient::Fat); i < NutrientCount; ++i) {
        const auto nutrient = Nutrient(i);
        const Amount amount = AmountOnLabel(backLabel, nutrient);
        if (!amount)
            continue; // negligible (the sentence under the table says so) or not given
        // The "di cui" rows stand under their item, set in.
        const bool part = nutrient == Nutrient::Saturates || nutrient == Nutrient::Sugars;
        rows.append(
            TableView::Row{{(part ? QStringLiteral("   ") : QString()) + NutrientName(nutrient)},
                           {NutrientFigure(nutrient, *amount)}});
    }
    return rows;
}

QList<TableView::Row> PackagingRows(const BackLabel& backLabel) {
    QList<TableView::Row> rows;
    for (std::size_t i = 0; i < ComponentCount; ++i) {
        const auto component = Component(i);
        const QString& code = backLabel[component];
        if (code.isEmpty())
            continue;
        const PackagingMaterial* material = MaterialOf(code);
        TableView::Cell picture;
        picture.picture = Pictogram(component);
        rows.append(TableView::Row{picture,
                                   {ComponentName(component), true},
                                   {material ? Tr(material->name) : QString()},
                                   {material ? QString::fromLatin1(material->code) : code, true},
                                   {material ? Tr(material->collection) : QString()}});
    }
    return rows;
}

// The orientation a back-label template was made for, told by its outline; none without one.
std::optional<Orientation> OrientationOf(const Report& report) {
    const auto* outline = report.FindObject<View>(QStringLiteral("Shape51"));
    if (!outline)
        return std::nullopt;
    return outline->geometry().width() < FromMm(100) ? Orientation::Verticale
                                                     : Orientation::Orizzontale;
}

// Stacks the boxes of each flow from the top of its first, each as high as its text needs (an
// empty one takes no room), never higher than its place in the template.
void Flow(Report& report) {
    const std::optional<Orientation> of = OrientationOf(report);
    if (!of)
        return;
    const Orientation orientation = *of;
    const std::span<const QStringList> flows = orientation == Orientation::Verticale
                                                   ? std::span<const QStringList>(FlowVertical)
                                                   : std::span<const QStringList>(FlowHorizontal);
    for (const QStringList& flow : flows) {
        qreal top = -1;
        for (const QString& name : flow) {
            const auto row =
                std::find_if(std::begin(Views), std::end(Views),
                             [&](const BackView& v) { return name == QLatin1String(v.name); });
            auto* view = report.FindObject<View>(name);
            if (row == std::end(Views) || !view)
                continue;
            // Up as far as the boxes above leave room, never below its own place: a flow never
            // reaches past the template's boxes.
            QRectF place = FromMm(Place(*row, orientation));
            if (top < 0)
                top = place.top();
            place.moveTop(std::min(top, place.top()));
            top = place.top();
            view->setGeometry(place); // its whole place first: the text is laid out in it
            qreal used = 0;
            if (const auto* code = dynamic_cast<const BarcodeView*>(view)) {
                // The QR code in the corner of its place, its caption beside it as high as it.
                const QSizeF symbol = code->isEmpty() ? QSizeF() : code->symbolSize();
                view->setGeometry(QRectF(place.topLeft(), symbol));
                if (auto* caption = report.FindObject<View>(QStringLiteral("txtQR")))
                    caption->setGeometry(QRectF(place.left() + symbol.width(), place.top(),
                                                place.width() - symbol.width(), symbol.height()));
                used = symbol.height();
            } else if (const auto* paragraph = dynamic_cast<const ParagraphView*>(view))
                used = paragraph->usedHeight();
            else if (const auto* table = dynamic_cast<const TableView*>(view))
                used = table->usedHeight();
            if (used <= 0)
                continue;
            view->setHeight(used);
            top += used + FromMm(FlowGapMm);
        }
    }
}

} // namespace

const QStringList BackLabelViews = {
    QStringLiteral("txtRetroTesto"),
    QStringLiteral("txtIngredienti"),
    QStringLiteral("txtAllergeni"),
    QStringLiteral("txtEnergia"),
    QStringLiteral("codQR"),
    QStringLiteral("txtQR"),
    QStringLiteral("tblNutrizione"),
    QStringLiteral("txtTrascurabili"),
    QStringLiteral("tblImballaggio"),
    QStringLiteral("txtComune"),
    QStringLiteral("txtImbottigliatore"),
    QStringLiteral("txtLotto"),
    QStringLiteral("txtVolume"),
    QStringLiteral("codEAN"),
};

std::unique_ptr<Report> BackLabelTemplate(Orientation orientation) {
    auto report = std::make_unique<Report>(QStringLiteral("Retro Etichetta"));
    report->setAuthor(QStringLiteral("Calventi"));
    Page* page = report->addPage(std::make_unique<Page>(QStringLiteral("Page1")));
    page->setPaperSize(QPageSize(QPageSize::A4));
    page->setOrientation(QPageLayout::Portrait);
    page->setMargins(QMarginsF(10, 10, 10, 10));
    const qreal minimum = FromMm(MinXHeightMm);
    for (const BackView& row : Views) {
        const QString name = QString::fromLatin1(row.name);
        const QRectF geometry = FromMm(Place(row, orientation));
        switch (row.kind) {
        case Kind::Outline:
            page->addView(std::make_unique<RectangleView>(name, geometry));
            break;
        case Kind::Paragraph: {
            auto* text = page->addView(std::make_unique<ParagraphView>(name, geometry));
            text->setFont(Arial(false, row.italic));
            text->setFontHeight(row.pixels);
            text->setMinimumXHeight(minimum);
            text->setHorizontalAlignment(row.alignment);
            text->setVerticalAlignment(row.vertically);
            break;
        }
        case Kind::Table: {
            auto* table = page->addView(std::make_unique<TableView>(name, geometry));
            table->setFont(Arial(false, false));
            table->setFontHeight(row.pixels);
            table->setMinimumXHeight(minimum);
            if (name == u"tblNutrizione")
                table->setColumns({{3, Qt::AlignLeft}, {2, Qt::AlignRight}});
            else
                table->setColumns({{0.7, Qt::AlignHCenter},
                                   {1.7, Qt::AlignLeft},
                                   {1.9, Qt::AlignLeft},
                                   {1.5, Qt::AlignLeft},
                                   {3.2, Qt::AlignLeft}});
            break;
        }
        case Kind::Line: {
            auto* text = page->addView(std::make_unique<TextView>(name, geometry));
            text->setFont(Arial(row.bold, row.italic));
            text->setFontHeight(row.pixels);
            text->setHorizontalAlignment(row.alignment);
            break;
        }
        case Kind::Code:
            page->addView(std::make_unique<BarcodeView>(name, geometry));
            break;
        }
    }
    return report;
}

namespace {

// The EAN-13 asked for, in the code box at the largest magnification from 1.0 down to 0.8 that
// holds it whole (quiet zones and digits included; GS1 allows no truncated bars), low and to the
// right; none when there is no valid EAN or it does not fit even at 0.8.
void FillEan(Report& report, const BackLabel& backLabel) {
    auto* ean = report.FindObject<BarcodeView>(QStringLiteral("codEAN"));
    const std::optional<Orientation> orientation = OrientationOf(report);
    if (!ean || !orientation)
        return;
    const QRectF box = FromMm(BackLabelCodeBox(*orientation));
    ean->setGeometry(box);
    const EanCheck check = CheckEan(backLabel.ean);
    if (!backLabel.printEan || !check.error.isEmpty() ||
        !ean->setSymbol(BarcodeView::Symbology::Ean13, check.digits)) {
        ean->clear();
        return;
    }
    ean->setModule(FromMm(EanModuleMm));
    const QSizeF nominal = ean->symbolSize();
    const qreal magnification =
        std::min({1.0, box.width() / nominal.width(), box.height() / nominal.height()});
    if (magnification < EanSmallestMagnification) {
        ean->clear();
        return;
    }
    ean->setModule(FromMm(EanModuleMm) * magnification);
    const QSizeF size = ean->symbolSize();
    ean->setGeometry(QRectF(box.right() - size.width(), box.bottom() - size.height(), size.width(),
                            size.height()));
}

// The QR code of the electronic label; false when there is none to print.
bool FillQr(Report& report, const BackLabel& backLabel, const QString& address) {
    auto* qr = report.FindObject<BarcodeView>(QStringLiteral("codQR"));
    if (!qr)
        return false;
    if (!backLabel.eLabel || address.isEmpty() ||
        !qr->setSymbol(BarcodeView::Symbology::QrCode, address)) {
        qr->clear();
        return false;
    }
    qr->setModule(FromMm(QrSideMm) / qr->modules());
    return true;
}

} // namespace

void FillBackLabel(Report& report, const BackLabel& backLabel, const FromFront& front,
                   const QString& eLabelAddress) {
    const auto paragraph = [&report](const char* name, const QList<TextRun>& runs) {
        if (auto* view = report.FindObject<ParagraphView>(QLatin1String(name)))
            view->setRuns(runs);
    };
    const auto plain = [](const QString& text, bool bold = false) {
        return text.isEmpty() ? QList<TextRun>() : QList<TextRun>{{text, bold}};
    };
    // With the electronic label's QR code printed, the ingredients and the nutrition
    // declaration are on its page; the energy and the allergens stay on the label. Without the
    // code (no address to give it), the label keeps them, so it never lacks both.
    const bool onPage = FillQr(report, backLabel, eLabelAddress);
    FillEan(report, backLabel);
    paragraph("txtQR", plain(onPage ? ELabelCaption() : QString(), true));
    paragraph("txtRetroTesto", plain(backLabel.freeText));
    paragraph("txtIngredienti",
              onPage ? QList<TextRun>() : IngredientTextRuns(backLabel.ingredients));
    // The front's own wording of the allergens, with those of the ingredients it leaves out.
    paragraph("txtAllergeni",
              plain(AllergenStatement(front.allergens, backLabel.ingredients), true));
    paragraph("txtEnergia", plain(EnergyStatement(backLabel), true));
    paragraph("txtTrascurabili", plain(onPage ? QString() : NegligibleStatement(backLabel)));
    const QList<TableView::Row> packaging = PackagingRows(backLabel);
    paragraph("txtComune", plain(packaging.isEmpty() ? QString() : CheckWithYourMunicipality()));
    paragraph("txtImbottigliatore", plain(front.bottler));
    paragraph("txtLotto", plain(front.lot, true));
    if (auto* table = report.FindObject<TableView>(QStringLiteral("tblNutrizione")))
        table->setRows(onPage ? QList<TableView::Row>() : NutritionRows(backLabel));
    if (auto* table = report.FindObject<TableView>(QStringLiteral("tblImballaggio")))
        table->setRows(packaging);
    if (auto* volume = report.FindObject<TextView>(QStringLiteral("txtVolume")))
        volume->setText(front.volume);
    for (const auto& page : report.pages())
        page->setOrientation(QPageLayout::Portrait);
    Flow(report);
}

QString BackLabelLineCaption(const QString& view) {
    static const QList<QPair<QString, const char*>> captions = {
        {QStringLiteral("txtRetroTesto"), QT_TRANSLATE_NOOP("BackLabel", "Testo della retro")},
        {QStringLiteral("txtIngredienti"), QT_TRANSLATE_NOOP("BackLabel", "Ingredienti")},
        {QStringLiteral("txtAllergeni"), QT_TRANSLATE_NOOP("BackLabel", "Allergeni")},
        {QStringLiteral("txtEnergia"), QT_TRANSLATE_NOOP("BackLabel", "Valore energetico")},
        {QStringLiteral("codQR"),
         QT_TRANSLATE_NOOP("BackLabel", "QR code dell'etichetta elettronica")},
        {QStringLiteral("txtQR"), QT_TRANSLATE_NOOP("BackLabel", "Didascalia del QR code")},
        {QStringLiteral("tblNutrizione"),
         QT_TRANSLATE_NOOP("BackLabel", "Dichiarazione nutrizionale")},
        {QStringLiteral("txtTrascurabili"),
         QT_TRANSLATE_NOOP("BackLabel", "Quantità trascurabili")},
        {QStringLiteral("tblImballaggio"), QT_TRANSLATE_NOOP("BackLabel", "Imballaggio")},
        {QStringLiteral("txtComune"), QT_TRANSLATE_NOOP("BackLabel", "Avviso sul Comune")},
        {QStringLiteral("txtImbottigliatore"),
         QT_TRANSLATE_NOOP("BackLabel", "Imbottigliatore della retro")},
        {QStringLiteral("txtLotto"), QT_TRANSLATE_NOOP("BackLabel", "Lotto della retro")},
        {QStringLiteral("txtVolume"), QT_TRANSLATE_NOOP("BackLabel", "Volume della retro")},
        {QStringLiteral("codEAN"), QT_TRANSLATE_NOOP("BackLabel", "Codice a barre EAN")},
    };
    for (const auto& [name, caption] : captions) {
        if (name == view)
            return Tr(caption);
    }
    return {};
}

QRectF BackLabelCodeBox(Orientation orientation) {
    return orientation == Orientation::Verticale ? CodeBoxVertical : CodeBoxHorizontal;
}

QString ELabelCaption() {
    return Tr("Ingredienti e valori nutrizionali");
}
