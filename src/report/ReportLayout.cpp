#include "ReportLayout.h"

#include "TextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal Epsilon = 1e-6;

// A band, or what is left of it after earlier sheets took their share: copies of its views,
// placed from the piece's own top.
struct BandPiece {
    std::vector<std::unique_ptr<View>> views;
    qreal height = 0;
};

std::unique_ptr<View> Copy(const View& view) {
    std::unique_ptr<View> copy = view.clone();
    // Sheets carry what is printed: [DATE] becomes the date of preparation.
    if (auto* text = dynamic_cast<TextView*>(copy.get()); text && text->expressionsEnabled()) {
        if (!text->lines().isEmpty())
            text->setLines(text->expandedText().split(u'\n'));
        text->setExpressionsEnabled(false);
    }
    return copy;
}

const TextView* SplittableText(const View& view) {
    const auto* text = dynamic_cast<const TextView*>(&view);
    return text && text->isMultiLine() ? text : nullptr;
}

// The number of lines of `text` that lie wholly above `cut` (both in piece coordinates).
int LinesAbove(const TextView& text, qreal cut) {
    const qreal room = cut - text.geometry().top() - TextView::InsetY;
    const int lines = int(std::floor(room / text.lineStep() + Epsilon));
    return std::clamp(lines, 0, int(text.lines().size()));
}

bool Crosses(const QRectF& geometry, qreal cut) {
    return geometry.top() < cut - Epsilon && geometry.bottom() > cut + Epsilon;
}

// Where a piece can be cut at or above `space`: views that cannot be split move below the
// cut whole, and a multi-line text is cut below its last line that fits.
qreal CutPosition(const BandPiece& piece, qreal space) {
    qreal cut = space;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& view : piece.views) {
            const QRectF geometry = view->geometry();
            if (!Crosses(geometry, cut))
                continue;
            qreal at = geometry.top();
            if (const TextView* text = SplittableText(*view)) {
                const int lines = LinesAbove(*text, cut);
                if (lines == text->lines().size())
                    continue; // every line fits: only empty space below them is cut off
                if (lines > 0)
                    at = geometry.top() + TextView::InsetY + lines * text->lineStep();
            }
            if (at < cut - Epsilon) {
                cut = at;
                moved = true;
            }
        }
    }
    return cut;
}

// Splits `piece` at `cut`: the part above stays, the rest is returned, moved up to the top.
BandPiece SplitAt(BandPiece& piece, qreal cut) {
    // A multi-line text cut in two goes on at the top of the next sheet, its lines below the
    // view's usual inset; the rest of the band moves with it, so it keeps its own spacing.
    const bool textCut =
        std::any_of(piece.views.begin(), piece.views.end(),
                    [cut](const auto& view) { return Crosses(view->geometry(), cut); });
    const qreal restStart = textCut ? cut - TextView::InsetY : cut;
    BandPiece rest;
    rest.height = piece.height - restStart;
    std::vector<std::unique_ptr<View>> kept;
    for (auto& view : piece.views) {
        const QRectF geometry = view->geometry();
        if (geometry.bottom() <= cut + Epsilon) {
            kept.push_back(std::move(view));
        } else if (geometry.top() >= cut - Epsilon) {
            view->setGeometry(geometry.translated(0, -restStart));
            rest.views.push_back(std::move(view));
        } else {
            // Only a multi-line text crosses the cut (CutPosition moved the others below it).
            auto& text = static_cast<TextView&>(*view);
            const int lines = LinesAbove(text, cut);
            auto below = std::make_unique<TextView>(text);
            below->setLines(text.lines().mid(lines));
            below->setGeometry(
                QRectF(geometry.left(), 0, geometry.width(), geometry.bottom() - restStart));
            text.setLines(text.lines().mid(0, lines));
            text.setHeight(cut - geometry.top());
            kept.push_back(std::move(view));
            rest.views.push_back(std::move(below));
        }
    }
    piece.views = std::move(kept);
    piece.height = cut;
    return rest;
}

class Sheets {
public:
    explicit Sheets(const Page& page)
        : page_(page)
        , layout_(page.pageLayout())
        , height_(page.printableSize().height()) {
        newSheet();
    }

    void placeTitle(BandPiece piece) { put(std::move(piece)); }

    void placeFooter(BandPiece piece) {
        if (!fits(piece) && !atTop_)
            newSheet();
        put(std::move(piece));
    }

    void placeMasterData(BandPiece piece) {
        while (!fits(piece)) {
            const qreal cut = CutPosition(piece, height_ - y_);
            if (cut <= Epsilon) {
                // Not even one line fits on an empty sheet: print it clipped, rather than
                // asking for sheets forever.
                if (atTop_)
                    break;
                newSheet();
                continue;
            }
            BandPiece rest = SplitAt(piece, cut);
            put(std::move(piece));
            newSheet();
            piece = std::move(rest);
        }
        put(std::move(piece));
    }

    std::vector<PreparedPage> take() { return std::move(sheets_); }

private:
    bool fits(const BandPiece& piece) const { return y_ + piece.height <= height_ + Epsilon; }

    void newSheet() {
        sheets_.push_back(PreparedPage{layout_, {}, page_.extent()});
        for (const auto& view : page_.views())
            sheets_.back().views.push_back(Copy(*view));
        y_ = 0;
        atTop_ = true;
    }

    void put(BandPiece piece) {
        for (auto& view : piece.views) {
            view->setGeometry(view->geometry().translated(0, y_));
            sheets_.back().views.push_back(std::move(view));
        }
        y_ += piece.height;
        atTop_ = false;
    }

    const Page& page_;
    QPageLayout layout_;
    qreal height_;
    std::vector<PreparedPage> sheets_;
    qreal y_ = 0;
    bool atTop_ = true;
};

BandPiece Piece(const Band& band) {
    BandPiece piece;
    piece.height = band.height();
    for (const auto& view : band.views())
        piece.views.push_back(Copy(*view));
    return piece;
}

} // namespace

std::vector<PreparedPage> LayOutPage(const Page& page) {
    Sheets sheets(page);
    for (BandKind kind : {BandKind::ReportTitle, BandKind::MasterData, BandKind::Footer}) {
        for (const auto& band : page.bands()) {
            if (band->kind() != kind)
                continue;
            switch (kind) {
            case BandKind::ReportTitle:
                sheets.placeTitle(Piece(*band));
                break;
            case BandKind::MasterData:
                sheets.placeMasterData(Piece(*band));
                break;
            case BandKind::Footer:
                sheets.placeFooter(Piece(*band));
                break;
            }
        }
    }
    return sheets.take();
}
