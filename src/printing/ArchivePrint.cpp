#include "ArchivePrint.h"

#include "Numbering.h"
#include "PrintShop.h"
#include "SheetLayout.h"
#include "SheetSettings.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Logo.h"
#include "archive/PrintRegister.h"
#include "archive/Withdrawn.h"
#include "backlabel/BackLabel.h"
#include "design/LabelTemplate.h"
#include "report/ReportOutput.h"
#include "widgets/Artwork.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <memory>
#include <set>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ArchivePrint", text);
}

QString Count(int n, const char* one, const char* many) {
    return n == 1 ? Tr(one) : Tr(many).arg(n);
}

// The picture the editor shows for a card that has no logo file.
QImage DefaultLogo(Orientation orientation) {
    return Artwork(QStringLiteral(":/assets/editor/bianco_%1.svg")
                       .arg(orientation == Orientation::Verticale ? u"verticale" : u"orizzontale"),
                   Info(orientation).DefaultLogoSize);
}

// Where the labels go: the printer (or PDF file) set up as the print dialog leaves it, and the
// correction that applies; an empty `refusal` when it can be used.
struct Output {
    std::unique_ptr<QPrinter> printer;
    QPointF correction;
    QString refusal;
};

Output OutputOf(const QDir& programFolder, const ArchivePrintJob& job, const QString& title) {
    Output output;
    output.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *output.printer;
    printer.setDocName(title);
    if (!job.pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::current().absoluteFilePath(job.pdf));
        return output;
    }
    QString name = job.printer;
    if (name.isEmpty()) {
        name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty()) {
            output.refusal = Tr("Non c'è una stampante predefinita: scegline una con --stampante "
                                "oppure scrivi un file con --pdf.");
            return output;
        }
    } else if (!QPrinterInfo::availablePrinterNames().contains(name)) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        output.refusal = Tr("La stampante \"%1\" non c'è. Stampanti: %2.")
                             .arg(name, names.isEmpty() ? Tr("nessuna") : names.join(u", "));
        return output;
    }
    printer.setPrinterName(name);
    output.correction = ReadCorrection(programFolder, name);
    return output;
}

} // namespace

ArchivePrintResult PrintArchive(const QDir& programFolder, const ArchivePrintJob& job,
                                QTextStream& out, QTextStream& errors) {
    const auto refuse = [&errors](ArchivePrintResult result, const QString& why) {
        errors << why << '\n';
        errors.flush();
        return result;
    };
    const QString archiveFile = Info(job.orientation).ArchiveFile;

    // Everything that can be refused is looked at before anything is printed.
    const std::unique_ptr<Report> blank = LabelTemplate(job.orientation);
    // Designs by name, each read once and said once what is wrong with it.
    std::map<QString, std::shared_ptr<const Design>> designs;
    const auto designNamed = [&](const QString& name) -> const Design& {
        auto& design = designs[name];
        if (!design) {
            DesignRead read = LoadDesign(programFolder, job.orientation, name);
            for (const QString& problem : DesignProblems(name, job.orientation, read))
                errors << Tr("Attenzione: %1").arg(problem.left(1).toLower() + problem.mid(1))
                       << '\n';
            design = std::make_shared<const Design>(std::move(read.design));
        }
        return *design;
    };
    if (job.design) {
        // A design asked for by name that cannot be had prints nothing.
        const DesignRead read = LoadDesign(programFolder, job.orientation, *job.design);
        if (read.file == DesignFile::Missing)
            return refuse(
                ArchivePrintResult::Refused,
                Tr("--modello: il modello \"%1\" non è nella cartella %2; ci sono: %3.")
                    .arg(*job.design, DesignFolderName(job.orientation),
                         DesignNames(programFolder, job.orientation).join(QStringLiteral(", "))));
        if (read.file == DesignFile::Damaged)
            return refuse(ArchivePrintResult::Refused,
                          Tr("--modello: il modello \"%1\" è danneggiato (%2).")
                              .arg(*job.design, read.error));
    }
    blank->PrepareReport();
    const QSizeF labelMm = LabelSize(blank->preparedPages().front());
    SheetFormat format = ReadSheetFormat(programFolder);
    if (job.sheet)
        format.Kind = *job.sheet;
    const int cells = int(CellsOf(format, labelMm).Cells.size());
    const bool printShop = !job.printShop.isEmpty();
    if (!printShop && (job.firstPosition < 1 || job.firstPosition > cells))
        return refuse(ArchivePrintResult::Refused,
                      Tr("--prima-posizione vuole un numero da 1 a %1 per il foglio \"%2\".")
                          .arg(cells)
                          .arg(SheetName(format.Kind)));
    Output output;
    if (!printShop) {
        output = OutputOf(programFolder, job, blank->name());
        if (!output.refusal.isEmpty())
            return refuse(ArchivePrintResult::Refused, output.refusal);
    }

    // Withdrawn cards are never printed, named or not; without their list none can be told
    // apart, and nothing is printed.
    WithdrawnCards withdrawn;
    try {
        withdrawn = ReadWithdrawn(programFolder, job.orientation);
    } catch (const FileError& error) {
        return refuse(ArchivePrintResult::Refused,
                      Tr("Impossibile leggere l'elenco delle schede ritirate %1: %2")
                          .arg(QDir::toNativeSeparators(error.Path()), error.Reason()));
    }
    std::set<int> leftOut;

    // The cards asked for, read whole before printing: a damaged archive prints nothing.
    const QString path = ArchivePath(programFolder, job.orientation);
    std::map<int, TScheda> cards;
    std::vector<int> order;
    int cardCount = 0;
    try {
        // Read only: printing must neither create an archive nor need the right to write to it.
        Archive archive = OpenArchive(path, ArchiveAccess::ReadOnly);
        cardCount = archive.CardCount();
        std::vector<CardRange> ranges = job.cards;
        if (ranges.empty() && cardCount > 0)
            ranges.push_back({1, cardCount});
        for (const CardRange& range : ranges) {
            if (range.Last > cardCount)
                return refuse(
                    ArchivePrintResult::NotPrinted,
                    Tr("La scheda %1 non è nell'archivio %2, che ne ha %3: nessuna etichetta "
                       "stampata.")
                        .arg(std::max(range.First, cardCount + 1))
                        .arg(archiveFile)
                        .arg(cardCount));
            for (int position = range.First; position <= range.Last; ++position) {
                if (withdrawn.count(position))
                    leftOut.insert(position);
                else
                    order.push_back(position);
            }
        }
        for (int position : order)
            cards.try_emplace(position);
        archive.ReadAllCards([&cards](int position, const TScheda& card) {
            if (auto it = cards.find(position); it != cards.end())
                it->second = card;
        });
    } catch (const FileError& error) {
        return refuse(ArchivePrintResult::Refused,
                      Tr("Impossibile leggere l'archivio %1: %2")
                          .arg(QDir::toNativeSeparators(error.Path()), error.Reason()));
    }
    if (!leftOut.empty()) {
        QStringList positions;
        for (const int position : leftOut)
            positions << QString::number(position);
        out << Tr("%1: schede ritirate, non stampate: %2.")
                   .arg(archiveFile, positions.join(QStringLiteral(", ")))
            << '\n';
    }
    if (order.empty()) {
        out << Tr("%1: nessuna scheda da stampare.").arg(archiveFile) << '\n';
        return ArchivePrintResult::Printed;
    }

    // Each card's labels once, as the print screen fills them from the editor; its copies share
    // them. A back label that cannot be read stops the batch before anything is printed.
    struct CardLabels {
        int position = 0;
        std::shared_ptr<const PreparedPage> front;
        std::shared_ptr<const PreparedPage> back;
    };
    std::vector<CardLabels> prints;
    std::map<int, bool> findingsOf; // by card position
    std::map<int, double> bleedOf;  // by card position: its design's bleed
    try {
        const QImage defaultLogo = DefaultLogo(job.orientation);
        const QSize logoPixels = LogoPrintPixels(job.orientation);
        std::map<int, std::pair<std::shared_ptr<const PreparedPage>,
                                std::shared_ptr<const PreparedPage>>>
            filled;
        for (int position : order) {
            auto& [front, back] = filled[position];
            if (!front) {
                // The card's design is kept in its back label's file; a file that does not
                // read prints the standard design, and says so (a back label asked for from
                // it stops the batch below).
                QString designName;
                if (job.design) {
                    designName = *job.design;
                } else {
                    const QString path = BackLabelPath(programFolder, job.orientation, position);
                    const BackLabelRead read = ReadBackLabel(path);
                    designName = read.backLabel.design;
                    if (read.file == BackLabelFile::Damaged && job.side == LabelSide::Front)
                        errors << Tr("Attenzione: il file %1 della scheda %2 è danneggiato e non "
                                     "dice il suo modello: l'etichetta è stampata con il "
                                     "modello Standard.")
                                      .arg(QDir::toNativeSeparators(
                                          programFolder.relativeFilePath(path)))
                                      .arg(position)
                               << '\n';
                }
                const Design& design = designNamed(designName);
                // For a print shop the artwork runs past the cut by the bleed.
                const std::unique_ptr<Report> label = LabelTemplate(design, printShop);
                bleedOf[position] = PrintShopBleed(design);
                const QString key = QString::number(position);
                const PictureRead logo = ReadLogo(programFolder, job.orientation, key, logoPixels);
                // As the editor does: the label prints, with the default picture, and says so.
                if (logo.problem == PictureProblem::Unreadable ||
                    logo.problem == PictureProblem::TooLarge)
                    errors << Tr("Attenzione: il logo della scheda %1, il file %2, non si legge: "
                                 "l'etichetta è stampata con l'immagine predefinita.")
                                  .arg(key, QDir::toNativeSeparators(programFolder.relativeFilePath(
                                                LogoPath(programFolder, job.orientation, key))))
                           << '\n';
                FillLabel(*label, logo.picture.isNull() ? defaultLogo : logo.picture,
                          cards.at(position));
                label->PrepareReport();
                front = std::make_shared<const PreparedPage>(label->preparedPages().front());
                if (printShop)
                    for (const QString& shortfall : PrintShopShortfalls(*front, design))
                        errors << Tr("Attenzione: scheda %1: %2.").arg(key, shortfall) << '\n';
                findingsOf[position] =
                    job.findings && job.findings(position, cards.at(position), *label);
                if (job.side != LabelSide::Front && job.backLabel) {
                    if (const std::unique_ptr<Report> filledBack =
                            job.backLabel(position, cards.at(position), *label))
                        back = std::make_shared<const PreparedPage>(
                            filledBack->preparedPages().front());
                }
            }
            CardLabels labels{position, job.side != LabelSide::Back ? front : nullptr,
                              job.side != LabelSide::Front ? back : nullptr};
            if (labels.front || labels.back)
                prints.push_back(labels);
        }
    } catch (const BackLabelUnreadable& unreadable) {
        return refuse(ArchivePrintResult::NotPrinted,
                      Tr("La retro-etichetta %1 è danneggiata e non si legge: nessuna etichetta "
                         "stampata.")
                          .arg(QDir::toNativeSeparators(unreadable.path)));
    }
    if (prints.empty()) {
        out << Tr("%1: nessuna delle schede ha una retro-etichetta da stampare.").arg(archiveFile)
            << '\n';
        return ArchivePrintResult::Printed;
    }

    // The register, locked until this print is in it: no other print numbers bottles meanwhile.
    // Without it numbered bottles are not printed, for their numbers could come again; other
    // labels print, and the register misses them.
    PrintRegisterSession register_(programFolder);
    Placeholders wanted;
    for (const CardLabels& labels : prints)
        wanted |= PlaceholdersIn(labels.front.get(), labels.back.get());
    const QString registerPath = QDir::toNativeSeparators(PrintRegisterPath(programFolder));
    if (!register_.isOpen()) {
        if (wanted.number || job.numberFrom)
            return refuse(ArchivePrintResult::Refused,
                          Tr("Il registro delle stampe %1 non si apre (%2): le bottiglie "
                             "numerate non si stampano senza, perché i loro numeri non si "
                             "ripetano.")
                              .arg(registerPath, register_.error()));
        errors << Tr("Attenzione: il registro delle stampe %1 non si apre (%2): questa stampa "
                     "non vi sarà scritta.")
                      .arg(registerPath, register_.error())
               << '\n';
    }

    // Each card's bottles, numbered on from the register (or from the number asked), and the
    // register's line of each card; its copies are its bottles, the print shop's file one.
    const int copies = printShop ? 1 : job.copies;
    const QDate today = QDate::currentDate();
    std::map<std::pair<int, QString>, int> lastNumber; // by card and lot, within this print
    std::vector<std::shared_ptr<const PreparedPage>> labels;
    std::vector<PrintShopLabel> printShopLabels;
    std::vector<PrintRecord> records;
    for (const CardLabels& card : prints) {
        const TScheda& record = cards.at(card.position);
        const QString lot = LoadText(record.Lotto);
        const Placeholders in = PlaceholdersIn(card.front.get(), card.back.get());
        BottleValues values;
        values.lot = lot;
        values.vintage = job.vintage ? job.vintage(record) : QString();
        values.date = today;
        const auto key = std::pair(card.position, lot);
        if (!lastNumber.count(key)) {
            const int printed =
                LastBottleNumber(register_.records(), archiveFile, card.position, lot);
            if (job.numberFrom && *job.numberFrom <= printed)
                return refuse(ArchivePrintResult::Refused,
                              Tr("--numera: la scheda %1 (lotto \"%2\") ha già le bottiglie "
                                 "fino alla %3 nel registro delle stampe: si riprende da %4 o "
                                 "oltre.")
                                  .arg(card.position)
                                  .arg(lot)
                                  .arg(printed)
                                  .arg(printed + 1));
            lastNumber[key] = job.numberFrom ? *job.numberFrom - 1 : printed;
        }
        if (in.total) {
            // The card's back label gives them; else the register, from an earlier print.
            values.total =
                ReadBackLabel(BackLabelPath(programFolder, job.orientation, card.position))
                    .backLabel.bottles;
            if (values.total == 0)
                values.total =
                    LastBottleCount(register_.records(), archiveFile, card.position, lot);
            if (values.total == 0)
                return refuse(ArchivePrintResult::Refused,
                              Tr("La scheda %1 scrive {totale}, ma né la sua retro-etichetta né "
                                 "il registro delle stampe dicono quante bottiglie ha il lotto "
                                 "\"%2\": scrivilo in \"Bottiglie del lotto\" della "
                                 "retro-etichetta.")
                                  .arg(card.position)
                                  .arg(lot));
        }
        PrintRecord line;
        line.archive = archiveFile;
        line.position = card.position;
        line.product = LoadText(record.Prodotto);
        line.lot = lot;
        line.side = card.front && card.back ? Tr("fronte e retro")
                    : card.front            ? Tr("fronte")
                                            : Tr("retro");
        line.copies = copies;
        line.findings = findingsOf[card.position];
        line.bottles = in.total ? values.total : 0;
        if (in.number) {
            line.firstNumber = lastNumber[key] + 1;
            line.lastNumber = lastNumber[key] + copies;
            lastNumber[key] = line.lastNumber;
        }
        for (int copy = 0; copy < copies; ++copy) {
            values.number = in.number ? line.firstNumber + copy : 0;
            if (printShop) {
                if (card.front)
                    printShopLabels.push_back(
                        {FillPlaceholders(card.front, values), bleedOf[card.position]});
                if (card.back)
                    printShopLabels.push_back(
                        {FillPlaceholders(card.back, values), PrintShopBleed(Design())});
                continue;
            }
            if (card.front)
                labels.push_back(FillPlaceholders(card.front, values));
            if (card.back)
                labels.push_back(FillPlaceholders(card.back, values));
        }
        records.push_back(line);
    }
    // Once printed, the register has the lines; a register that takes them not is said loudly,
    // for the next print would give their numbers again.
    const auto registerPrint = [&](const QString& sheet, const QString& output) {
        if (!register_.isOpen())
            return true;
        for (PrintRecord& line : records) {
            line.sheet = sheet;
            line.output = output;
        }
        QString error;
        if (register_.Append(records, &error))
            return true;
        errors << Tr("Attenzione: le etichette sono stampate, ma il registro delle stampe %1 "
                     "non è stato scritto (%2): annota a mano le bottiglie stampate.")
                      .arg(registerPath, error)
               << '\n';
        errors.flush();
        return false;
    };

    if (printShop) {
        const QString path = QDir::current().absoluteFilePath(job.printShop);
        QString error;
        if (!WritePrintShopPdf(path, printShopLabels, blank->name(), &error,
                               job.printShopCmyk ? PrintShopColours::Cmyk : PrintShopColours::Rgb))
            return refuse(ArchivePrintResult::NotPrinted,
                          Tr("Impossibile scrivere il file PDF per la tipografia %1 (%2).")
                              .arg(QDir::toNativeSeparators(path), error));
        const bool registered = registerPrint(job.printShopCmyk ? Tr("PDF per la tipografia, CMYK")
                                                                : Tr("PDF per la tipografia"),
                                              QDir::toNativeSeparators(path));
        out << Tr("%1: %2 di %3 per la tipografia, nel file %4.")
                   .arg(archiveFile,
                        Count(int(printShopLabels.size()), "1 etichetta", "%1 etichette"),
                        Count(int(cards.size()), "1 scheda", "%1 schede"),
                        QDir::toNativeSeparators(path))
            << '\n';
        out.flush();
        return registered ? ArchivePrintResult::Printed : ArchivePrintResult::NotPrinted;
    }
    // Anything that goes wrong from here on is a print that failed, as in the print screen.
    std::size_t labelCount = 0;
    std::size_t sheetCount = 0;
    try {
        const std::vector<PreparedPage> sheets =
            LabelSheets(labels, format, job.firstPosition, output.correction);
        PrintPages(*output.printer, sheets, blank->name());
        labelCount = labels.size();
        sheetCount = sheets.size();
    } catch (const std::exception&) {
        return refuse(
            ArchivePrintResult::NotPrinted,
            job.pdf.isEmpty()
                ? Tr("La stampa su %1 non è andata a buon fine.").arg(output.printer->printerName())
                : Tr("Impossibile scrivere il file PDF %1.")
                      .arg(QDir::toNativeSeparators(output.printer->outputFileName())));
    }
    const bool registered = registerPrint(
        SheetName(format.Kind), job.pdf.isEmpty()
                                    ? output.printer->printerName()
                                    : QDir::toNativeSeparators(output.printer->outputFileName()));

    const QString printed =
        Tr("%1: %2 di %3 su %4")
            .arg(archiveFile, Count(int(labelCount), "1 etichetta", "%1 etichette"),
                 Count(int(cards.size()), "1 scheda", "%1 schede"),
                 format.Kind == SheetKind::Roll ? Tr("rotolo")
                                                : Count(int(sheetCount), "1 foglio", "%1 fogli"));
    out << (job.pdf.isEmpty()
                ? Tr("%1, stampante %2.").arg(printed, output.printer->printerName())
                : Tr("%1, nel file %2.")
                      .arg(printed, QDir::toNativeSeparators(output.printer->outputFileName())))
        << '\n';
    out.flush();
    return registered ? ArchivePrintResult::Printed : ArchivePrintResult::NotPrinted;
}
