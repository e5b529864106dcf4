// The winery's designs with the cards that print in them: which cards use a design, moving
// cards, renaming and deleting a design. A program folder of four cards, written by hand: cards
// 1 and 4 in "Rosso", 2 in "Bianco", 3 with no back-label file (the standard), and a stray file
// for a fifth card the archive does not have. Back-label files are compared with text written
// here, so that a move is seen to change the design's line and nothing else.

#include "archive/Archive.h"
#include "backlabel/BackLabel.h"
#include "design/Design.h"
#include "design/DesignCards.h"
#include "export/HandFiles.h"
#include "support/Files.h"
#include "support/ReadOnlyFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every test works in the vertical orientation's folders, so each path helper and each call under
// test takes this one value.
const Orientation Vertical = Orientation::Verticale;

// Builds an archive with one record per product and only the Prodotto field set; the list order
// gives the card positions, so the first product is card 1 (in init, Amarone is card 1 and
// Dolcetto card 4).
QByteArray Cards(const QList<QByteArray>& products) {
    QByteArray archive;
    for (const QByteArray& product : products) {
        CardBytes card;
        card[Prodotto] = product;
        archive += Record(card);
    }
    return archive;
}

// A back-label file as this version writes it, with lines of another version in a known
// section, in the design's section and in a section of its own; `design` empty: no `Nome`.
QByteArray FullBackLabel(const QByteArray& design) {
    // The key Zuccheri appears in both [Analisi] and [Nutrizione], and [Modello] holds Carta
    // besides Nome, so a rewrite must keep keys per section and leave other lines of the design's
    // section in place; the delete test needs the section to survive once Nome is gone.
    return "[Retro]\n"
           "Ingredienti=\n"
           "TestoLibero=Servire a 16 \xc2\xb0"
           "C\n"
           "Cantina=Rossi\n"
           "\n[Analisi]\n"
           "Alcol=13.5\n"
           "Zuccheri=\n"
           "Acidita=\n"
           "Glicerolo=\n"
           "\n[Nutrizione]\n"
           "EnergiaKJ=\n"
           "EnergiaKcal=\n"
           "Grassi=\n"
           "Saturi=\n"
           "Carboidrati=\n"
           "Zuccheri=\n"
           "Proteine=\n"
           "Sale=\n"
           "\n[Imballaggio]\n"
           "Bottiglia=GL 71\n"
           "Tappo=\n"
           "Capsula=\n"
           "Gabbietta=\n"
           "Etichetta=\n"
           "\n[Modello]\n" +
           (design.isEmpty() ? QByteArray() : "Nome=" + design + "\n") +
           "Carta=riciclata\n"
           "\n[Vendita]\n"
           "Canale=enoteca\n";
}

// Besides Nome, the Rosso design holds a Stagione line, which the rename test expects to find
// unchanged in the renamed file.
const QByteArray RossoDesign = "[Modello]\nNome=Rosso\nStagione=autunno\n";

// Reduces found cards to their positions, so a failed QCOMPARE prints plain numbers instead of
// whole DesignUser values.
QList<int> Positions(const QList<DesignUser>& users) {
    QList<int> positions;
    for (const DesignUser& user : users)
        positions.append(user.position);
    return positions;
}

} // namespace

// QTest calls init before each test function, so every test starts from a new temporary folder
// with the same four cards, three designs and five back-label files.
class TestDesignCards : public QObject {
    Q_OBJECT
private slots:
    void init();

    void cardsOfADesignAreFound_data();
    void cardsOfADesignAreFound();
    void aDamagedBackLabelIsToldNotCounted();
    void movingStopsAtTheFirstCardThatCannotMove_data();
    void movingStopsAtTheFirstCardThatCannotMove();
    void renameMovesCardsLastDesignAndName();
    void renameRefused_data();
    void renameRefused();
    void renameThatCannotMoveEveryCardSaysWhichStay();
    void deleteMovesCardsThenRemovesTheFile();
    void deleteRefused_data();
    void deleteRefused();
    void deleteRefusedWhenABackLabelCannotBeWritten();

private:
    // Position 5 gives the stray file's path too, since the path is built from the number alone
    // and is not checked against the archive.
    QString Back(int position) const { return BackLabelPath(dir_, Vertical, position); }
    QString DesignPath(const QString& name) const {
        return DesignFolder(dir_, Vertical).filePath(name + QStringLiteral(".ini"));
    }
    QStringList DesignFiles() const {
        return DesignFolder(dir_, Vertical).entryList(QDir::Files, QDir::Name);
    }
    // The design each card's file names, "<danneggiato>" for a file that does not read.
    QStringList DesignsOfCards() const {
        QStringList designs;
        for (int position = 1; position <= 4; ++position) {
            const BackLabelRead read = ReadBackLabel(Back(position));
            // A readable file with no Nome line, or no file at all (card 3), yields an empty name;
            // the tests take an empty name to mean the standard.
            designs.append(read.file == BackLabelFile::Damaged ? QStringLiteral("<danneggiato>")
                                                               : read.backLabel.design);
        }
        return designs;
    }

    // Held by pointer so that each init can replace it; the folder it replaces is removed when the
    // old QTemporaryDir is destroyed, since auto-removal is on by default.
    std::unique_ptr<QTemporaryDir> temp_;
    QDir dir_;
};

void TestDesignCards::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    dir_ = QDir(temp_->path());
    QVERIFY(WriteBytes(ArchivePath(dir_, Vertical),
                       Cards({"Amarone", "Barbera", "Chianti", "Dolcetto"})));
    QVERIFY(WriteBytes(DesignPath(QStringLiteral("Rosso")), RossoDesign));
    QVERIFY(WriteBytes(DesignPath(QStringLiteral("Bianco")), "[Modello]\nNome=Bianco\n"));
    QVERIFY(WriteBytes(DesignPath(QStringLiteral("Rotto")),
                       "[Modello]\nNome=Rotto\nquesta riga non dice niente\n"));
    // Card 1's file holds only the design line, which makes it the smallest file a move has to
    // rewrite.
    QVERIFY(WriteBytes(Back(1), "[Modello]\nNome=Rosso\n"));
    // Card 2's file is written by hand, with a comment, CRLF line ends and spaces around '='. It
    // must still read as Bianco, and a rename of Rosso must leave it byte for byte as it is.
    QVERIFY(WriteBytes(Back(2), "; a mano\r\n[Modello]\r\nNome = Bianco\r\n"));
    QVERIFY(WriteBytes(Back(4), FullBackLabel("Rosso")));
    // Card 5 is not in the four-card archive. Its file names Rosso, so a lookup or rename that
    // read every file in the folder would wrongly count it.
    QVERIFY(WriteBytes(Back(5), "[Modello]\nNome=Rosso\n"));
}

void TestDesignCards::cardsOfADesignAreFound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<DesignUser>>("cards");
    // Expected cards are listed in position order, each with the product the archive gives it.
    const QList<DesignUser> rosso{{1, QStringLiteral("Amarone")}, {4, QStringLiteral("Dolcetto")}};
    const QList<DesignUser> standard{{3, QStringLiteral("Chianti")}};
    QTest::newRow("two cards, not the stray file") << QStringLiteral("Rosso") << rosso;
    QTest::newRow("a file written by hand")
        << QStringLiteral("Bianco") << QList<DesignUser>{{2, QStringLiteral("Barbera")}};
    // Lookup by name is case-sensitive: "rosso" matches neither card 1 nor card 4.
    QTest::newRow("names are exact") << QStringLiteral("rosso") << QList<DesignUser>{};
    // An empty name and the standard's own name both select card 3, the only card without a file.
    QTest::newRow("the standard: no file") << QString() << standard;
    QTest::newRow("the standard by its name") << StandardDesignName() << standard;
    // Rotto exists but no card names it; the empty result comes with no error even though the
    // design file itself does not read.
    QTest::newRow("a design of no card") << QStringLiteral("Rotto") << QList<DesignUser>{};
}

void TestDesignCards::cardsOfADesignAreFound() {
    QFETCH(QString, name);
    QFETCH(QList<DesignUser>, cards);
    // Set to a non-empty value first, so the final check shows that a lookup with nothing wrong
    // clears the error.
    QString error = QStringLiteral("left over");
    const QList<DesignUser> found = CardsInDesign(dir_, Vertical, name, &error);
    QCOMPARE(Positions(found), Positions(cards));
    // After the positions match, whole-value equality also checks the product names.
    QVERIFY(found == cards);
    QCOMPARE(error, QString());
}

void TestDesignCards::aDamagedBackLabelIsToldNotCounted() {
    // Removing the '=' makes card 4's file damaged; it is then counted in neither Rosso nor the
    // standard, and each lookup still reports it.
    QVERIFY(WriteBytes(Back(4), "[Modello]\nNome Rosso\n"));
    QString error;
    QCOMPARE(Positions(CardsInDesign(dir_, Vertical, QStringLiteral("Rosso"), &error)),
             QList<int>{1});
    QCOMPARE(error, QStringLiteral("Il file della retro-etichetta della scheda 4 è danneggiato: "
                                   "non si sa quale modello usa, e si stampa con il modello "
                                   "Standard."));
    // Nor is it a card of the standard design, though it prints in it.
    QCOMPARE(Positions(CardsInDesign(dir_, Vertical, QString(), &error)), QList<int>{3});
    QVERIFY(!error.isEmpty());
    // Without an archive there are no cards, and nothing is wrong.
    QVERIFY(QFile::remove(ArchivePath(dir_, Vertical)));
    QCOMPARE(Positions(CardsInDesign(dir_, Vertical, QStringLiteral("Rosso"), &error)),
             QList<int>{});
    QCOMPARE(error, QString());
    // The lookup must not create an archive file while reading.
    QVERIFY(!QFile::exists(ArchivePath(dir_, Vertical)));
}

void TestDesignCards::movingStopsAtTheFirstCardThatCannotMove_data() {
    QTest::addColumn<QByteArray>("file3"); // Retro_3.ini; empty: none
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error"); // empty: the move succeeds
    QTest::addColumn<QStringList>("designs");

    // Moves follow the order given, not sorted order: cards 1 and 3 are moved before 7 stops the
    // run, and card 4, listed after 7, keeps Rosso. Card 3 gains a file naming Bianco.
    QTest::newRow("a card past the last")
        << QByteArray() << QList<int>{1, 3, 7, 4} << QStringLiteral("Bianco")
        << QStringLiteral("Impossibile assegnare il modello \"Bianco\" alla scheda 7: non è "
                          "nell'archivio, che ne ha 4.")
        << QStringList{"Bianco", "Bianco", "Bianco", "Rosso"};
    // Card 1 moves, card 3's damaged file is left unread and unwritten, and card 4 is never
    // reached.
    QTest::newRow("a damaged file is not written over")
        << QByteArray("[Modello]\nNome\n") << QList<int>{1, 3, 4} << QStringLiteral("Bianco")
        << QStringLiteral("Impossibile assegnare il modello \"Bianco\" alla scheda 3: il file "
                          "Retro_Etichette_Verticali/Retro_3.ini è danneggiato, e scriverlo di "
                          "nuovo ne perderebbe il contenuto.")
        << QStringList{"Bianco", "Bianco", "<danneggiato>", "Rosso"};
    // An unknown target is refused before any card is touched, so all four cards keep their
    // designs.
    QTest::newRow("a design not in the folder")
        << QByteArray() << QList<int>{1} << QStringLiteral("Verde")
        << QStringLiteral("Il modello \"Verde\" non è nella cartella Modelli_Etichette_Verticali.")
        << QStringList{"Rosso", "Bianco", "", "Rosso"};
    // The standard's name matches in any case. Moving a card to it removes the Nome line, so all
    // three cards read as empty.
    QTest::newRow("to the standard by its name, any case")
        << QByteArray() << QList<int>{1, 2, 3} << QStringLiteral("STANDARD") << QString()
        << QStringList{"", "", "", "Rosso"};
    // The name is given in lower case but stored in the canonical spelling
    // AdaptedStandardDesignName() returns; card 4 is handled before card 3 because it comes first
    // in the list.
    QTest::newRow("to the adapted standard")
        << QByteArray() << QList<int>{4, 3} << QStringLiteral("standard, testi adattati")
        << QString()
        << QStringList{"Rosso", "Bianco", AdaptedStandardDesignName(), AdaptedStandardDesignName()};
}

void TestDesignCards::movingStopsAtTheFirstCardThatCannotMove() {
    QFETCH(QByteArray, file3);
    QFETCH(QList<int>, positions);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QFETCH(QStringList, designs);
    // Only the damaged-file row replaces card 3's file; in the other rows card 3 starts with no
    // file.
    if (!file3.isEmpty())
        QVERIFY(WriteBytes(Back(3), file3));
    QString told;
    // The return value has to agree with the row: true exactly when no error is expected.
    QCOMPARE(MoveCardsToDesign(dir_, Vertical, positions, to, &told), error.isEmpty());
    QCOMPARE(told, error);
    QCOMPARE(DesignsOfCards(), designs);
    // A damaged file must survive a failed move unchanged.
    if (!file3.isEmpty())
        QCOMPARE(FileBytes(Back(3)), file3);
    // A card moved to the standard keeps no file it did not have.
    if (to == u"STANDARD")
        QVERIFY(!QFile::exists(Back(3)));
}

void TestDesignCards::renameMovesCardsLastDesignAndName() {
    // Records Rosso as the last design used, so the test can check that the rename carries it to
    // the new name.
    QVERIFY(KeepLastDesign(dir_, Vertical, QStringLiteral("Rosso")));
    QString error;
    QVERIFY2(
        RenameDesign(dir_, Vertical, QStringLiteral("Rosso"), QStringLiteral("Rubino"), &error),
        qPrintable(error));
    // The old file is gone rather than left beside a copy.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rotto.ini", "Rubino.ini"}));
    const QByteArray renamed = FileBytes(DesignPath(QStringLiteral("Rubino")));
    // The Nome line is rewritten while the rest of the design, such as Stagione, is kept.
    QVERIFY2(renamed.startsWith("[Modello]\nNome=Rubino\n"), renamed.constData());
    QVERIFY(renamed.contains("\nStagione=autunno\n"));
    QCOMPARE(Positions(CardsInDesign(dir_, Vertical, QStringLiteral("Rubino"))),
             (QList<int>{1, 4}));
    // Card 4's full file may differ from before only in its Nome line; every other section and
    // line must match.
    QCOMPARE(FileBytes(Back(4)), FullBackLabel("Rubino"));
    QCOMPARE(FileBytes(Back(2)), "; a mano\r\n[Modello]\r\nNome = Bianco\r\n");
    QCOMPARE(FileBytes(Back(5)), "[Modello]\nNome=Rosso\n"); // no card of the archive
    QCOMPARE(LastDesign(dir_, Vertical), QStringLiteral("Rubino"));

    // A new name that differs only in case is the same design's own.
    QVERIFY2(
        RenameDesign(dir_, Vertical, QStringLiteral("Rubino"), QStringLiteral("RUBINO"), &error),
        qPrintable(error));
    // QDir::Name sorts with case, so RUBINO.ini now comes before Rotto.ini.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "RUBINO.ini", "Rotto.ini"}));
    QCOMPARE(FileBytes(Back(4)), FullBackLabel("RUBINO"));
    QCOMPARE(LastDesign(dir_, Vertical), QStringLiteral("RUBINO"));
}

void TestDesignCards::renameRefused_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");
    const QString rosso = QStringLiteral("Rosso");
    // %1 is filled with the refused name in each row below.
    const QString badName = QStringLiteral(
        "\"%1\" non può essere il nome di un modello: il nome non può essere vuoto, cominciare "
        "con un punto, avere spazi all'inizio o alla fine, né contenere / \\ :.");
    // Names are compared without case when checking for a clash, and the error gives the existing
    // design's spelling, "Bianco".
    QTest::newRow("a design there but for case")
        << rosso << QStringLiteral("BIANCO") << QStringLiteral("Il modello \"Bianco\" esiste già.");
    // The built-in names are reserved for new names in any case: "standard" in lower case is
    // refused.
    QTest::newRow("the standard's name")
        << rosso << QStringLiteral("standard")
        << QStringLiteral("\"standard\" è il nome di un modello di Brindora: scegline un altro.");
    QTest::newRow("the adapted standard's name")
        << rosso << AdaptedStandardDesignName()
        << QStringLiteral("\"Standard, testi adattati\" è il nome di un modello di Brindora: "
                          "scegline un altro.");
    QTest::newRow("a folder in the name")
        << rosso << QStringLiteral("../Rosso") << badName.arg(QStringLiteral("../Rosso"));
    QTest::newRow("a blank at the end")
        << rosso << QStringLiteral("Rosso ") << badName.arg(QStringLiteral("Rosso "));
    QTest::newRow("no name") << rosso << QString() << badName.arg(QString());
    // A built-in design cannot be the one renamed, whatever the new name.
    QTest::newRow("a built-in design")
        << StandardDesignName() << QStringLiteral("Mio")
        << QStringLiteral("Il modello \"Standard\" è di Brindora: non si può rinominare.");
    QTest::newRow("a design not there")
        << QStringLiteral("Verde") << QStringLiteral("Mio")
        << QStringLiteral("Il modello \"Verde\" non è nella cartella Modelli_Etichette_Verticali.");
    // A damaged design cannot be renamed, because its file would have to be read and rewritten.
    QTest::newRow("a damaged design")
        << QStringLiteral("Rotto") << QStringLiteral("Mio")
        << QStringLiteral("Il modello \"Rotto\" è danneggiato (riga 3: \"questa riga non dice "
                          "niente\" non è né una sezione né una chiave): non si può rinominare "
                          "finché non è corretto.");
}

void TestDesignCards::renameRefused() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QString told;
    QVERIFY(!RenameDesign(dir_, Vertical, from, to, &told));
    QCOMPARE(told, error);
    // After each refusal the folder, Rosso's bytes and every card's design must be exactly as init
    // left them.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rosso.ini", "Rotto.ini"}));
    QCOMPARE(FileBytes(DesignPath(QStringLiteral("Rosso"))), RossoDesign);
    QCOMPARE(DesignsOfCards(), (QStringList{"Rosso", "Bianco", "", "Rosso"}));
}

void TestDesignCards::renameThatCannotMoveEveryCardSaysWhichStay() {
    // Card 4's file lies in a folder shared read-only, linked from the back-label folder; card
    // 1's may be written.
    const QString folder = dir_.filePath(BackLabelFolder(Vertical));
    // The shared folder lies inside the temporary folder, beside the program's folders, so it is
    // removed with them.
    const QString shared = temp_->filePath(QStringLiteral("Condivisa"));
    QVERIFY(WriteBytes(shared + QStringLiteral("/Retro_4.ini"), FullBackLabel("Rosso")));
    QVERIFY(QFile::remove(Back(4)));
    // Card 4's path becomes a link to the shared file, so writing card 4 means writing into the
    // folder made read-only below.
    QVERIFY(QFile::link(shared + QStringLiteral("/Retro_4.ini"), Back(4)));
    {
        // The folder is made read-only only inside this block, around the rename call.
        const ReadOnlyFolder readOnly(shared);
        QString error;
        QVERIFY(!RenameDesign(dir_, Vertical, QStringLiteral("Rosso"), QStringLiteral("Rubino"),
                              &error));
        // The system's reason inside the parentheses varies, so only the text before and after it
        // is compared.
        QVERIFY2(error.startsWith(QStringLiteral(
                     "Impossibile assegnare il modello \"Rubino\" alla scheda 4: il file "
                     "Retro_Etichette_Verticali/Retro_4.ini non si può scrivere (")),
                 qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(
                     "). Il modello \"Rosso\" è stato copiato come \"Rubino\", ma non tutte le "
                     "sue schede sono passate al nuovo nome. La scheda 4 usa ancora \"Rosso\", il "
                     "cui file resta nella cartella.")),
                 qPrintable(error));
    }
    // Every card names a design that is there.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rosso.ini", "Rotto.ini", "Rubino.ini"}));
    // Card 1 moved to Rubino and card 4 still names Rosso, so both design files must stay for each
    // card's design to exist.
    QCOMPARE(DesignsOfCards(), (QStringList{"Rubino", "Bianco", "", "Rosso"}));
    QCOMPARE(FileBytes(Back(4)), FullBackLabel("Rosso"));

    // When not one card could move, the rename is taken back whole.
    QVERIFY(WriteBytes(Back(1), "[Modello]\nNome=Rosso\n"));
    QVERIFY(QFile::remove(DesignPath(QStringLiteral("Rubino"))));
    {
        // This time the whole back-label folder is read-only, so card 1 cannot move either and no
        // card reaches the new name.
        const ReadOnlyFolder readOnly(folder);
        QString error;
        QVERIFY(!RenameDesign(dir_, Vertical, QStringLiteral("Rosso"), QStringLiteral("Rubino"),
                              &error));
        QVERIFY2(error.endsWith(QStringLiteral(". Il modello \"Rosso\" non è stato rinominato.")),
                 qPrintable(error));
    }
    // With no card moved, the copy is removed and Rosso keeps its file and all its cards.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rosso.ini", "Rotto.ini"}));
    QCOMPARE(DesignsOfCards(), (QStringList{"Rosso", "Bianco", "", "Rosso"}));
}

void TestDesignCards::deleteMovesCardsThenRemovesTheFile() {
    // A file that is not a design sits in the folder; deleting a design must remove only that
    // design's .ini file.
    QVERIFY(WriteBytes(DesignFolder(dir_, Vertical).filePath(QStringLiteral("carta.png")), "png"));
    QVERIFY(KeepLastDesign(dir_, Vertical, QStringLiteral("Rosso")));
    QString error;
    QVERIFY2(
        DeleteDesign(dir_, Vertical, QStringLiteral("Rosso"), QStringLiteral("Bianco"), &error),
        qPrintable(error));
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rotto.ini", "carta.png"}));
    QCOMPARE(DesignsOfCards(), (QStringList{"Bianco", "Bianco", "", "Bianco"}));
    QCOMPARE(FileBytes(Back(4)), FullBackLabel("Bianco"));
    // The deleted design was the last one used; afterwards no last design is kept, not even the
    // design its cards moved to.
    QCOMPARE(LastDesign(dir_, Vertical), QString());

    // To the standard: the design's line goes, the section stays for the line it also holds.
    QVERIFY2(DeleteDesign(dir_, Vertical, QStringLiteral("Bianco"), QString(), &error),
             qPrintable(error));
    QCOMPARE(DesignFiles(), (QStringList{"Rotto.ini", "carta.png"}));
    QCOMPARE(DesignsOfCards(), (QStringList{"", "", "", ""}));
    // The empty-name form of FullBackLabel is the expected result: the same file minus the Nome
    // line.
    QCOMPARE(FileBytes(Back(4)), FullBackLabel(QByteArray()));
    // A damaged design is deleted like any other: nothing of it needs reading.
    QVERIFY2(DeleteDesign(dir_, Vertical, QStringLiteral("Rotto"), QString(), &error),
             qPrintable(error));
    QCOMPARE(DesignFiles(), QStringList{"carta.png"});
}

void TestDesignCards::deleteRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("moveCardsTo");
    QTest::addColumn<QString>("error");
    // The adapted standard is built in, so it cannot be deleted even with no card to move.
    QTest::newRow("a built-in design")
        << AdaptedStandardDesignName() << QString()
        << QStringLiteral(
               "Il modello \"Standard, testi adattati\" è di Brindora: non si può eliminare.");
    QTest::newRow("a design not there")
        << QStringLiteral("Verde") << QString()
        << QStringLiteral("Il modello \"Verde\" non è nella cartella Modelli_Etichette_Verticali.");
    // A design cannot take its own cards while it is being deleted.
    QTest::newRow("its cards to itself")
        << QStringLiteral("Rosso") << QStringLiteral("Rosso")
        << QStringLiteral("Le schede del modello \"Rosso\" non possono passare al modello stesso "
                          "che si elimina.");
    // When the target check fails, the error gains a closing sentence saying the design was not
    // deleted.
    QTest::newRow("its cards to a design not there")
        << QStringLiteral("Rosso") << QStringLiteral("Verde")
        << QStringLiteral("Il modello \"Verde\" non è nella cartella "
                          "Modelli_Etichette_Verticali. Il modello \"Rosso\" non è stato "
                          "eliminato.");
}

void TestDesignCards::deleteRefused() {
    QFETCH(QString, name);
    QFETCH(QString, moveCardsTo);
    QFETCH(QString, error);
    QString told;
    QVERIFY(!DeleteDesign(dir_, Vertical, name, moveCardsTo, &told));
    QCOMPARE(told, error);
    // A refused delete leaves every design file and every card's design as they were.
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rosso.ini", "Rotto.ini"}));
    QCOMPARE(DesignsOfCards(), (QStringList{"Rosso", "Bianco", "", "Rosso"}));
}

void TestDesignCards::deleteRefusedWhenABackLabelCannotBeWritten() {
    QVERIFY(KeepLastDesign(dir_, Vertical, QStringLiteral("Rosso")));
    QString error;
    {
        const ReadOnlyFolder readOnly(dir_.filePath(BackLabelFolder(Vertical)));
        // Some users can write into a read-only folder; this probe finds out, and if it succeeds
        // the test is skipped, because the delete could not fail here.
        QFile probe(dir_.filePath(BackLabelFolder(Vertical) + QStringLiteral("/prova")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this user writes into read-only folders");
        }
        QVERIFY(!DeleteDesign(dir_, Vertical, QStringLiteral("Rosso"), QStringLiteral("Bianco"),
                              &error));
    }
    // Card 1 comes first in position order, so the delete fails on it before any card has been
    // rewritten.
    QVERIFY2(error.startsWith(QStringLiteral("Impossibile assegnare il modello \"Bianco\" alla "
                                             "scheda 1: il file "
                                             "Retro_Etichette_Verticali/Retro_1.ini non si può "
                                             "scrivere (")),
             qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("). Il modello \"Rosso\" non è stato eliminato.")),
             qPrintable(error));
    QCOMPARE(DesignFiles(), (QStringList{"Bianco.ini", "Rosso.ini", "Rotto.ini"}));
    // Neither card was rewritten, Rosso's file remains, and the last design is still Rosso.
    QCOMPARE(FileBytes(Back(1)), "[Modello]\nNome=Rosso\n");
    QCOMPARE(FileBytes(Back(4)), FullBackLabel("Rosso"));
    QCOMPARE(LastDesign(dir_, Vertical), QStringLiteral("Rosso"));
}

// Runs the tests with a non-GUI application object, since only files are touched.
QTEST_GUILESS_MAIN(TestDesignCards)
#include "tst_design_cards.moc"
