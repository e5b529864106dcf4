// `brindora --verifica`, run as a user runs it: the built program copied into a program folder
// that the test writes (the program reads the archives lying beside its executable), with no
// display at all; its output lines, its messages and its exit codes. Real labels that are right
// get nothing, each single-rule probe exactly its one finding.

#include "WineLabels.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A card of the archive written byte by byte: 2735 bytes, each field a length byte and its
// windows-1252 text at the offset the record layout gives it.
struct Field {
    int offset;
    QByteArray text;
};
QByteArray Card(const QList<Field>& fields) {
    QByteArray record(2735, '\0');
    for (const Field& field : fields) {
        record[field.offset] = char(field.text.size());
        record.replace(field.offset + 1, field.text.size(), field.text);
    }
    return record;
}

constexpr int Prodotto = 0, Imbottigliatore = 51, Lotto = 102, Cima = 169, Nome = 270,
              Sottotitolo = 321, Rigo01 = 372, Rigo02 = 473, Rigo03 = 574, Rigo04 = 675,
              Rosso = 776, Calce = 877;

// Every particular, each where it prints tall enough.
const QByteArray Complete = Card({{Prodotto, "Rosso di Collina"},
                                  {Sottotitolo, "Vino rosso"},
                                  {Rigo01, "Imbottigliato da Gelsi, Verona"},
                                  {Rigo02, "Contiene solfiti"},
                                  {Rigo03, "750 ml"},
                                  {Rigo04, "13% vol"},
                                  {Rosso, "E = 80 kcal/100 ml"},
                                  {Calce, "Prodotto in Italia - L 2023/07"}});
// No energy value.
const QByteArray NoEnergy = Card({{Prodotto, "Bianco di Pianura"},
                                  {Sottotitolo, "Vino bianco"},
                                  {Rigo01, "Imbottigliato da Gelsi, Verona"},
                                  {Rigo02, "Contiene solfiti"},
                                  {Rigo03, "750 ml"},
                                  {Rigo04, "13% vol"},
                                  {Calce, "Prodotto in Italia - L 2023/07"}});
// The volume in the footer, too small; a product name with a letter of the code page.
const QByteArray SmallVolume = Card({{Prodotto, "Vino Ros\xE9"},
                                     {Sottotitolo, "Vino rosato"},
                                     {Rigo01, "Imbottigliato da Gelsi, Verona"},
                                     {Rigo02, "Contiene solfiti"},
                                     {Rigo04, "13% vol"},
                                     {Rosso, "E = 80 kcal/100 ml"},
                                     {Calce, "Prodotto in Italia - L 2023/07 - 750 ml"}});

const QString Vertical = QStringLiteral("Etichette_Verticali.pro");
const QString Horizontal = QStringLiteral("Etichette_Orizzontali.pro");

const QString NoEnergyLine =
    QStringLiteral("2\tBianco di Pianura\t") + WineLabels::MissingEnergy + u'\n';
const QString SmallVolumeLine =
    QStringLiteral("3\tVino Rosé\tIl volume nominale \"750 ml\" è alto 2,3 mm: per 75 cl servono "
                   "almeno 4 mm. Scrivilo nella riga grande in basso a sinistra.\n");

// The archives of the program folder, and files beside them (back labels), by file name.
using Archives = QMap<QString, QByteArray>;

// The card of a label as the archive stores it, its texts in windows-1252.
QByteArray CardOf(const WineLabels::Label& label) {
    QStringEncoder windows1252("windows-1252");
    QList<Field> fields = {{Prodotto, windows1252.encode(label.product)},
                           {Imbottigliatore, windows1252.encode(label.bottler)},
                           {Lotto, windows1252.encode(label.lot)}};
    const int offsets[] = {Cima, Nome, Sottotitolo, Rigo01, Rigo02, Rigo03, Rigo04, Rosso, Calce};
    for (int i = 0; i < 9; ++i)
        fields.append({offsets[i], windows1252.encode(label.texts[i])});
    return Card(fields);
}

// The real labels of one orientation that are right, as one archive, and how many they are.
QPair<QByteArray, int> RightRealLabels(bool vertical) {
    QByteArray archive;
    int cards = 0;
    for (const WineLabels::Label& label : WineLabels::RealLabels()) {
        if (label.vertical == vertical && label.findings.isEmpty()) {
            archive += CardOf(label);
            ++cards;
        }
    }
    return {archive, cards};
}

// A line of the list of options the program shows.
const QString Options = QStringLiteral("--stampa <verticali|orizzontali>");

} // namespace

class TestVerifica : public QObject {
    Q_OBJECT
private slots:
    void archiveChecked_data();
    void archiveChecked();
    void startsThatOpenNoWindow_data();
    void startsThatOpenNoWindow();
};

void TestVerifica::archiveChecked_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Archives>("archives");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error"); // what stderr starts with
    QTest::addColumn<int>("exitCode");

    for (const bool vertical : {true, false}) {
        const auto [archive, cards] = RightRealLabels(vertical);
        const QString file = vertical ? Vertical : Horizontal;
        QTest::addRow("real labels that are right, %s", vertical ? "vertical" : "horizontal")
            << QStringList{QStringLiteral("--verifica"),
                           vertical ? QStringLiteral("verticali") : QStringLiteral("orizzontali")}
            << Archives{{file, archive}}
            << QStringLiteral("%1: %2 schede controllate, nessun rilievo.\n").arg(file).arg(cards)
            << QString() << 0;
    }

    // Every probe is a horizontal label.
    QByteArray probes;
    QString probeLines;
    int position = 0;
    for (const WineLabels::Label& probe : WineLabels::Probes()) {
        probes += CardOf(probe);
        probeLines += QStringLiteral("%1\t%2\t%3\n")
                          .arg(QString::number(++position), probe.product, probe.findings.value(0));
    }
    QTest::newRow("each probe, its one finding")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("orizzontali")}
        << Archives{{Horizontal, probes}}
        << probeLines + QStringLiteral("Etichette_Orizzontali.pro: %1 schede su %1 con rilievi, "
                                       "%1 rilievi in tutto.\n")
                            .arg(position)
        << QString() << 1;
    QTest::newRow("findings in the vertical archive")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali")}
        << Archives{{Vertical, Complete + NoEnergy + SmallVolume}}
        << NoEnergyLine + SmallVolumeLine +
               QStringLiteral("Etichette_Verticali.pro: 2 schede su 3 con rilievi, 2 rilievi in "
                              "tutto.\n")
        << QString() << 1;
    QTest::newRow("nothing found in the horizontal archive, the vertical one untouched")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("orizzontali")}
        << Archives{{Horizontal, Complete}, {Vertical, NoEnergy}}
        << QStringLiteral("Etichette_Orizzontali.pro: 1 scheda controllata, nessun rilievo.\n")
        << QString() << 0;
    // The back label of card 2 gives the energy its front lacks; card 3's cannot be read.
    QTest::newRow("back labels count with their cards; a damaged one is told")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali")}
        << Archives{{Vertical, Complete + NoEnergy + Complete},
                    {QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini"),
                     QByteArray("[Analisi]\nAlcol=13\nZuccheri=2\n")},
                    {QStringLiteral("Retro_Etichette_Verticali/Retro_3.ini"),
                     QByteArray("[Analisi]\nAlcol=tredici\n")}}
        << QStringLiteral("3\tRosso di Collina\tIl file Retro_Etichette_Verticali/Retro_3.ini "
                          "della retro-etichetta è danneggiato e non è stato letto.\n"
                          "Etichette_Verticali.pro: 1 scheda su 3 con rilievi, 1 rilievo in "
                          "tutto.\n")
        << QString() << 1;
    // Both cards have the electronic label: card 1's page was never generated, card 2's was made
    // from other data.
    const QByteArray eLabel =
        "[Retro]\nIngredienti=uve, conservanti e antiossidanti: SOLFITI\n[Analisi]\nAlcol=13\n"
        "[Nutrizione]\nGrassi=trascurabile\nSaturi=trascurabile\n"
        "Proteine=trascurabile\nSale=trascurabile\n[Codici]\nELabel=1\n";
    QTest::newRow("e-label pages not generated or older than their cards")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali")}
        << Archives{{Vertical, Complete + Complete},
                    {QStringLiteral("Brindora.ini"),
                     QByteArray("[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/e/\n")},
                    {QStringLiteral("Retro_Etichette_Verticali/Retro_1.ini"), eLabel},
                    {QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini"), eLabel},
                    {QStringLiteral("E-label/v-0002.html"),
                     QByteArray("<meta name=\"brindora-impronta\" content=\"0123abcd\" />")}}
        << QStringLiteral("1\tRosso di Collina\tLa pagina dell'etichetta elettronica "
                          "E-label/v-0001.html non è ancora stata generata: salva la scheda, "
                          "premi Genera pagine nella retro-etichetta e copia la cartella E-label "
                          "nel sito.\n"
                          "2\tRosso di Collina\tLa pagina dell'etichetta elettronica "
                          "E-label/v-0002.html non è aggiornata: salva la scheda, premi Genera "
                          "pagine nella retro-etichetta e copia di nuovo la cartella E-label nel "
                          "sito.\n"
                          "Etichette_Verticali.pro: 2 schede su 2 con rilievi, 2 rilievi in "
                          "tutto.\n")
        << QString() << 1;
    QTest::newRow("empty archive, value after =")
        << QStringList{QStringLiteral("--verifica=verticali")}
        << Archives{{Vertical, QByteArray("")}}
        << QStringLiteral("Etichette_Verticali.pro: 0 schede controllate, nessun rilievo.\n")
        << QString() << 0;
    QTest::newRow("no archive: it is not created")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali")}
        << Archives{{Horizontal, Complete}} << QString()
        << QStringLiteral("Impossibile leggere l'archivio %1: ") << 2;
    QTest::newRow("damaged archive: the whole cards, then the error")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali")}
        << Archives{{Vertical, Complete + NoEnergy + QByteArray(100, 'x')}} << NoEnergyLine
        << QStringLiteral("Impossibile leggere l'archivio %1: ") << 2;
    QTest::newRow("an archive that is no archive")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("diagonali")}
        << Archives{{Vertical, Complete}} << QString()
        << QStringLiteral("--verifica vuole verticali oppure orizzontali, non \"diagonali\".\n")
        << 2;
    QTest::newRow("an argument too many")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali"),
                       QStringLiteral("tutte")}
        << Archives{{Vertical, Complete}} << QString()
        << QStringLiteral("Argomento non previsto: tutte\n") << 2;
}

void TestVerifica::archiveChecked() {
    QFETCH(QStringList, arguments);
    QFETCH(Archives, archives);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(int, exitCode);

    // A program folder of its own: the program, and the archives written here.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("brindora"));
    QVERIFY(QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (auto it = archives.cbegin(); it != archives.cend(); ++it) {
        QFile file(folder.filePath(it.key()));
        QVERIFY(QFileInfo(file).dir().mkpath(QStringLiteral(".")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(it.value()), it.value().size());
    }

    // No display at all: the check must not need one.
    QTemporaryDir runtime; // for Qt's runtime files, so that it has nothing to complain about
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess brindora;
    brindora.setProcessEnvironment(environment);
    brindora.start(program, arguments);
    QVERIFY2(brindora.waitForFinished(30000), "no end");
    const QString out = QString::fromUtf8(brindora.readAllStandardOutput());
    const QString err = QString::fromUtf8(brindora.readAllStandardError());

    QCOMPARE(brindora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(out, output);
    const QString expectedError =
        error.contains(u"%1") ? error.arg(QDir::toNativeSeparators(folder.filePath(Vertical)))
                              : error;
    QVERIFY2(err.startsWith(expectedError) && (err.isEmpty() == expectedError.isEmpty()),
             qPrintable(err));
    QCOMPARE(brindora.exitCode(), exitCode);

    // The archives are read, never written or created.
    const QStringList present =
        QDir(folder.path()).entryList({QStringLiteral("*.pro")}, QDir::Files, QDir::Name);
    QCOMPARE(present, QStringList(archives.keys()).filter(QStringLiteral(".pro")));
    for (auto it = archives.cbegin(); it != archives.cend(); ++it) {
        QFile file(folder.filePath(it.key()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), it.value());
    }
}

void TestVerifica::startsThatOpenNoWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // DISPLAY, or none when empty
    QTest::addColumn<QString>("output");  // what stdout contains
    QTest::addColumn<QString>("error");   // what stderr starts with
    QTest::addColumn<int>("exitCode");

    QTest::newRow("--help lists the options")
        << QStringList{QStringLiteral("--help")} << QString() << Options << QString() << 0;
    QTest::newRow("an option it does not know, no display")
        << QStringList{QStringLiteral("--sincronizza"), QStringLiteral("Etichette.xls")}
        << QString() << QString() << QStringLiteral("Opzione sconosciuta 'sincronizza'.") << 2;
    QTest::newRow("an option it does not know beside one it does")
        << QStringList{QStringLiteral("--verifica"), QStringLiteral("verticali"),
                       QStringLiteral("--sincronizza")}
        << QString() << QString() << QStringLiteral("Opzione sconosciuta 'sincronizza'.") << 2;
    // The screens need a display: said in words, with no abort.
    QTest::newRow("the screens, no display")
        << QStringList() << QString() << QString()
        << QStringLiteral("Brindora: non c'\u00e8 uno schermo su cui aprire le finestre (DISPLAY "
                          "non \u00e8 impostato).")
        << 1;
    QTest::newRow("the screens, a display that does not answer")
        << QStringList() << QStringLiteral(":97") << QString()
        << QStringLiteral("Brindora: non c'\u00e8 uno schermo su cui aprire le finestre (il "
                          "display :97 non risponde).")
        << 1;
}

void TestVerifica::startsThatOpenNoWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(int, exitCode);

    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess brindora;
    brindora.setProcessEnvironment(environment);
    // Its own folder: a start that got as far as the screens would write no file here.
    brindora.setWorkingDirectory(runtime.path());
    brindora.start(QStringLiteral(BRINDORA_EXECUTABLE), arguments);
    QVERIFY2(brindora.waitForFinished(30000), "no end");
    const QString out = QString::fromUtf8(brindora.readAllStandardOutput());
    const QString err = QString::fromUtf8(brindora.readAllStandardError());

    QCOMPARE(brindora.exitStatus(), QProcess::NormalExit); // no abort, no core
    QVERIFY2(out.contains(output) && out.isEmpty() == output.isEmpty(), qPrintable(out));
    QVERIFY2(err.startsWith(error) && err.isEmpty() == error.isEmpty(), qPrintable(err));
    if (exitCode == 2)
        QVERIFY2(err.contains(Options), qPrintable(err)); // and the options it knows
    QCOMPARE(brindora.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(TestVerifica)
#include "tst_verifica.moc"
