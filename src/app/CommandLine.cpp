#include "CommandLine.h"

#include "backlabel/BackLabel.h"
#include "backlabel/ELabel.h"
#include "export/ImportCommand.h"
#include "labelcheck/ArchiveCheck.h"
#include "labelcheck/LabelCheck.h"
#include "printing/ArchivePrint.h"
#include "publish/PublishCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

const QString Verifica = QStringLiteral("verifica");
const QString Stampa = QStringLiteral("stampa");
const QString Schede = QStringLiteral("schede");
const QString Copie = QStringLiteral("copie");
const QString Foglio = QStringLiteral("foglio");
const QString PrimaPosizione = QStringLiteral("prima-posizione");
const QString Pdf = QStringLiteral("pdf");
const QString Stampante = QStringLiteral("stampante");
const QString Tipografia = QStringLiteral("tipografia");
const QString Cmyk = QStringLiteral("cmyk");
const QString Numera = QStringLiteral("numera");
const QString Lato = QStringLiteral("lato");
const QString Modello = QStringLiteral("modello");
const QString Pagine = QStringLiteral("pagine");
const QString Pubblica = QStringLiteral("pubblica");
const QString Help = QStringLiteral("help");
const QString Importa = QStringLiteral("importa");
const QString Prova = QStringLiteral("prova");
const QString Esporta = QStringLiteral("esporta");

// The options that only shape a --stampa.
const QStringList PrintOptions = {Schede, Copie,   Foglio,     PrimaPosizione, Pdf,   Stampante,
                                  Lato,   Modello, Tipografia, Cmyk,           Numera};

constexpr int MostCopies = 999; // as many as the print dialog takes

QString Tr(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

QString SheetKeys() {
    QStringList keys;
    for (SheetKind kind : SheetKinds)
        keys << SheetKey(kind);
    return keys.join(QStringLiteral(", "));
}

// The options the program knows. Texts are read when the usage is shown.
void SetUp(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        Tr("Brindora: progetta, archivia e stampa etichette per bottiglie. Senza opzioni apre la "
           "finestra di accesso."));
    parser.addOption({{QStringLiteral("h"), Help}, Tr("Mostra questo aiuto.")});
    parser.addOption(
        {Verifica,
         Tr("Controlla le etichette dell'archivio verticali oppure orizzontali della cartella "
            "del programma (le schede ritirate no) secondo le norme UE sull'etichettatura del "
            "vino e stampa una riga "
            "per rilievo (posizione, prodotto, rilievo), poi un riepilogo. Esce con 0 se non "
            "trova nulla, 1 se ci sono rilievi, 2 se l'archivio non si legge."),
         Tr("verticali|orizzontali")});
    parser.addOption(
        {Stampa,
         Tr("Stampa senza finestre le etichette delle schede dell'archivio verticali oppure "
            "orizzontali, come le stampa la finestra di stampa con le stesse scelte, sulla "
            "stampante predefinita con la sua correzione. Non cambia Brindora.ini. Esce con 0 "
            "se ha stampato, 1 se una scheda non si è potuta stampare (non c'è nell'archivio, "
            "o la stampante o il file non si scrivono) o se una retro-etichetta si stampa "
            "incompleta (un testo obbligatorio tagliato, il QR code mancante), 2 se l'archivio non "
            "si legge o gli argomenti sono sbagliati."),
         Tr("verticali|orizzontali")});
    parser.addOption({Schede,
                      Tr("Con --stampa: le schede da stampare, per posizione, nell'ordine dato "
                         "(3,5-9). Senza: tutte. Le schede ritirate non si stampano."),
                      Tr("elenco")});
    parser.addOption(
        {Copie,
         Tr("Con --stampa: etichette di ogni scheda, da 1 a %1 (1 se manca).").arg(MostCopies),
         Tr("N")});
    parser.addOption(
        {Foglio,
         Tr("Con --stampa: il foglio: singolo (una etichetta per foglio A4), a4-4 (A4, 4 per "
            "foglio), avery-l7169, herma-10809, 4x-98x144 (4 per foglio, 98 x 144 mm), "
            "personalizzato (la griglia di Brindora.ini) o rotolo (una etichetta per pagina, "
            "l'alimentazione di Brindora.ini). Senza: quello di Brindora.ini."),
         Tr("nome")});
    parser.addOption({PrimaPosizione,
                      Tr("Con --stampa: la posizione del foglio da cui si comincia (1 se manca)."),
                      Tr("K")});
    parser.addOption({Pdf,
                      Tr("Con --stampa: scrive le etichette nel file PDF dato, senza correzione."),
                      Tr("file")});
    parser.addOption({Stampante,
                      Tr("Con --stampa: stampa sulla stampante data invece che sulla predefinita."),
                      Tr("nome")});
    parser.addOption({Tipografia,
                      Tr("Con --stampa: scrive per la tipografia il file PDF dato, una pagina per "
                         "scheda e lato: l'etichetta a grandezza reale con l'abbondanza del suo "
                         "modello (3 mm se non ne ha), i segni di taglio, TrimBox e BleedBox."),
                      Tr("file")});
    parser.addOption({Cmyk, Tr("Con --tipografia: il PDF convertito in CMYK come PDF/X-3 da "
                               "Ghostscript (gs), con il suo profilo CMYK.")});
    parser.addOption({Numera,
                      Tr("Con --stampa: le bottiglie numerate ({numero}) ripartono dal numero dato "
                         "per ogni scheda, per un lotto le cui prime etichette sono state stampate "
                         "altrove; i numeri già nel registro delle stampe non si ridanno."),
                      Tr("DA")});
    parser.addOption({Lato,
                      Tr("Con --stampa: fronte (se manca), retro (le retro-etichette delle schede "
                         "che ne hanno una) o entrambi (ogni fronte seguito dal suo retro nella "
                         "casella successiva)."),
                      Tr("fronte|retro|entrambi")});
    parser.addOption({Modello,
                      Tr("Con --stampa: stampa tutte le etichette con il modello dato (Standard, "
                         "\"Standard, testi adattati\" o un modello della cartella "
                         "Modelli_Etichette_Verticali o Modelli_Etichette_Orizzontali) invece che "
                         "con il modello di ogni scheda."),
                      Tr("nome")});
    parser.addOption(
        {Importa,
         Tr("Aggiunge all'archivio verticali oppure orizzontali le schede delle righe del file "
            "dato dopo l'opzione (CSV con ; , o tabulazione, .xlsx o .ods, il primo foglio): la "
            "prima riga nomina le colonne, riconosciute per nome (Prodotto, Vino, Cantina, "
            "Lotto, Prezzo, Ingredienti, Alcol...). Dice prima che cosa farà di ogni riga che "
            "non entra così com'è. Esce con 0 se fatto, 1 se l'archivio non si scrive (resta "
            "com'era), 2 se il file non si legge."),
         Tr("verticali|orizzontali")});
    parser.addOption({Prova, Tr("Con --importa: dice che cosa farebbe e non scrive niente.")});
    parser.addOption(
        {Esporta,
         Tr("Scrive le schede in uso dell'archivio verticali oppure orizzontali, con le loro "
            "retro-etichette, nella cartella di lavoro .xlsx data dopo l'opzione: i prezzi come "
            "importi in euro, i testi come testi. Esce con 0 se scritta, 1 se il file non si "
            "scrive (quello di prima resta intero), 2 se l'archivio non si legge."),
         Tr("verticali|orizzontali")});
    parser.addOption(
        {Pagine,
         Tr("Scrive nella cartella E-label, come Genera pagine, la pagina di ogni scheda con "
            "l'etichetta elettronica, di entrambi gli archivi, e l'indice index.html; dice quali "
            "file ha scritto e quali schede sono rimaste senza pagina. "
            "Esce con 0 se ogni scheda con l'etichetta elettronica ha la sua pagina, 1 "
            "altrimenti.")});
    parser.addOption(
        {Pubblica,
         Tr("Scrive le pagine come --pagine e le mette nel sito, all'indirizzo di pubblicazione "
            "di Brindora.ini (sftp:// con la chiave SSH dell'utente, oppure https:// con WebDAV): "
            "solo i file cambiati, l'indice per ultimo. Poi rilegge ogni pagina all'indirizzo "
            "del suo QR code e dice se il sito la dà come è stata generata. La password WebDAV "
            "viene dal portachiavi del desktop o è chiesta sul terminale (da uno script: la "
            "prima riga dell'ingresso). Esce con 0 se ogni pagina è nel sito come generata, 1 "
            "se qualcosa non è riuscito, con il file, l'indirizzo e il motivo sull'uscita degli "
            "errori.")});
}

// What a parse that failed says: the reason, then the options the program knows.
QString Refusal(const QCommandLineParser& parser) {
    return parser.errorText() + u'\n' + u'\n' + parser.helpText().trimmed();
}

std::optional<Orientation> OrientationNamed(const QString& word) {
    if (word == u"verticali")
        return Orientation::Verticale;
    if (word == u"orizzontali")
        return Orientation::Orizzontale;
    return std::nullopt;
}

// A whole number written in digits alone, whatever the locale.
std::optional<int> Whole(const QString& text) {
    const QByteArray digits = text.trimmed().toLatin1();
    if (digits.isEmpty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "3,5-9": positions and ranges of positions, from 1 on.
std::optional<std::vector<CardRange>> CardRanges(const QString& text) {
    std::vector<CardRange> ranges;
    for (const QString& item : text.split(u',')) {
        const QStringList ends = item.split(u'-');
        if (ends.size() > 2)
            return std::nullopt;
        const std::optional<int> first = Whole(ends.front());
        const std::optional<int> last = Whole(ends.back());
        if (!first || !last || *first < 1 || *last < *first)
            return std::nullopt;
        ranges.push_back({*first, *last});
    }
    return ranges;
}

// The print job the options ask for, or why they do not make one.
std::optional<ArchivePrintJob> PrintJob(const QCommandLineParser& parser, QString* wrong) {
    ArchivePrintJob job;
    const std::optional<Orientation> orientation = OrientationNamed(parser.value(Stampa));
    if (!orientation) {
        *wrong = Tr("--stampa vuole verticali oppure orizzontali, non \"%1\".")
                     .arg(parser.value(Stampa));
        return std::nullopt;
    }
    job.orientation = *orientation;
    if (parser.isSet(Schede)) {
        const std::optional<std::vector<CardRange>> cards = CardRanges(parser.value(Schede));
        if (!cards) {
            *wrong = Tr("--schede vuole posizioni da 1 in su e intervalli crescenti separati da "
                        "virgole (3,5-9), non \"%1\".")
                         .arg(parser.value(Schede));
            return std::nullopt;
        }
        job.cards = *cards;
    }
    if (parser.isSet(Copie)) {
        const std::optional<int> copies = Whole(parser.value(Copie));
        if (!copies || *copies < 1 || *copies > MostCopies) {
            *wrong = Tr("--copie vuole un numero da 1 a %1, non \"%2\".")
                         .arg(MostCopies)
                         .arg(parser.value(Copie));
            return std::nullopt;
        }
        job.copies = *copies;
    }
    if (parser.isSet(Foglio)) {
        job.sheet = SheetKindFromKey(parser.value(Foglio));
        if (!job.sheet) {
            *wrong =
                Tr("--foglio vuole uno di %1, non \"%2\".").arg(SheetKeys(), parser.value(Foglio));
            return std::nullopt;
        }
    }
    if (parser.isSet(PrimaPosizione)) {
        // Its upper bound is the sheet's: the print checks it.
        const std::optional<int> first = Whole(parser.value(PrimaPosizione));
        if (!first || *first < 1) {
            *wrong = Tr("--prima-posizione vuole un numero da 1 in su, non \"%1\".")
                         .arg(parser.value(PrimaPosizione));
            return std::nullopt;
        }
        job.firstPosition = *first;
    }
    if (parser.isSet(Numera)) {
        const std::optional<int> from = Whole(parser.value(Numera));
        if (!from || *from < 1) {
            *wrong =
                Tr("--numera vuole un numero da 1 in su, non \"%1\".").arg(parser.value(Numera));
            return std::nullopt;
        }
        job.numberFrom = *from;
    }
    if (parser.isSet(Pdf) && parser.isSet(Stampante)) {
        *wrong = Tr("--pdf e --stampante non vanno insieme.");
        return std::nullopt;
    }
    // The print shop's file is a print of its own: no sheet, copies or printer shape it.
    for (const QString& other : {Pdf, Stampante, Foglio, Copie, PrimaPosizione}) {
        if (parser.isSet(Tipografia) && parser.isSet(other)) {
            *wrong = Tr("--tipografia e --%1 non vanno insieme.").arg(other);
            return std::nullopt;
        }
    }
    if (parser.isSet(Cmyk) && !parser.isSet(Tipografia)) {
        *wrong = Tr("--cmyk vale solo con --tipografia.");
        return std::nullopt;
    }
    job.printShopCmyk = parser.isSet(Cmyk);
    job.printShop = parser.value(Tipografia);
    if (parser.isSet(Tipografia) && job.printShop.isEmpty()) {
        *wrong = Tr("--tipografia vuole un nome.");
        return std::nullopt;
    }
    if (parser.isSet(Lato)) {
        const std::optional<LabelSide> side = LabelSideNamed(parser.value(Lato));
        if (!side) {
            *wrong = Tr("--lato vuole fronte, retro oppure entrambi, non \"%1\".")
                         .arg(parser.value(Lato));
            return std::nullopt;
        }
        job.side = *side;
    }
    if (parser.isSet(Modello)) {
        if (parser.value(Modello).trimmed().isEmpty()) {
            *wrong = Tr("--modello vuole un nome.");
            return std::nullopt;
        }
        job.design = parser.value(Modello).trimmed();
    }
    job.pdf = parser.value(Pdf);
    job.printer = parser.value(Stampante);
    if ((parser.isSet(Pdf) && job.pdf.isEmpty()) ||
        (parser.isSet(Stampante) && job.printer.isEmpty())) {
        *wrong =
            Tr("%1 vuole un nome.")
                .arg(parser.isSet(Pdf) ? QStringLiteral("--pdf") : QStringLiteral("--stampante"));
        return std::nullopt;
    }
    return job;
}

} // namespace

bool AsksForCommand(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt's own options (-platform, -style...) are unknown here and do not count: only whether
    // one of ours is there decides. One that only shapes a print counts too, so that it is
    // told to need --stampa rather than quietly opening the screens.
    QCommandLineParser parser;
    SetUp(parser);
    parser.parse(arguments);
    return !parser.optionNames().isEmpty();
}

int RunCommand(const QStringList& arguments, const QDir& programFolder) {
    // Messages of the parser in Italian too, as in the screens.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);

    QTextStream out(stdout);
    QTextStream errors(stderr);
    constexpr int WrongArguments = 2;
    const auto wrong = [&errors](const QString& why) {
        errors << why << '\n';
        return WrongArguments;
    };
    QCommandLineParser parser;
    SetUp(parser);
    if (!parser.parse(arguments))
        return wrong(Refusal(parser));
    if (parser.isSet(Help)) {
        out << parser.helpText();
        return 0;
    }
    // Only an import names a file of its own.
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() &&
        !((parser.isSet(Importa) || parser.isSet(Esporta)) && positional.size() == 1))
        return wrong(Tr("Argomento non previsto: %1").arg(positional.join(u' ')));
    // One piece of work at a time.
    QStringList asked;
    for (const QString& command : {Verifica, Stampa, Pagine, Pubblica, Importa, Esporta}) {
        if (parser.isSet(command))
            asked << command;
    }
    if (asked.size() > 1)
        return wrong(Tr("--%1 e --%2 non vanno insieme.").arg(asked[0], asked[1]));

    if (parser.isSet(Stampa)) {
        QString why;
        std::optional<ArchivePrintJob> job = PrintJob(parser, &why);
        if (!job)
            return wrong(why);
        // Each card's back label, filled from its file and its front as the print screen does,
        // its QR code pointing at the card's page under the base address kept.
        // A back label that prints short of what the law asks of it still prints, and is told.
        const Orientation orientation = job->orientation;
        const QString eLabelBase = ReadELabelBase(programFolder);
        bool shortOfTheLaw = false;
        job->backLabel = [&programFolder, orientation, eLabelBase, &errors,
                          &shortOfTheLaw](int position, const TScheda& card,
                                          const Report& front) -> std::unique_ptr<Report> {
            const QString path = BackLabelPath(programFolder, orientation, position);
            const BackLabelRead read = ReadBackLabel(path);
            if (read.file == BackLabelFile::Damaged)
                throw BackLabelUnreadable{path};
            if (read.backLabel.isEmpty())
                return nullptr;
            std::unique_ptr<Report> back = FilledBackLabel(
                orientation, read.backLabel, front, card,
                ELabelAddress(eLabelBase, orientation, position, LoadText(card.Lotto)));
            for (const QString& shortcoming : BackLabelShortcomings(*back, read.backLabel)) {
                errors << Tr("Attenzione: la retro-etichetta della scheda %1 si stampa "
                             "incompleta. %2")
                              .arg(position)
                              .arg(shortcoming)
                       << '\n';
                shortOfTheLaw = true;
            }
            return back;
        };
        job->vintage = CardVintage;
        job->findings = [](int, const TScheda& card, const Report& front) {
            return !CheckLabel(front, card).empty();
        };
        const ArchivePrintResult result = PrintArchive(programFolder, *job, out, errors);
        return result == ArchivePrintResult::Printed && shortOfTheLaw
                   ? int(ArchivePrintResult::NotPrinted)
                   : int(result);
    }
    for (const QString& option : PrintOptions) {
        if (parser.isSet(option))
            return wrong(Tr("--%1 vale solo con --stampa.").arg(option));
    }
    if (parser.isSet(Importa)) {
        const std::optional<Orientation> orientation = OrientationNamed(parser.value(Importa));
        if (!orientation)
            return wrong(Tr("--importa vuole verticali oppure orizzontali, non \"%1\".")
                             .arg(parser.value(Importa)));
        if (positional.isEmpty())
            return wrong(Tr("--importa vuole il file da importare dopo l'archivio."));
        return ImportCommand(programFolder, *orientation,
                             QDir::current().absoluteFilePath(positional.front()),
                             parser.isSet(Prova), out, errors);
    }
    if (parser.isSet(Prova))
        return wrong(Tr("--prova vale solo con --importa."));
    if (parser.isSet(Esporta)) {
        const std::optional<Orientation> orientation = OrientationNamed(parser.value(Esporta));
        if (!orientation)
            return wrong(Tr("--esporta vuole verticali oppure orizzontali, non \"%1\".")
                             .arg(parser.value(Esporta)));
        if (positional.isEmpty())
            return wrong(Tr("--esporta vuole il file da scrivere dopo l'archivio."));
        return ExportCommand(programFolder, *orientation,
                             QDir::current().absoluteFilePath(positional.front()), out, errors);
    }
    if (parser.isSet(Pagine))
        return GeneratePagesCommand(programFolder, out, errors);
    if (parser.isSet(Pubblica))
        return PublishCommand(programFolder, out, errors);
    const std::optional<Orientation> orientation = OrientationNamed(parser.value(Verifica));
    if (!orientation)
        return wrong(Tr("--verifica vuole verticali oppure orizzontali, non \"%1\".")
                         .arg(parser.value(Verifica)));
    return int(CheckArchive(programFolder, *orientation, out, errors));
}

int RefuseUnknownOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    SetUp(parser);
    if (parser.parse(arguments))
        return 0;
    QTextStream(stderr) << Refusal(parser) << '\n';
    return 2;
}

QString NoDisplayText() {
    const QString display = qEnvironmentVariable("DISPLAY");
    return Tr("Brindora: non c'è uno schermo su cui aprire le finestre (%1). Avviare Brindora "
              "da una sessione grafica; --verifica, --stampa, --pagine, --pubblica, --importa e "
              "--esporta funzionano anche senza.")
        .arg(display.isEmpty() ? Tr("DISPLAY non è impostato")
                               : Tr("il display %1 non risponde").arg(display));
}
