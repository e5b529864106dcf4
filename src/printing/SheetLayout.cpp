/*
 * Turns a prepared label page and a sheet format into printable pages. LayOutLabels places each
 * label in the format's cells, sheet after sheet. LabelSheets builds one page per sheet, holding
 * one PlacedPageView per label, and TestSheet draws a page with cell outlines, corner crosses,
 * rulers and instructions for checking the printer. Geometry is worked out in millimetres and
 * turned into report units through FromMm only when views are made. The printer correction moves
 * every label box, and in the test sheet it moves the whole drawing the same way, so the test
 * shows where labels will land.
 */
#include "SheetLayout.h"

#include "platform/ProcessFormats.h"
#include "report/PlacedPageView.h"
#include "report/RectangleView.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>

namespace {

using ReportUnits::FromMm;

// A box smaller than the cell gets equal margins on each side: a 99.1 mm wide label in a 105 mm
// cell sits 2.95 mm from either edge.
QRectF Centred(QSizeF size, const QRectF& cell) {
    QRectF box(QPointF(), size);
    box.moveCenter(cell.center());
    return box;
}

// The test sheet's pieces, in millimetres.
constexpr double Stroke = 0.2;       // crosses, ruler ticks
// Each cross is therefore 5 mm across in both directions.
constexpr double CrossArm = 2.5;     // from the corner to each arm's end
constexpr double RulerBase = 8;      // the rulers' lines lie this far from the edges
constexpr double RulerNumbers = 8.5; // where their numbers start
const QColor CellGrey(0x80, 0x80, 0x80);
const QColor NumberGrey(0xC0, 0xC0, 0xC0);

// Appends views to the page it was given, in the order they are drawn; it holds a reference, so
// the page must outlive it.
class SheetDrawing {
public:
    explicit SheetDrawing(PreparedPage& page)
        : page_(page) {}

    // A filled bar, for a cross arm or a ruler mark.
    void bar(const QRectF& mm) {
        auto view = std::make_unique<RectangleView>(QStringLiteral("Segno"), FromMm(mm));
        view->setFill(Qt::black);
        view->setOutline(QColor());
        page_.views.push_back(std::move(view));
    }

    void outline(const QString& name, const QRectF& mm) {
        auto view = std::make_unique<RectangleView>(name, FromMm(mm));
        view->setOutline(CellGrey);
        view->setOutlineWidth(FromMm(Stroke));
        page_.views.push_back(std::move(view));
    }

    // Only text that contains a line break becomes multi-line and aligned to the top; single lines
    // keep the view's own vertical alignment.
    void text(const QString& name, const QRectF& mm, const QString& text, qreal pixels,
              const QColor& colour, Qt::Alignment alignment, bool bold = false) {
        auto view = std::make_unique<TextView>(name, FromMm(mm));
        QFont font(QStringLiteral("Arial"));
        font.setBold(bold);
        view->setFont(font);
        view->setFontHeight(pixels);
        view->setTextColour(colour);
        view->setHorizontalAlignment(alignment);
        if (text.contains(u'\n')) {
            view->setMultiLine(true);
            view->setVerticalAlignment(Qt::AlignTop);
        }
        view->setText(text);
        page_.views.push_back(std::move(view));
    }

    // Two bars, each Stroke thick and 2 x CrossArm long, both centred on the point.
    void cross(QPointF at) {
        bar(QRectF(at.x() - CrossArm, at.y() - Stroke / 2, 2 * CrossArm, Stroke));
        bar(QRectF(at.x() - Stroke / 2, at.y() - CrossArm, Stroke, 2 * CrossArm));
    }

    // Marks every millimetre along one edge of a page of `page` mm, longer every 5 and 10,
    // numbered every 10.
    void ruler(bool alongTop, QSizeF page) {
        // Truncated to whole millimetres: an A4 top ruler has ticks at 0 to 210, a roll page 50.5
        // mm wide has ticks at 0 to 50.
        const int length = int(alongTop ? page.width() : page.height());
        const auto place = [alongTop](double along, double across, double alongSize,
                                      double acrossSize) {
            return alongTop ? QRectF(along, across, alongSize, acrossSize)
                            : QRectF(across, along, acrossSize, alongSize);
        };
        bar(place(0, RulerBase - Stroke / 2, length, Stroke));
        for (int mm = 0; mm <= length; ++mm) {
            const double mark = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2.5;
            bar(place(mm - Stroke / 2, RulerBase - mark, Stroke, mark));
            // The left ruler's first number would sit on the top ruler's.
            if (mm % 10 != 0 || mm == 0 || mm == length || (!alongTop && mm == 10))
                continue;
            // Top numbers are centred on their tick in a 10 mm box; left numbers start at
            // RulerNumbers in a 3.5 mm box centred on the tick.
            const QString number = QString::number(mm);
            if (alongTop)
                text(QStringLiteral("Righello"), QRectF(mm - 5, RulerNumbers, 10, 3.5), number, 10,
                     Qt::black, Qt::AlignHCenter);
            else
                text(QStringLiteral("Righello"), QRectF(RulerNumbers, mm - 1.75, 10, 3.5), number,
                     10, Qt::black, Qt::AlignLeft);
        }
    }

private:
    PreparedPage& page_;
};

QString Signed(double mm) {
    QString text = QString::number(mm, 'f', 1).replace(u'.', FormatSettings().DecimalSeparator);
    return mm > 0 ? u'+' + text : text;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("TestSheet", text);
}

} // namespace

// firstPosition counts from 1 and is clamped to the sheet's cells, so printing can start partway
// into a used sheet. With 4 cells, first position 3 and 5 labels: sheet 0 gets positions 3 and 4,
// sheet 1 gets positions 1 to 3.
std::vector<LabelPlace> LayOutLabels(const SheetFormat& format, QSizeF labelMm, int firstPosition,
                                     int count, QPointF correctionMm) {
    const SheetCells cells = CellsOf(format, labelMm);
    const int perSheet = int(cells.Cells.size());
    std::vector<LabelPlace> places;
    // No cells or no labels give no places.
    if (perSheet == 0 || count <= 0)
        return places;
    const QSizeF box = cells.Turned ? labelMm.transposed() : labelMm;
    int sheet = 0;
    int cell = std::clamp(firstPosition, 1, perSheet) - 1;
    for (int label = 0; label < count; ++label) {
        // The wrap is checked before placing, so a run that ends on the last cell opens no empty
        // sheet.
        if (cell == perSheet) {
            ++sheet;
            cell = 0;
        }
        places.push_back({sheet, cell + 1,
                          Centred(box, cells.Cells[std::size_t(cell)]).translated(correctionMm),
                          cells.Turned});
        ++cell;
    }
    return places;
}

// Without an extent, the size is how far right and down the views reach from the page's origin; a
// page with no views gives 0 x 0.
QSizeF LabelSize(const PreparedPage& label) {
    if (!label.extent.isEmpty())
        return {ReportUnits::ToMm(label.extent.width()), ReportUnits::ToMm(label.extent.height())};
    QPointF far;
    for (const auto& view : label.views) {
        far.setX(std::max(far.x(), view->geometry().right()));
        far.setY(std::max(far.y(), view->geometry().bottom()));
    }
    return {ReportUnits::ToMm(far.x()), ReportUnits::ToMm(far.y())};
}

// No margins, so cell positions measure from the paper's own edge.
QPageLayout LabelSheetLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QPageLayout PageLayoutOf(const SheetFormat& format, QSizeF labelMm) {
    if (format.Kind != SheetKind::Roll)
        return LabelSheetLayout();
    // Exactly the label: a size near a standard one must not become that one.
    const QSizeF page = PageSizeOf(format, labelMm);
    // Portrait, so the page's width is the edge PageSizeOf put first, the one the printer takes
    // in.
    return QPageLayout(QPageSize(page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::vector<PreparedPage> LabelSheets(const PreparedPage& label, const SheetFormat& format,
                                      int firstPosition, int count, QPointF correctionMm) {
    return LabelSheets(label, nullptr, LabelSide::Front, format, firstPosition, count,
                       correctionMm);
}

// Exact, case-sensitive matches only; any other name gives nullopt.
std::optional<LabelSide> LabelSideNamed(const QString& name) {
    if (name == u"fronte")
        return LabelSide::Front;
    if (name == u"retro")
        return LabelSide::Back;
    if (name == u"entrambi")
        return LabelSide::Both;
    return std::nullopt;
}

std::vector<PreparedPage> LabelSheets(const PreparedPage& front, const PreparedPage* back,
                                      LabelSide side, const SheetFormat& format, int firstPosition,
                                      int count, QPointF correctionMm) {
    // The labels in the order they take the cells.
    std::vector<std::shared_ptr<const PreparedPage>> sequence;
    // Each side is copied once and shared by every copy in the sequence.
    const auto frontPage = std::make_shared<const PreparedPage>(front);
    const auto backPage = back ? std::make_shared<const PreparedPage>(*back) : nullptr;
    // Front gives front labels only, Back gives back labels only, Both alternates front and back
    // per copy; with no back page, Back gives an empty sequence and so no sheets.
    for (int copy = 0; copy < count; ++copy) {
        if (side != LabelSide::Back)
            sequence.push_back(frontPage);
        if (side != LabelSide::Front && backPage)
            sequence.push_back(backPage);
    }
    return LabelSheets(sequence, format, firstPosition, correctionMm);
}

std::vector<PreparedPage>
LabelSheets(const std::vector<std::shared_ptr<const PreparedPage>>& labels,
            const SheetFormat& format, int firstPosition, QPointF correctionMm) {
    std::vector<PreparedPage> sheets;
    if (labels.empty())
        return sheets;
    // Labels of one template are all as large (a back label is its front's size by design).
    const QSizeF size = LabelSize(*labels.front());
    const std::vector<LabelPlace> places =
        LayOutLabels(format, size, firstPosition, int(labels.size()), correctionMm);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const LabelPlace& place = places[i];
        // Places come in order and each moves on at most one sheet, so the label always lands on
        // the last sheet made.
        while (int(sheets.size()) <= place.Sheet)
            sheets.push_back({PageLayoutOf(format, size), {}, {}});
        // Each view holds the label page, its top-left corner, its size as the label reads and
        // whether it is turned.
        sheets.back().views.push_back(std::make_shared<PlacedPageView>(
            QStringLiteral("Etichetta%1").arg(i + 1), labels[i], FromMm(place.Mm.topLeft()),
            FromMm(size), place.Turned));
    }
    return sheets;
}

PreparedPage TestSheet(const SheetFormat& format, QSizeF labelMm, QPointF correctionMm,
                       const QString& printer) {
    // Drawn where everything belongs, then moved as a whole by the correction, as labels are.
    const QPageLayout layout = PageLayoutOf(format, labelMm);
    // Shared, because the finished page holds it through a PlacedPageView.
    auto drawn = std::make_shared<PreparedPage>(PreparedPage{layout, {}, {}});
    SheetDrawing sheet(*drawn);
    const SheetCells cells = CellsOf(format, labelMm);
    for (std::size_t i = 0; i < cells.Cells.size(); ++i) {
        const QRectF& cell = cells.Cells[i];
        sheet.outline(QStringLiteral("Cella%1").arg(i + 1), cell);
        // A large grey number in a 20 mm band across the cell's middle, showing the position the
        // user types in to start there.
        sheet.text(QStringLiteral("Posizione%1").arg(i + 1),
                   QRectF(cell.left(), cell.center().y() - 10, cell.width(), 20),
                   QString::number(i + 1), 60, NumberGrey, Qt::AlignHCenter, true);
    }
    // Crosses go on all four corners of every cell; where cells touch, as on Herma stock, two
    // crosses share a point.
    for (const QRectF& cell : cells.Cells) {
        for (QPointF corner :
             {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()})
            sheet.cross(corner);
    }
    // The rulers follow the page as printed: A4 for sheets, the label-sized page on a roll.
    const QSizeF page = PageSizeOf(format, labelMm);
    sheet.ruler(true, page);
    sheet.ruler(false, page);
    // The instructions sit in the first cell, 12 mm below its centre, clear of the number band,
    // which ends 10 mm below it; an empty printer name means printing to PDF.
    if (!cells.Cells.empty()) {
        const QRectF& first = cells.Cells.front();
        const QStringList lines = {
            Tr("Foglio di prova: %1").arg(SheetName(format.Kind)),
            printer.isEmpty() ? Tr("Stampa su file PDF") : Tr("Stampante: %1").arg(printer),
            Tr("Correzione: X %1 mm, Y %2 mm")
                .arg(Signed(correctionMm.x()), Signed(correctionMm.y())),
            Tr("Le crocette devono cadere sugli angoli delle etichette."),
            Tr("Stampa spostata a destra o in basso: diminuite X o Y"),
            Tr("della misura dello spostamento; a sinistra o in alto:"),
            Tr("aumentatele. I righelli misurano dal bordo del foglio."),
        };
        sheet.text(QStringLiteral("Istruzioni"),
                   QRectF(first.left() + 2, first.center().y() + 12, first.width() - 4, 30),
                   lines.join(u'\n'), 10, Qt::black, Qt::AlignHCenter);
    }
    // The drawing is placed once, page-sized and unturned, at the correction offset, just as each
    // label is moved by it.
    PreparedPage test{layout, {}, {}};
    test.views.push_back(std::make_shared<PlacedPageView>(
        QStringLiteral("FoglioDiProva"), drawn, FromMm(correctionMm), FromMm(page), false));
    return test;
}
