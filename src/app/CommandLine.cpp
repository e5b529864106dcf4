#include "CommandLine.h"

#include "labelcheck/ArchiveCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>

namespace {

const QString Verifica = QStringLiteral("verifica");
const QString Help = QStringLiteral("help");

// The options the program knows. Texts are read when the usage is shown.
void SetUp(QCommandLineParser& parser) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Brindora: progetta, archivia e stampa etichette per bottiglie. Senza "
                       "opzioni apre la finestra di accesso."));
    parser.addOption({{QStringLiteral("h"), Help},
                      QCoreApplication::translate("CommandLine", "Mostra questo aiuto.")});
    parser.addOption(
        {Verifica,
         QCoreApplication::translate(
             "CommandLine",
             "Controlla le etichette dell'archivio verticali oppure orizzontali della cartella "
             "del programma secondo le norme UE sull'etichettatura del vino e stampa una riga "
             "per rilievo (posizione, prodotto, rilievo), poi un riepilogo. Esce con 0 se non "
             "trova nulla, 1 se ci sono rilievi, 2 se l'archivio non si legge."),
         QCoreApplication::translate("CommandLine", "verticali|orizzontali")});
}

} // namespace

bool AsksForCommand(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt's own options (-platform, -style...) are unknown here and do not count: only whether
    // one of ours is there decides.
    QCommandLineParser parser;
    SetUp(parser);
    parser.parse(arguments);
    return parser.isSet(Verifica) || parser.isSet(Help);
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
    QCommandLineParser parser;
    SetUp(parser);
    if (!parser.parse(arguments)) {
        errors << parser.errorText() << '\n';
        return WrongArguments;
    }
    if (parser.isSet(Help)) {
        out << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        errors << QCoreApplication::translate("CommandLine", "Argomento non previsto: %1")
                      .arg(parser.positionalArguments().join(u' '))
               << '\n';
        return WrongArguments;
    }
    const QString which = parser.value(Verifica);
    if (which != u"verticali" && which != u"orizzontali") {
        errors << QCoreApplication::translate(
                      "CommandLine", "--verifica vuole verticali oppure orizzontali, non \"%1\".")
                      .arg(which)
               << '\n';
        return WrongArguments;
    }
    return int(CheckArchive(
        programFolder, which == u"verticali" ? Orientation::Verticale : Orientation::Orizzontale,
        out, errors));
}
