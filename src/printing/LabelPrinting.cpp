/*
 * Prints prepared labels on sheets of labels through the system print dialog, and previews them.
 * PrintLabel runs the dialog in a loop: a test sheet prints and the dialog opens again, while a
 * real print either sends the sheets at once or, for a card, goes through CardPrint.
 * CardPrint::Begin asks its questions, locks the print register and picks the first bottle number.
 * Bottles then fills each copy's placeholders, and Finish, called only after the sheets are
 * printed, appends the record while the same register session is still open. ShowLabel prepares
 * the front and shows what the next print would write, only reading the register.
 */
#include "LabelPrinting.h"

#include "LabelSheetTab.h"
#include "Numbering.h"
#include "SheetLayout.h"
#include "SheetSettings.h"
#include "archive/PrintRegister.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Only the first prepared page counts as the label; a report that was never prepared throws
// PrintError instead.
const PreparedPage& LabelPage(const Report& label) {
    if (label.preparedPages().empty())
        throw PrintError("the label has not been prepared");
    return label.preparedPages().front();
}

QString Tr(const char* text) {
    return QCoreApplication::translate("LabelPrinting", text);
}

// The labels of one print, copy by copy in the order they take the cells, their placeholders
// filled for bottles `firstNumber` on.
std::vector<std::shared_ptr<const PreparedPage>> Bottles(const PreparedPage& front,
                                                         const PreparedPage* back, LabelSide side,
                                                         int copies, BottleValues values,
                                                         int firstNumber) {
    // Each side is copied once into a shared page, so every copy's FillPlaceholders starts from
    // the same unfilled page.
    const auto frontPage = std::make_shared<const PreparedPage>(front);
    const auto backPage = back ? std::make_shared<const PreparedPage>(*back) : nullptr;
    std::vector<std::shared_ptr<const PreparedPage>> labels;
    // Copies go front then back: with both sides, 3 copies and firstNumber 10, the cells get front
    // 10, back 10, front 11, back 11, front 12, back 12. There is no back label when `back` is
    // null.
    for (int copy = 0; copy < copies; ++copy) {
        values.number = firstNumber + copy;
        if (side != LabelSide::Back)
            labels.push_back(FillPlaceholders(frontPage, values));
        if (side != LabelSide::Front && backPage)
            labels.push_back(FillPlaceholders(backPage, values));
    }
    return labels;
}

// A whole number asked of the user; none when they cancel.
std::optional<int> AskNumber(QWidget* parent, const char* name, const QString& title,
                             const QString& text, int value) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QLatin1String(name));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    // The answer can never be below 1; `value` is what the dialog proposes.
    dialog.setIntRange(1, 9999999);
    dialog.setIntValue(value);
    dialog.setOkButtonText(Tr("OK"));
    dialog.setCancelButtonText(Tr("Annulla"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

// The placeholders of the labels `side` prints.
Placeholders Wanted(const PreparedPage& front, const PreparedPage* back, LabelSide side) {
    // A side that is not printed is passed as null, so only the printed labels' placeholders are
    // asked for.
    return PlaceholdersIn(side != LabelSide::Back ? &front : nullptr,
                          side != LabelSide::Front ? back : nullptr);
}

QString SideName(const PreparedPage* back, LabelSide side) {
    // Without a back page every print is recorded as the front, whatever side was chosen.
    if (!back || side == LabelSide::Front)
        return Tr("fronte");
    return side == LabelSide::Back ? Tr("retro") : Tr("fronte e retro");
}

} // namespace

std::unique_ptr<CardPrint> CardPrint::Begin(const QDir& programFolder, const PrintedCard& card,
                                            const Placeholders& wanted, int copies,
                                            QWidget* parent) {
    auto print = std::unique_ptr<CardPrint>(new CardPrint(programFolder, card, wanted, copies));
    const QString registerPath = QDir::toNativeSeparators(PrintRegisterPath(programFolder));
    // A card with position 0 cannot number bottles, since numbers run per card and lot in the
    // register.
    if (wanted.number && card.position == 0) {
        ShowMessage(parent, MessageKind::Warning,
                    Tr("Attenzione: la scheda non è ancora nell'archivio.\n\r\n\r"
                       "Salvatela prima di stampare bottiglie numerate: i numeri "
                       "proseguono per scheda e lotto."));
        return nullptr;
    }
    // Questions first, on the register as it stands: nobody else waits for the answers.
    const PrintRegisterRead before = ReadPrintRegister(programFolder);
    std::optional<int> askedFirst;
    // The question comes only when the register reads without error and holds no bottle of this
    // card and lot. After a read error the numbering simply goes on from the locked register's
    // last number.
    if (wanted.number && before.error.isEmpty() &&
        LastBottleNumber(before.records, card.archive, card.position, card.lot) == 0) {
        // A lot the register does not know may have begun elsewhere.
        askedFirst = AskNumber(parent, "dlgPrimoNumero", Tr("Bottiglie numerate"),
                               Tr("Il registro delle stampe non ha ancora bottiglie del lotto "
                                  "\"%1\" di questa scheda.\nDa che numero comincia la "
                                  "numerazione?")
                                   .arg(card.lot),
                               1);
        if (!askedFirst)
            return nullptr;
    }
    BottleValues& values = print->values_;
    values.lot = card.lot;
    values.vintage = card.vintage;
    values.date = QDate::currentDate();
    if (wanted.total) {
        // The total comes from the card, then from the register's last count for this lot, and is
        // asked only when both give 0. The proposal is the last number of this print: first 1 with
        // 12 copies gives 12, and never less than 1.
        values.total = card.bottles > 0
                           ? card.bottles
                           : LastBottleCount(before.records, card.archive, card.position, card.lot);
        if (values.total == 0) {
            const std::optional<int> asked =
                AskNumber(parent, "dlgBottiglie", Tr("Bottiglie del lotto"),
                          Tr("Quante bottiglie ha il lotto \"%1\"?\nL'etichetta lo scrive al "
                             "posto di {totale}.")
                              .arg(card.lot),
                          std::max(1, askedFirst.value_or(1) + copies - 1));
            if (!asked)
                return nullptr;
            values.total = *asked;
        }
    }
    // The register stays locked from the numbers' choice until the print is in it.
    print->register_ = std::make_unique<PrintRegisterSession>(programFolder);
    // An unnumbered print goes on without the register; Finish then warns that it was not
    // recorded.
    if (!print->register_->isOpen() && wanted.number) {
        ShowMessage(parent, MessageKind::Error,
                    Tr("Errore: il registro delle stampe %1 non si apre (%2).\n\r\n\r"
                       "Le bottiglie numerate non si stampano senza, perché i loro "
                       "numeri non si ripetano.")
                        .arg(registerPath, print->register_->error()));
        return nullptr;
    }
    if (wanted.number) {
        // Another print may have numbered this lot since the question: go on after it.
        const int printed =
            LastBottleNumber(print->register_->records(), card.archive, card.position, card.lot);
        // The later of the two wins. If the register now ends at 40, an answer of 35 gives 41 and
        // an answer of 100 gives 100; with no question asked it is 41.
        print->first_ = std::max(printed + 1, askedFirst.value_or(0));
    }
    return print;
}

CardPrint::CardPrint(const QDir& programFolder, const PrintedCard& card, const Placeholders& wanted,
                     int copies)
    : programFolder_(programFolder)
    , card_(card)
    , wanted_(wanted)
    , copies_(copies) {
}

CardPrint::~CardPrint() = default;

void CardPrint::Finish(const QString& side, const QString& sheet, const QString& output,
                       QWidget* parent) {
    const QString registerPath = QDir::toNativeSeparators(PrintRegisterPath(programFolder_));
    // Nothing is recorded when the session opened in Begin failed.
    if (!register_->isOpen()) {
        ShowMessage(parent, MessageKind::Warning,
                    Tr("Attenzione: il registro delle stampe %1 non si apre (%2): "
                       "questa stampa non vi è scritta.")
                        .arg(registerPath, register_->error()));
        return;
    }
    PrintRecord line;
    line.archive = card_.archive;
    line.position = card_.position;
    line.product = card_.product;
    line.lot = card_.lot;
    line.side = side;
    line.copies = copies_;
    if (wanted_.number) {
        line.firstNumber = first_;
        // First 41 with 12 copies records 41 to 52.
        line.lastNumber = first_ + copies_ - 1;
    }
    line.sheet = sheet;
    line.output = output;
    line.findings = card_.findings;
    // The lot's size is stored only when the label asked for {totale}; otherwise 0.
    line.bottles = wanted_.total ? values_.total : 0;
    QString error;
    // The labels are already printed by now, so a failed append only tells the user to note the
    // bottles by hand.
    if (!register_->Append({line}, &error))
        ShowMessage(parent, MessageKind::Error,
                    Tr("Errore: le etichette sono stampate, ma il registro delle stampe "
                       "%1 non è stato scritto (%2).\n\r\n\rAnnotate a mano le "
                       "bottiglie stampate.")
                        .arg(registerPath, error));
}

bool PrintLabel(const Report& label, const QDir& programFolder, QWidget* parent, const Report* back,
                const PrintedCard* card) {
    // Both labels must already be prepared, or LabelPage throws before any dialog opens.
    const PreparedPage& page = LabelPage(label);
    const PreparedPage* backPage = back ? &LabelPage(*back) : nullptr;
    // A default printer object is the system's default printer with one copy.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(label.name());
    // Labels go on the printer chosen last, while the system still has it.
    const QString kept = ReadLastPrinter(programFolder);
    // A kept printer that the system no longer lists is ignored, and the dialog opens on the
    // default.
    if (!kept.isEmpty() && QPrinterInfo::availablePrinterNames().contains(kept))
        printer.setPrinterName(kept);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgStampa"));
    auto* tab = new LabelSheetTab(&dialog, programFolder, LabelSize(page), backPage != nullptr);
    dialog.setOptionTabs({tab});
    // Each accepted test sheet prints and reopens the dialog; only a real print or a cancel ends
    // the loop.
    while (dialog.exec() == QDialog::Accepted) {
        const SheetFormat format = tab->format();
        const QPointF correction = tab->correction();
        // The system's default printer needs no keeping while no other is kept: the dialog
        // opens on it anyway, and printing as it comes leaves no file.
        const QString printerName = tab->printerName();
        // Nothing is written as the last printer while none is kept and the default was chosen.
        const QString last = kept.isEmpty() && printerName == QPrinterInfo::defaultPrinterName()
                                 ? QString()
                                 : printerName;
        if (!WriteSheetSettings(programFolder, format, printerName, correction, last))
            ShowMessage(parent, MessageKind::Warning,
                        Tr("Attenzione: le impostazioni di stampa non sono state salvate nel "
                           "file Brindora.ini della cartella del programma."));
        // The copies asked for are labels on the sheets: the printer prints the sheets once.
        const int labels = printer.copyCount();
        printer.setCopyCount(1);
        if (!tab->testSheetAsked()) {
            const LabelSide side = tab->side();
            if (!card) {
                PrintPages(printer,
                           LabelSheets(page, backPage, side, format, tab->firstPosition(), labels,
                                       correction),
                           label.name());
                return true;
            }
            // Begin returns null when the user cancels a question or numbered bottles cannot be
            // registered; then nothing prints.
            std::unique_ptr<CardPrint> bottles = CardPrint::Begin(
                programFolder, *card, Wanted(page, backPage, side), labels, parent);
            if (!bottles)
                return false;
            PrintPages(printer,
                       LabelSheets(Bottles(page, backPage, side, labels, bottles->values(),
                                           bottles->first()),
                                   format, tab->firstPosition(), correction),
                       label.name());
            // An empty printer name is recorded as the output file's path instead.
            bottles->Finish(SideName(backPage, side), SheetName(format.Kind),
                            printerName.isEmpty()
                                ? QDir::toNativeSeparators(printer.outputFileName())
                                : printerName,
                            parent);
            return true;
        }
        tab->clearTestSheetAsked();
        // A test sheet uses the label's size and the same correction as a real print, so offsets
        // can be checked before spending sheets.
        PrintPages(printer, {TestSheet(format, LabelSize(page), correction, tab->printerName())},
                   Tr("Foglio di prova"));
        // Restores the label count so the reopened dialog shows it again.
        printer.setCopyCount(labels);
    }
    return false;
}

void ShowLabel(Report& label, const QDir& programFolder, QWidget* parent,
               std::unique_ptr<QWidget> panel, const Report* back, const PrintedCard* card) {
    // Only the front is prepared here; `back` must come prepared.
    label.PrepareReport();
    const PreparedPage* backPage = back ? &LabelPage(*back) : nullptr;
    // What the next print would write; the register is only looked at.
    BottleValues values;
    int next = 1;
    if (card) {
        // This read takes no lock: the preview's number may be overtaken, and Begin reads the
        // register again when printing.
        const PrintRegisterRead read = ReadPrintRegister(programFolder);
        values.lot = card->lot;
        values.vintage = card->vintage;
        values.date = QDate::currentDate();
        values.total = LastBottleCount(read.records, card->archive, card->position, card->lot);
        next = LastBottleNumber(read.records, card->archive, card->position, card->lot) + 1;
    }
    // Without a card the placeholders show as typed.
    const std::vector<PreparedPage> sheets = LabelSheets(
        card ? Bottles(LabelPage(label), backPage, LabelSide::Both, 1, values, next)
             : Bottles(LabelPage(label), backPage, LabelSide::Both, 1, BottleValues(), 0),
        ReadSheetFormat(programFolder), 1);
    ShowPages(
        sheets,
        [&label, &programFolder, back, card](QWidget* window) {
            // Printing from the preview window goes through the same dialog and register path as a
            // direct print.
            PrintLabel(label, programFolder, window, back, card);
        },
        parent, std::move(panel));
}
