#pragma once

#include "SheetFormat.h"
#include "SheetLayout.h"
#include "archive/Orientation.h"
#include "archive/Scheda.h"

#include <QDir>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextStream;
class Report;

/// Cards of an archive by position, from `First` to `Last`.
struct CardRange {
    int First = 1;
    int Last = 1;
};

/// What a batch print of an archive's labels is asked to print, and where.
struct ArchivePrintJob {
    Orientation orientation = Orientation::Verticale;
    /// The cards, in the order they print; none named: every card of the archive.
    std::vector<CardRange> cards;
    /// Labels of each card, side by side on the sheets.
    int copies = 1;
    /// The sheet; none: the one kept in the program folder's settings, as the print dialog
    /// offers it. A custom sheet is the grid kept there.
    std::optional<SheetKind> sheet;
    /// The cell the first label takes.
    int firstPosition = 1;
    /// A PDF file to write, without printer correction; empty: print on `printer`.
    QString pdf;
    /// The printer; empty: the system's default printer. Its correction in the settings applies.
    QString printer;
    /// A PDF file for a print shop to write instead (WritePrintShopPdf): one page for each card
    /// and side, whatever the copies, sheet and first position; empty: none.
    QString printShop;
    /// The print shop's file in CMYK, as PDF/X-3.
    bool printShopCmyk = false;
    /// Which labels of each card: the front, its back label, or each front followed by its back.
    LabelSide side = LabelSide::Front;
    /// The design every label prints in, by name; none: each card's own design.
    std::optional<QString> design;
    /// Bottle numbers ({numero}) start again from this one for every card printed (a lot whose
    /// first labels were printed elsewhere); none: each card and lot goes on from the print
    /// register. Numbers already printed are never given again: such a start is refused.
    std::optional<int> numberFrom;
    /// The vintage a card's label writes, for {annata}; may be empty.
    std::function<QString(const TScheda& card)> vintage;
    /// Whether the label check has something to say of a card and its filled front label, for
    /// the print register; may be empty.
    std::function<bool(int position, const TScheda& card, const Report& front)> findings;
    /// The back label of the card at `position`, filled and prepared, with `front` its filled
    /// front label; null when the card has none. Throws BackLabelUnreadable when its file is
    /// damaged. Needed unless `side` is the front.
    std::function<std::unique_ptr<Report>(int position, const TScheda& card, const Report& front)>
        backLabel;
};

/// A card's back label that cannot be read: nothing of the batch is printed.
struct BackLabelUnreadable {
    QString path;
};

/// How a batch print ends, as the program's exit code.
enum class ArchivePrintResult {
    Printed = 0,
    /// A card asked for is not in the archive (nothing is printed), or the printer or PDF file
    /// could not be written.
    NotPrinted = 1,
    /// The archive cannot be read, or the job cannot be done as asked (no such printer, a first
    /// position the sheet lacks): nothing is printed.
    Refused = 2,
};

/// Prints the labels of cards of the archive of `job.orientation` in `programFolder` without a
/// window, as the print dialog's Etichette tab prints one card's label with the same choices:
/// each card's label filled as the editor shows the card (its texts, and its logo file or the
/// editor's default picture) in its design (or `job.design`), laid on the sheets from the first
/// position on and moved by the printer's correction; with `job.side`, their back labels too (a
/// card without one gives no back). Placeholders of the labels' texts are filled for each bottle
/// (Numbering.h), the numbers going on from the print register, to which each card printed adds
/// a line once the print has gone through (PrintRegister.h). The archive and the settings are
/// only read. A summary goes to `out`, what went wrong to `errors`, in Italian.
ArchivePrintResult PrintArchive(const QDir& programFolder, const ArchivePrintJob& job,
                                QTextStream& out, QTextStream& errors);
