// The back label's data: the energy worked out from an analysis, the figures as the nutrition
// declaration prints them, the allergens of an ingredient list, the EAN-13's check digit, the
// address of an electronic label's page, and the per-card file, read and written byte by byte
// against files written here by hand.

#include "backlabel/BackLabel.h"
#include "backlabel/ELabel.h"
#include "backlabel/Ean.h"
#include "backlabel/Nutrition.h"
#include "backlabel/Packaging.h"
#include "support/DiskFull.h"
#include "support/Files.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A back label with every part given.
BackLabel FullBackLabel() {
    BackLabel back;
    back.ingredients = {Ingredient::Term(QStringLiteral("raw.grapes")),
                        Ingredient::Term(QStringLiteral("allergen.sulphites")),
                        Ingredient::Free(QStringLiteral("affinato in legno\\E220"))};
    back.freeText = QStringLiteral("Servire a 16-18 °C.\nDa uve raccolte a mano.");
    back[Analyte::Alcohol] = 13.5;
    back[Analyte::Sugar] = 2;
    back[Analyte::Acidity] = 5.5;
    back[Nutrient::EnergyKJ] = {328, false};
    back[Nutrient::Fat] = {std::nullopt, true};
    back[Nutrient::Carbohydrate] = {1.1, false};
    back[Nutrient::Salt] = {0.01, false};
    back[Component::Bottle] = QStringLiteral("GL 71");
    back[Component::Closure] = QStringLiteral("FOR 51");
    back[Component::Capsule] = QStringLiteral("C/ALU 90");
    return back;
}

// The same, as the file holds it: every key in its order, empty when not given.
const QByteArray FullHead = "[Retro]\n"
                            "Ingredienti=uve, conservanti e antiossidanti: SOLFITI, affinato in "
                            "legno\\\\E220\n"
                            "TestoLibero=Servire a 16-18 \xC2\xB0"
                            "C.\\nDa uve raccolte a mano.\n"
                            "\n[Analisi]\nAlcol=13.5\nZuccheri=2\nAcidita=5.5\nGlicerolo=\n"
                            "\n[Nutrizione]\nEnergiaKJ=328\nEnergiaKcal=\nGrassi=trascurabile\n"
                            "Saturi=\nCarboidrati=1.1\nZuccheri=\nProteine=\nSale=0.01\n"
                            "\n[Imballaggio]\nBottiglia=GL 71\nTappo=FOR 51\nCapsula=C/ALU 90\n"
                            "Gabbietta=\nEtichetta=\n";
const QByteArray FullItems = "\n[Ingredienti]\nVoce1=raw.grapes\nVoce2=allergen.sulphites\n"
                             "Voce3=libero:affinato in legno\\\\E220\n";
const QByteArray FullFile = FullHead + FullItems;

BackLabelRead Read(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadBackLabel(buffer);
}

// The keys of a file without anything given after [Retro]'s, as the file holds them.
const QByteArray EmptySections = "\n[Analisi]\nAlcol=\nZuccheri=\nAcidita=\nGlicerolo=\n"
                                 "\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=\nSaturi=\n"
                                 "Carboidrati=\nZuccheri=\nProteine=\nSale=\n"
                                 "\n[Imballaggio]\nBottiglia=\nTappo=\nCapsula=\nGabbietta=\n"
                                 "Etichetta=\n";

// Bytes as a C string literal writes them, for a failure's message.
QString Shown(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += QStringLiteral("\\n");
        else if (c == '\r')
            shown += QStringLiteral("\\r");
        else if (c == '\\')
            shown += QStringLiteral("\\\\");
        else if (byte < 0x20 || byte >= 0x7F)
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        else
            shown += QLatin1Char(c);
    }
    return u'"' + shown + u'"';
}

// What must hold of a back label read from a file: written, it reads back as the same back
// label (and so is written the same again), and its texts are trimmed. Empty when it holds.
QString WrittenBackFault(const BackLabel& read) {
    QStringList texts{read.ingredientsTyped, read.freeText};
    for (const Ingredient& item : read.ingredients)
        texts << item.text;
    for (const QString& text : texts) {
        if (text != text.trimmed())
            return QStringLiteral("a text is not trimmed: ") + Shown(text.toUtf8());
    }
    const QByteArray written = BackLabelText(read);
    const BackLabelRead again = Read(written);
    if (again.file != BackLabelFile::Read)
        return QStringLiteral("written as a damaged file: ") + Shown(written);
    if (!(again.backLabel == read))
        return QStringLiteral("written as a file that reads otherwise: ") + Shown(written);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(BackLabelFile)
Q_DECLARE_METATYPE(Nutrient)

class TestBackLabel : public QObject {
    Q_OBJECT
private slots:
    void energyFromTheAnalysis_data();
    void energyFromTheAnalysis();
    void figuresAreRoundedAsTheGuidanceSays_data();
    void figuresAreRoundedAsTheGuidanceSays();
    void userFiguresComeBeforeComputedOnes();
    void negligibleItemsGoIntoOneSentence();
    void allergensAreTheDictionarysTerms_data();
    void allergensAreTheDictionarysTerms();
    void theStatementKeepsTheFrontsWordsAndAddsTheIngredients_data();
    void theStatementKeepsTheFrontsWordsAndAddsTheIngredients();
    void typedFiguresAreItalian_data();
    void typedFiguresAreItalian();

    void eanCheckDigit_data();
    void eanCheckDigit();
    void baseAddress_data();
    void baseAddress();
    void pageNamesFollowOrientationPositionAndLot_data();
    void pageNamesFollowOrientationPositionAndLot();
    void pageAddressesAreWhatAPhoneReads();
    void baseAddressIsKeptInBrindoraIni();

    void fileIsWrittenAsExpected();
    void fileReadsBack();
    void codesAreWrittenOnlyWhenGiven();
    void handWrittenVariantsRead();
    void damagedFilesReadAsEmpty_data();
    void damagedFilesReadAsEmpty();
    void linesOfLaterVersionsAreKept();
    void theListGivesWayToATextChangedElsewhere_data();
    void theListGivesWayToATextChangedElsewhere();
    void whatReadsIsWrittenBackToReadTheSame_data();
    void whatReadsIsWrittenBackToReadTheSame();
    void randomFilesAreWrittenBackToReadTheSame();
    void missingFileAndFolder();
    void failedWriteLeavesTheOldFile();
    void packagingCodes();
};

void TestBackLabel::energyFromTheAnalysis_data() {
    QTest::addColumn<double>("alcohol");
    QTest::addColumn<double>("sugar");
    QTest::addColumn<double>("acidity");
    QTest::addColumn<double>("glycerol");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("carbohydrate");
    QTest::addColumn<QString>("sugars");
    // Worked by hand, per 100 ml: ethanol = % vol x 0.789 g; sugar, acids and glycerol are
    // g/l / 10; kJ = 29 ethanol + 17 sugar + 13 acids + 10 glycerol, kcal = 7, 4, 3, 2.4.
    // 13.5 x 0.789 = 10.6515 g: 308.8935 + 3.4 = 312.29 kJ; 74.5605 + 0.8 = 75.36 kcal.
    QTest::newRow("dry red 13,5% vol, 2 g/l")
        << 13.5 << 2.0 << -1.0 << -1.0 << QStringLiteral("E = 312 kJ / 75 kcal (100 ml)")
        << QStringLiteral("<0,5 g") << QStringLiteral("<0,5 g");
    // 14 x 0.789 = 11.046 g: 320.334 + 153 = 473.33 kJ; 77.322 + 36 = 113.32 kcal.
    QTest::newRow("sweet 14% vol, 90 g/l")
        << 14.0 << 90.0 << -1.0 << -1.0 << QStringLiteral("E = 473 kJ / 113 kcal (100 ml)")
        << QStringLiteral("9,0 g") << QStringLiteral("9,0 g");
    // 12 x 0.789 = 9.468 g: 274.572 + 13.6 = 288.17 kJ; 66.276 + 3.2 = 69.48 kcal.
    QTest::newRow("sparkling brut 12% vol, 8 g/l")
        << 12.0 << 8.0 << -1.0 << -1.0 << QStringLiteral("E = 288 kJ / 69 kcal (100 ml)")
        << QStringLiteral("0,8 g") << QStringLiteral("0,8 g");
    // With acidity 5.5 and glycerol 9 g/l: + 7.15 + 9 = 328.44 kJ; + 1.65 + 2.16 = 79.17 kcal;
    // carbohydrate 0.2 + 0.9 = 1.1 g, glycerol being a polyol.
    QTest::newRow("dry red with acidity and glycerol")
        << 13.5 << 2.0 << 5.5 << 9.0 << QStringLiteral("E = 328 kJ / 79 kcal (100 ml)")
        << QStringLiteral("1,1 g") << QStringLiteral("<0,5 g");
    // No sugar given counts none: 10.6515 g of ethanol alone, 308.89 kJ, 74.56 kcal.
    QTest::newRow("strength alone")
        << 13.5 << -1.0 << -1.0 << -1.0 << QStringLiteral("E = 309 kJ / 75 kcal (100 ml)")
        << QStringLiteral("0 g") << QStringLiteral("0 g");
    QTest::newRow("no strength: nothing computed")
        << -1.0 << 90.0 << 5.0 << 8.0 << QString() << QString() << QString();
}

void TestBackLabel::energyFromTheAnalysis() {
    QFETCH(double, alcohol);
    QFETCH(double, sugar);
    QFETCH(double, acidity);
    QFETCH(double, glycerol);
    QFETCH(QString, energy);
    QFETCH(QString, carbohydrate);
    QFETCH(QString, sugars);
    BackLabel back;
    const auto given = [](double value) {
        return value < 0 ? Amount() : Amount(value);
    };
    back[Analyte::Alcohol] = given(alcohol);
    back[Analyte::Sugar] = given(sugar);
    back[Analyte::Acidity] = given(acidity);
    back[Analyte::Glycerol] = given(glycerol);
    QCOMPARE(EnergyStatement(back), energy);
    const auto figure = [&back](Nutrient nutrient) {
        const Amount amount = AmountOnLabel(back, nutrient);
        return amount ? NutrientFigure(nutrient, *amount) : QString();
    };
    QCOMPARE(figure(Nutrient::Carbohydrate), carbohydrate);
    QCOMPARE(figure(Nutrient::Sugars), sugars);
    QCOMPARE(IsComputed(back, Nutrient::EnergyKcal), !energy.isEmpty());
    // Nothing is computed for what no analysis gives.
    QCOMPARE(figure(Nutrient::Fat), QString());
    QCOMPARE(figure(Nutrient::Protein), QString());
}

void TestBackLabel::figuresAreRoundedAsTheGuidanceSays_data() {
    QTest::addColumn<Nutrient>("nutrient");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("printed");
    QTest::newRow("kJ to the whole") << Nutrient::EnergyKJ << 312.5 << QStringLiteral("313 kJ");
    QTest::newRow("kcal to the whole")
        << Nutrient::EnergyKcal << 75.49 << QStringLiteral("75 kcal");
    QTest::newRow("sugars from 10 g: the gram")
        << Nutrient::Sugars << 12.5 << QStringLiteral("13 g");
    QTest::newRow("sugars 10 g") << Nutrient::Sugars << 10.0 << QStringLiteral("10 g");
    QTest::newRow("sugars under 10 g: a tenth")
        << Nutrient::Sugars << 9.04 << QStringLiteral("9,0 g");
    QTest::newRow("a stored 1,05 rounds up")
        << Nutrient::Carbohydrate << 1.05 << QStringLiteral("1,1 g");
    QTest::newRow("carbohydrate just above 0,5")
        << Nutrient::Carbohydrate << 0.51 << QStringLiteral("0,5 g");
    QTest::newRow("carbohydrate 0,5: under")
        << Nutrient::Carbohydrate << 0.5 << QStringLiteral("<0,5 g");
    QTest::newRow("fat nought") << Nutrient::Fat << 0.0 << QStringLiteral("0 g");
    QTest::newRow("protein 0,2") << Nutrient::Protein << 0.2 << QStringLiteral("<0,5 g");
    QTest::newRow("saturates 0,1: under") << Nutrient::Saturates << 0.1 << QStringLiteral("<0,1 g");
    QTest::newRow("saturates 0,14") << Nutrient::Saturates << 0.14 << QStringLiteral("0,1 g");
    QTest::newRow("saturates 11,6") << Nutrient::Saturates << 11.6 << QStringLiteral("12 g");
    QTest::newRow("salt from 1 g: a tenth") << Nutrient::Salt << 1.26 << QStringLiteral("1,3 g");
    QTest::newRow("salt under 1 g: a hundredth")
        << Nutrient::Salt << 0.014 << QStringLiteral("0,01 g");
    QTest::newRow("salt 0,0125: under") << Nutrient::Salt << 0.0125 << QStringLiteral("<0,01 g");
}

void TestBackLabel::figuresAreRoundedAsTheGuidanceSays() {
    QFETCH(Nutrient, nutrient);
    QFETCH(double, amount);
    QFETCH(QString, printed);
    QCOMPARE(NutrientFigure(nutrient, amount), printed);
}

// A figure the user typed prints instead of the computed one; what is left empty is computed.
void TestBackLabel::userFiguresComeBeforeComputedOnes() {
    BackLabel back;
    back[Analyte::Alcohol] = 13.5;
    back[Analyte::Sugar] = 2;
    back[Nutrient::EnergyKcal] = {76, false};
    QCOMPARE(EnergyStatement(back), QStringLiteral("E = 312 kJ / 76 kcal (100 ml)"));
    QVERIFY(IsComputed(back, Nutrient::EnergyKJ));
    QVERIFY(!IsComputed(back, Nutrient::EnergyKcal));
    // Without the analysis only the user's figures print: half an energy value is none.
    back[Analyte::Alcohol].reset();
    QCOMPARE(EnergyStatement(back), QString());
    back[Nutrient::EnergyKJ] = {318, false};
    QCOMPARE(EnergyStatement(back), QStringLiteral("E = 318 kJ / 76 kcal (100 ml)"));
}

void TestBackLabel::negligibleItemsGoIntoOneSentence() {
    BackLabel back;
    QVERIFY(!HasNutritionTable(back));
    QCOMPARE(NegligibleStatement(back), QString());
    back[Nutrient::Fat].negligible = true;
    QCOMPARE(NegligibleStatement(back),
             QStringLiteral("Contiene quantità trascurabili di grassi."));
    back[Nutrient::Saturates].negligible = true;
    back[Nutrient::Protein].negligible = true;
    back[Nutrient::Salt].negligible = true;
    QCOMPARE(NegligibleStatement(back),
             QStringLiteral("Contiene quantità trascurabili di grassi, acidi grassi saturi, "
                            "proteine e sale."));
    QVERIFY(HasNutritionTable(back));
    // The table lacks what neither the user nor the analysis gives.
    QCOMPARE(MissingNutrients(back),
             (QStringList{QStringLiteral("energia in kJ"), QStringLiteral("energia in kcal"),
                          QStringLiteral("Carboidrati"), QStringLiteral("di cui zuccheri")}));
    back[Analyte::Alcohol] = 12;
    QCOMPARE(MissingNutrients(back), QStringList());
}

namespace {

// The list as it prints, its allergens between stars.
QString Marked(const IngredientList& list, const QString& language = QStringLiteral("it")) {
    QString marked;
    for (const IngredientRun& run : IngredientRuns(list, language))
        marked += run.allergen ? u'*' + run.text + u'*' : run.text;
    return marked;
}

} // namespace

// Lists typed by hand, as files of earlier versions keep them, read into the dictionary's terms:
// an allergen is one by what it is, not by its case; abbreviations in capitals are none; a
// text the dictionary does not know stays as typed and is never an allergen.
void TestBackLabel::allergensAreTheDictionarysTerms_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QStringList>("free");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("statement");
    QTest::newRow("lower case, egg as a fining agent")
        << QStringLiteral("conservanti: anidride solforosa; chiarificanti: proteine dell'uovo")
        << QStringLiteral("conservanti e antiossidanti: *anidride solforosa*, *proteina dell'uovo*")
        << QStringLiteral("preservatives and antioxidants: *sulphur dioxide*, *egg protein*")
        << QStringList() << QStringList{QStringLiteral("chiarificanti")}
        << QStringLiteral("Contiene solfiti e uovo");
    QTest::newRow("capital abbreviations are no allergen")
        << QStringLiteral("uve, MCR, conservanti: SOLFITI, stabilizzanti: CMC, gas "
                          "d'imballaggio: CO2.")
        << QStringLiteral("uve, mosto di uve concentrato rettificato, conservanti e "
                          "antiossidanti: *solfiti*, stabilizzanti: carbossimetilcellulosa, gas "
                          "d'imballaggio: anidride carbonica")
        << QStringLiteral("grapes, rectified concentrated grape must, preservatives and "
                          "antioxidants: *sulphites*, stabilising agents: carboxymethylcellulose, "
                          "packaging gases: carbon dioxide")
        << QStringList() << QStringList() << QStringLiteral("Contiene solfiti");
    QTest::newRow("lysozyme and milk, an E-number in brackets, one category for two")
        << QStringLiteral("Ingredienti: uve, regolatore di acidità: acido tartarico (E 334), "
                          "acido citrico, LISOZIMA, caseina del latte")
        << QStringLiteral("uve, regolatori di acidità: acido tartarico, acido citrico, "
                          "conservanti e antiossidanti: *lisozima da uovo*, *caseina del latte*")
        << QStringLiteral("grapes, acidity regulators: tartaric acid, citric acid, preservatives "
                          "and antioxidants: *egg lysozyme*, *milk casein*")
        << QStringList() << QStringList() << QStringLiteral("Contiene uovo e latte");
    QTest::newRow("a name two categories share goes by the one written")
        << QStringLiteral("stabilizzanti: acido citrico, gomma arabica")
        << QStringLiteral("stabilizzanti: acido citrico, gomma arabica")
        << QStringLiteral("stabilising agents: citric acid, gum arabic") << QStringList()
        << QStringList() << QString();
    QTest::newRow("what the dictionary does not know stays, and is no allergen")
        << QStringLiteral("uve (Nebbiolo, Barbera), chiarificanti: caseinato di potassio (LATTE)")
        << QStringLiteral("uve (Nebbiolo, Barbera), chiarificanti: caseinato di potassio (LATTE)")
        << QStringLiteral("uve (Nebbiolo, Barbera), chiarificanti: caseinato di potassio (LATTE)")
        << QStringList{QStringLiteral("uve (Nebbiolo, Barbera)"),
                       QStringLiteral("chiarificanti: caseinato di potassio (LATTE)")}
        << QStringList() << QString();
}

void TestBackLabel::allergensAreTheDictionarysTerms() {
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    QFETCH(QString, english);
    QFETCH(QStringList, free);
    QFETCH(QStringList, dropped);
    QFETCH(QString, statement);
    const IngredientsImport read = ImportIngredients(typed);
    QCOMPARE(Marked(read.list), printed);
    QCOMPARE(Marked(read.list, QStringLiteral("en")), english);
    QCOMPARE(read.free, free);
    QCOMPARE(read.dropped, dropped);
    QCOMPARE(AllergenStatement(QString(), read.list), statement);
}

void TestBackLabel::theStatementKeepsTheFrontsWordsAndAddsTheIngredients_data() {
    QTest::addColumn<QString>("stated"); // on the front
    QTest::addColumn<QString>("ingredients");
    QTest::addColumn<QStringList>("notStated");
    QTest::addColumn<QString>("statement");
    const QString milk =
        QStringLiteral("uve, conservanti: anidride solforosa, chiarificanti: caseina del latte");
    QTest::newRow("milk of the ingredients added to the front's sulphites")
        << QStringLiteral("Contiene solfiti") << milk << QStringList{QStringLiteral("latte")}
        << QStringLiteral("Contiene solfiti e latte");
    QTest::newRow("a front that names them all, as written")
        << QStringLiteral("Contiene: latte e solfiti.") << milk << QStringList()
        << QStringLiteral("Contiene: latte e solfiti.");
    QTest::newRow("another term of the same allergen names it")
        << QStringLiteral("Contiene anidride solforosa, albumina")
        << QStringLiteral("uve, SOLFITI, LISOZIMA DA UOVO") << QStringList()
        << QStringLiteral("Contiene anidride solforosa, albumina");
    QTest::newRow("several left out, the front's first")
        << QStringLiteral("Contiene solfiti")
        << QStringLiteral("uve, SOLFITI, LISOZIMA DA UOVO, caseina del LATTE")
        << QStringList{QStringLiteral("uovo"), QStringLiteral("latte")}
        << QStringLiteral("Contiene solfiti, uovo e latte");
    QTest::newRow("a front in capitals stays in capitals")
        << QStringLiteral("CONTIENE SOLFITI") << milk << QStringList{QStringLiteral("latte")}
        << QStringLiteral("CONTIENE SOLFITI E LATTE");
    QTest::newRow("a front that says it again in English")
        << QStringLiteral("Contiene solfiti / Contains sulphites") << milk
        << QStringList{QStringLiteral("latte")} << QStringLiteral("Contiene solfiti e latte");
    QTest::newRow("no statement on the front: the ingredients'")
        << QString() << milk << QStringList{QStringLiteral("solfiti"), QStringLiteral("latte")}
        << QStringLiteral("Contiene solfiti e latte");
    QTest::newRow("a lower-case allergen the front names")
        << QStringLiteral("Contiene solfiti") << QStringLiteral("uve, anidride solforosa")
        << QStringList() << QStringLiteral("Contiene solfiti");
}

// The one statement the back label, its screen and the electronic label's page print.
void TestBackLabel::theStatementKeepsTheFrontsWordsAndAddsTheIngredients() {
    QFETCH(QString, stated);
    QFETCH(QString, ingredients);
    QFETCH(QStringList, notStated);
    QFETCH(QString, statement);
    const IngredientList list = ImportIngredients(ingredients).list;
    QCOMPARE(AllergensNotStated(stated, list), notStated);
    QCOMPARE(AllergenStatement(stated, list), statement);
    QCOMPARE(AllergensNotStated(statement, list), QStringList());
}

void TestBackLabel::typedFiguresAreItalian_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read"); // -1: none
    QTest::newRow("comma") << QStringLiteral("13,5") << 13.5;
    QTest::newRow("period as the comma") << QStringLiteral("13.5") << 13.5;
    QTest::newRow("whole") << QStringLiteral(" 90 ") << 90.0;
    QTest::newRow("leading comma") << QStringLiteral(",5") << 0.5;
    QTest::newRow("trailing comma") << QStringLiteral("12,") << 12.0;
    QTest::newRow("thousands are no figure") << QStringLiteral("1.000,5") << -1.0;
    QTest::newRow("words") << QStringLiteral("tredici") << -1.0;
    QTest::newRow("negative") << QStringLiteral("-2") << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
}

void TestBackLabel::typedFiguresAreItalian() {
    QFETCH(QString, typed);
    QFETCH(double, read);
    const Amount amount = ReadTypedAmount(typed);
    QCOMPARE(amount.value_or(-1), read);
    if (amount)
        QCOMPARE(ReadTypedAmount(TypedAmount(amount)), amount);
}

void TestBackLabel::fileIsWrittenAsExpected() {
    QCOMPARE(BackLabelText(FullBackLabel()), FullFile);
    QTemporaryDir folder;
    QVERIFY(WriteBackLabel(QDir(folder.path()), Orientation::Orizzontale, 7, FullBackLabel()));
    QCOMPARE(FileBytes(folder.filePath(QStringLiteral("Retro_Etichette_Orizzontali/Retro_7.ini"))),
             FullFile);
    QCOMPARE(BackLabelPath(QDir(folder.path()), Orientation::Verticale, 12),
             folder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_12.ini")));
}

void TestBackLabel::fileReadsBack() {
    const BackLabelRead read = Read(FullFile);
    QCOMPARE(read.file, BackLabelFile::Read);
    QVERIFY(read.backLabel == FullBackLabel());
    QVERIFY(!read.backLabel.isEmpty());
    QVERIFY(Read("[Retro]\nIngredienti=\n").backLabel.isEmpty());
}

// What a person may type into the file with an editor reads as well.
void TestBackLabel::handWrittenVariantsRead() {
    const BackLabelRead read = Read(
        "\xEF\xBB\xBF; la retro del Barolo\r\n[Analisi]\r\nAlcol = 14\r\n\r\n"
        "[Imballaggio]\r\nBottiglia=GL 72\r\n[Retro]\r\nTestoLibero=Riga\\\\uno\\nRiga due\r\n");
    QCOMPARE(read.file, BackLabelFile::Read);
    QCOMPARE(read.backLabel[Analyte::Alcohol], Amount(14));
    QCOMPARE(read.backLabel[Component::Bottle], QStringLiteral("GL 72"));
    QCOMPARE(read.backLabel.freeText, QStringLiteral("Riga\\uno\nRiga due"));
    QVERIFY(!read.backLabel[Analyte::Sugar]);
}

void TestBackLabel::damagedFilesReadAsEmpty_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not UTF-8") << QByteArray("[Retro]\nIngredienti=uve, solfiti \xE8\n");
    QTest::newRow("a comma in a number") << QByteArray("[Analisi]\nAlcol=13,5\n");
    QTest::newRow("words for a number") << QByteArray("[Nutrizione]\nEnergiaKJ=molti\n");
    QTest::newRow("a negative figure") << QByteArray("[Analisi]\nZuccheri=-2\n");
    QTest::newRow("negligible energy") << QByteArray("[Nutrizione]\nEnergiaKJ=trascurabile\n");
    QTest::newRow("a key before any section") << QByteArray("Alcol=13\n[Analisi]\n");
    QTest::newRow("a line that is no key") << QByteArray("[Retro]\nIngredienti uve\n");
    QTest::newRow("cut in the middle") << QByteArray(FullFile.left(60)) + "\xC3";
    QTest::newRow("a switch that is neither 0 nor 1") << QByteArray("[Codici]\nELabel=sì\n");
}

void TestBackLabel::damagedFilesReadAsEmpty() {
    QFETCH(QByteArray, bytes);
    const BackLabelRead read = Read(bytes);
    QCOMPARE(read.file, BackLabelFile::Damaged);
    QVERIFY(read.backLabel == BackLabel());
}

// A section or key of a later version survives a write, in a known section and in one of
// its own.
void TestBackLabel::linesOfLaterVersionsAreKept() {
    const QByteArray later = "[Retro]\nIngredienti=uve\nLingua=it\n[Codici]\nEAN=8001234567891\n"
                             "QR=https://e.example/vino\n[Analisi]\nAlcol=12\n"
                             "[Ambiente]\nCO2=0.9\n";
    const BackLabelRead read = Read(later);
    QCOMPARE(read.file, BackLabelFile::Read);
    QCOMPARE(read.backLabel.ean, QStringLiteral("8001234567891"));
    QCOMPARE(BackLabelText(read.backLabel),
             QByteArray("[Retro]\nIngredienti=uve\nTestoLibero=\nLingua=it\n"
                        "\n[Analisi]\nAlcol=12\nZuccheri=\nAcidita=\nGlicerolo=\n"
                        "\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=\nSaturi=\n"
                        "Carboidrati=\nZuccheri=\nProteine=\nSale=\n"
                        "\n[Imballaggio]\nBottiglia=\nTappo=\nCapsula=\nGabbietta=\nEtichetta=\n"
                        "\n[Codici]\nEAN=8001234567891\nStampaEAN=0\nELabel=0\n"
                        "QR=https://e.example/vino\n"
                        "\n[Ingredienti]\nVoce1=raw.grapes\n"
                        "\n[Ambiente]\nCO2=0.9\n"));
}

// The list is kept with its text for earlier versions; a text an earlier version changed, or
// a list with a term this version does not know, gives way to the text, which is then read
// again and marked as typed by hand, written back as it was until the user has seen it.
void TestBackLabel::theListGivesWayToATextChangedElsewhere_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");     // ingredientsTyped
    QTest::addColumn<QStringList>("terms"); // the list: ids, or "libero:" and the text
    QTest::addColumn<QByteArray>("written");
    const QByteArray list = "\n[Ingredienti]\nVoce1=raw.grapes\nVoce2=allergen.sulphites\n";
    QTest::newRow("the list and its text agree")
        << "[Retro]\nIngredienti=uve, conservanti e antiossidanti: SOLFITI\n" + list << QString()
        << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("allergen.sulphites")}
        << "[Retro]\nIngredienti=uve, conservanti e antiossidanti: SOLFITI\nTestoLibero=\n" +
               EmptySections + list;
    QTest::newRow("an earlier version changed the text")
        << "[Retro]\nIngredienti=uve, SOLFITI, acido tartarico\n" + list
        << QStringLiteral("uve, SOLFITI, acido tartarico")
        << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("allergen.sulphites"),
                       QStringLiteral("acid.tartaric")}
        << "[Retro]\nIngredienti=uve, SOLFITI, acido tartarico\nTestoLibero=\n" + EmptySections;
    QTest::newRow("a term of a later version")
        << QByteArray("[Retro]\nIngredienti=uve, resina\n[Ingredienti]\nVoce1=raw.grapes\n"
                      "Voce2=other.resin_2031\n")
        << QString() << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("libero:resina")}
        << "[Retro]\nIngredienti=uve, resina\nTestoLibero=\n" + EmptySections +
               "\n[Ingredienti]\nVoce1=raw.grapes\nVoce2=libero:resina\n";
    QTest::newRow("items out of order and numbered with gaps")
        << QByteArray("[Retro]\nIngredienti=uve, conservanti e antiossidanti: SOLFITI\n"
                      "[Ingredienti]\nVoce7=allergen.sulphites\nVoce2=raw.grapes\n")
        << QString()
        << QStringList{QStringLiteral("raw.grapes"), QStringLiteral("allergen.sulphites")}
        << "[Retro]\nIngredienti=uve, conservanti e antiossidanti: SOLFITI\nTestoLibero=\n" +
               EmptySections + list;
}

void TestBackLabel::theListGivesWayToATextChangedElsewhere() {
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QStringList, terms);
    QFETCH(QByteArray, written);
    const BackLabelRead read = Read(file);
    QCOMPARE(read.file, BackLabelFile::Read);
    QCOMPARE(read.backLabel.ingredientsTyped, typed);
    QStringList items;
    for (const Ingredient& item : read.backLabel.ingredients)
        items << (item.isFree() ? QStringLiteral("libero:") + item.text : item.term);
    QCOMPARE(items, terms);
    QCOMPARE(BackLabelText(read.backLabel), written);
}

void TestBackLabel::whatReadsIsWrittenBackToReadTheSame_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");
    const QByteArray uve = "[Retro]\nIngredienti=uve\nTestoLibero=\n";
    const QByteArray grapes = "\n[Ingredienti]\nVoce1=raw.grapes\n";
    QTest::newRow("a key of nothing but a blank")
        << QByteArray("[Retro]\n =x\nIngredienti=uve\n") << uve + " =x\n" + EmptySections + grapes;
    QTest::newRow("a tab before the = of an empty key, an empty value")
        << QByteArray("[Ambiente]\n\t=\n")
        << "[Retro]\nIngredienti=\nTestoLibero=\n" + EmptySections + "\n[Ambiente]\n =\n";
    QTest::newRow("blanks around keys, values and sections")
        << QByteArray("[ Retro ]  \n  Ingredienti \t= uve \t\n") << uve + EmptySections + grapes;
    QTest::newRow("an escaped blank at the start")
        << QByteArray("[Retro]\nIngredienti=\\ uve\n") << uve + EmptySections + grapes;
    QTest::newRow("escaped line breaks at the edges")
        << QByteArray("[Retro]\nIngredienti=\\nuve\\n\\n\n") << uve + EmptySections + grapes;
    QTest::newRow("a backslash at the end, before blanks")
        << QByteArray("[Retro]\nIngredienti=uve\\ \t\n")
        << "[Retro]\nIngredienti=uve\\\\\nTestoLibero=\n" + EmptySections +
               "\n[Ingredienti]\nVoce1=libero:uve\\\\\n";
    QTest::newRow("an escaped backslash before a line break")
        << QByteArray("[Retro]\nTestoLibero=a\\\\\\nb\n")
        << "[Retro]\nIngredienti=\nTestoLibero=a\\\\\\nb\n" + EmptySections;
    QTest::newRow("a lone CR inside a text")
        << QByteArray("[Retro]\r\nTestoLibero=Riga uno\rRiga due\r\n")
        << "[Retro]\nIngredienti=\nTestoLibero=Riga uno\rRiga due\n" + EmptySections;
    QTest::newRow("CRs at a line's end")
        << QByteArray("[Retro]\r\r\nIngredienti=uve\r\r\n") << uve + EmptySections + grapes;
    QTest::newRow("a byte-order mark, comments, a number with zeros")
        << QByteArray("\xEF\xBB\xBF; retro\n# nota\n[Analisi]\nAlcol=013.50\nZuccheri=-0\n")
        << QByteArray("[Retro]\nIngredienti=\nTestoLibero=\n\n[Analisi]\nAlcol=13.5\nZuccheri=0\n"
                      "Acidita=\nGlicerolo=\n\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=\n"
                      "Saturi=\nCarboidrati=\nZuccheri=\nProteine=\nSale=\n\n[Imballaggio]\n"
                      "Bottiglia=\nTappo=\nCapsula=\nGabbietta=\nEtichetta=\n");
    QTest::newRow("lines of other versions, their sections out of order")
        << QByteArray("[Ambiente]\nCO2=0.9\n[Imballaggio]\nRiciclo=sì\n[Retro]\n"
                      "Nota=a\\nb\\ \n[Ambiente]\nSO2= 80 \n[Codici]\nQR=\n")
        << QByteArray("[Retro]\nIngredienti=\nTestoLibero=\nNota=a\\nb\\\n"
                      "\n[Analisi]\nAlcol=\nZuccheri=\nAcidita=\nGlicerolo=\n"
                      "\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=\nSaturi=\nCarboidrati=\n"
                      "Zuccheri=\nProteine=\nSale=\n"
                      "\n[Imballaggio]\nBottiglia=\nTappo=\nCapsula=\nGabbietta=\nEtichetta="
                      "\nRiciclo=s\xC3\xAC\n"
                      "\n[Codici]\nEAN=\nStampaEAN=0\nELabel=0\nQR=\n"
                      "\n[Ambiente]\nCO2=0.9\nSO2=80\n");
    QTest::newRow("sections of other versions with brackets and =")
        << QByteArray("[[x]]\nk=v\n[a=b]\n =[y]\n")
        << "[Retro]\nIngredienti=\nTestoLibero=\n" + EmptySections +
               "\n[[x]]\nk=v\n\n[a=b]\n =[y]\n";
    QTest::newRow("empty values and switches")
        << QByteArray("[Nutrizione]\nGrassi=\nSale= \n"
                      "[Codici]\nEAN=\nStampaEAN=\n")
        << "[Retro]\nIngredienti=\nTestoLibero=\n" + EmptySections;
}

// Whatever reads is written so that it reads the same: a key of nothing but blanks, escapes at
// the edges of a text, carriage returns, lines and sections of other versions in any order.
// Nothing is escaped that earlier versions would read otherwise.
void TestBackLabel::whatReadsIsWrittenBackToReadTheSame() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    const BackLabelRead read = Read(file);
    QCOMPARE(read.file, BackLabelFile::Read);
    QCOMPARE(BackLabelText(read.backLabel), written);
    const QString fault = WrittenBackFault(read.backLabel);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Files put together at random from the pieces that make files hard to read: whatever reads is
// written back to read the same.
void TestBackLabel::randomFilesAreWrittenBackToReadTheSame() {
    enum class Kind { Text, Number, Nutrient, Switch, Raw };
    struct Key {
        const char* name;
        Kind kind;
    };
    static const Key Keys[] = {
        {"Ingredienti", Kind::Text}, {"TestoLibero", Kind::Text}, {"Alcol", Kind::Number},
        {"Zuccheri", Kind::Number},  {"Grassi", Kind::Nutrient},  {"Sale", Kind::Nutrient},
        {"StampaEAN", Kind::Switch}, {"ELabel", Kind::Switch},    {"Bottiglia", Kind::Raw},
        {"EAN", Kind::Raw},          {"Lingua", Kind::Raw},       {"", Kind::Raw},
        {"[k", Kind::Raw},           {"a\rb", Kind::Raw},         {"Voce1", Kind::Text},
        {"Voce2", Kind::Text},       {"Voce01", Kind::Text}};
    static const char* const Sections[] = {"Retro",  "Analisi",  "Nutrizione", "Imballaggio",
                                           "Codici", "Ambiente", "a=b",        "[x]",
                                           "",       "x]\r",     "Ingredienti"};
    static const char* const Numbers[] = {"", "0", "-0", "13.5", "007.50", ".5", "2."};
    static const char* const Switches[] = {"", "0", "1"};
    static const char* const Pads[] = {"", " ", "\t", "  \t"};
    static const char* const Ends[] = {"\n", "\r\n", "\r\r\n"};
    static const QByteArray Pieces[] = {"a",
                                        "uve",
                                        "libero:",
                                        "raw.grapes",
                                        "allergen.egg",
                                        ", ",
                                        ": ",
                                        "SOLFITI",
                                        "\xC3\xA9",
                                        " ",
                                        "\t",
                                        "\\",
                                        "\\\\",
                                        "\\n",
                                        "n",
                                        "\r",
                                        "=",
                                        "[",
                                        "]",
                                        ";",
                                        "#",
                                        "\\ ",
                                        "\xC2\xA0",
                                        "\xE2\x80\xA8",
                                        "\xEF\xBB\xBF",
                                        QByteArray("\0", 1),
                                        "\x01"};

    QRandomGenerator random(28);
    const auto pick = [&random](const auto& list) -> const auto& {
        return list[random.bounded(int(std::size(list)))];
    };
    const auto text = [&] {
        QByteArray text;
        for (int n = random.bounded(7); n > 0; --n)
            text += pick(Pieces);
        return text;
    };
    int readable = 0;
    for (int run = 0; run < 20000; ++run) {
        QByteArray file = random.bounded(4) == 0 ? "\xEF\xBB\xBF" : "";
        for (int lines = 1 + random.bounded(10); lines > 0; --lines) {
            const int what = random.bounded(20);
            if (what < 6) {
                file += QByteArray(pick(Pads)) + '[' + pick(Pads) + pick(Sections) + pick(Pads) +
                        ']' + pick(Pads);
            } else if (what < 18) {
                const Key& key = pick(Keys);
                QByteArray value = key.kind == Kind::Number   ? QByteArray(pick(Numbers))
                                   : key.kind == Kind::Switch ? QByteArray(pick(Switches))
                                   : key.kind == Kind::Nutrient && random.bounded(2) == 0
                                       ? QByteArray("trascurabile")
                                   : key.kind == Kind::Nutrient ? QByteArray(pick(Numbers))
                                                                : text();
                file += pick(Pads) + QByteArray(key.name) + pick(Pads) + '=' + pick(Pads) + value +
                        pick(Pads);
            } else if (what < 19) {
                file += pick(Pads) + QByteArray(random.bounded(2) ? ";" : "#") + text();
            } else {
                file += pick(Pads);
            }
            if (lines > 1 || random.bounded(2))
                file += pick(Ends);
        }
        const BackLabelRead read = Read(file);
        if (read.file != BackLabelFile::Read)
            continue;
        ++readable;
        const QString fault = WrittenBackFault(read.backLabel);
        QVERIFY2(fault.isEmpty(), qPrintable(Shown(file) + QStringLiteral(": ") + fault));
    }
    // Enough of them read for the loop to mean something.
    QVERIFY2(readable > 2000, qPrintable(QString::number(readable)));
}

// The codes' section comes only with something in it, so the file of a card without codes is
// the same as before they existed; with them it reads back whole.
void TestBackLabel::codesAreWrittenOnlyWhenGiven() {
    QVERIFY(!BackLabelText(FullBackLabel()).contains("[Codici]"));
    BackLabel back = FullBackLabel();
    back.ean = QStringLiteral("8001234567897");
    back.printEan = true;
    back.eLabel = true;
    const QByteArray file =
        FullHead + "\n[Codici]\nEAN=8001234567897\nStampaEAN=1\nELabel=1\n" + FullItems;
    QCOMPARE(BackLabelText(back), file);
    const BackLabelRead read = Read(file);
    QCOMPARE(read.file, BackLabelFile::Read);
    QVERIFY(read.backLabel == back);
    // Each alone makes a back label, and is written.
    BackLabel eLabelOnly;
    eLabelOnly.eLabel = true;
    QVERIFY(!eLabelOnly.isEmpty());
    QVERIFY(BackLabelText(eLabelOnly).endsWith("\n[Codici]\nEAN=\nStampaEAN=0\nELabel=1\n"));
    BackLabel eanOnly;
    eanOnly.ean = QStringLiteral("800123456789");
    QVERIFY(!eanOnly.isEmpty());
    QVERIFY(BackLabelText(eanOnly).endsWith("\n[Codici]\nEAN=800123456789\nStampaEAN=0\n"
                                            "ELabel=0\n"));
    // The bottles of the lot, for numbered labels, come with the codes and read back.
    BackLabel counted;
    counted.bottles = 3000;
    const QByteArray countedText = BackLabelText(counted);
    QVERIFY(countedText.endsWith("\n[Codici]\nEAN=\nStampaEAN=0\nELabel=0\nBottiglie=3000\n"));
    QCOMPARE(Read(countedText).backLabel.bottles, 3000);
    QCOMPARE(Read("[Codici]\nBottiglie=tremila\n").file, BackLabelFile::Damaged);
    // Written by hand: an empty switch is off.
    QVERIFY(!Read("[Codici]\nStampaEAN=\nELabel=1\n").backLabel.printEan);
}

void TestBackLabel::eanCheckDigit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("digits"); // the 13 digits; empty when it is no EAN-13
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("error");
    // 8 0 0 1 2 3 4 5 6 7 8 9 weighted 1, 3, 1, 3...: 8+0+0+3+2+9+4+15+6+21+8+27 = 103, so 7.
    QTest::newRow("valid") << "8001234567897"
                           << "8001234567897" << false << QString();
    QTest::newRow("valid, GS1's example") << "4006381333931"
                                          << "4006381333931" << false << QString();
    QTest::newRow("valid, check digit 0") << "8000123456700"
                                          << "8000123456700" << false << QString();
    QTest::newRow("12 digits completed") << "800123456789"
                                         << "8001234567897" << true << QString();
    QTest::newRow("wrong check digit")
        << "8001234567890" << QString() << false
        << "Il codice EAN 8001234567890 non è valido: la cifra di controllo dovrebbe essere 7, "
           "non 0.";
    QTest::newRow("two digits swapped") << "8001234576897" << QString() << false
                                        << "Il codice EAN 8001234576897 non è valido: la cifra di "
                                           "controllo dovrebbe essere 9, non 7.";
    QTest::newRow("a letter") << "80012345678A" << QString() << false
                              << "Il codice EAN contiene \"A\", che non è una cifra: scrivi solo "
                                 "le 12 o 13 cifre.";
    QTest::newRow("a letter O for a nought")
        << "8OO1234567897" << QString() << false
        << "Il codice EAN contiene \"O\", che non è una cifra: scrivi solo le 12 o 13 cifre.";
    QTest::newRow("digits of another script")
        << QStringLiteral("٨٠٠١٢٣٤٥٦٧٨٩") << QString() << false
        << QStringLiteral("Il codice EAN contiene \"٨\", che non è una cifra: scrivi solo le 12 "
                          "o 13 cifre.");
    QTest::newRow("blanks as printed under the bars")
        << "8 001234 567897" << QString() << false
        << "Il codice EAN contiene uno spazio: scrivi solo le cifre, di seguito.";
    QTest::newRow("11 digits") << "80012345678" << QString() << false
                               << "Il codice EAN ha 11 cifre: ne servono 13, oppure 12 e la cifra "
                                  "di controllo viene calcolata.";
    QTest::newRow("14 digits (a GTIN-14)")
        << "18001234567894" << QString() << false
        << "Il codice EAN ha 14 cifre: ne servono 13, oppure 12 e la cifra di controllo viene "
           "calcolata.";
    QTest::newRow("empty") << "" << QString() << false << "Manca il codice EAN.";
}

void TestBackLabel::eanCheckDigit() {
    QFETCH(QString, typed);
    QFETCH(QString, digits);
    QFETCH(bool, completed);
    QFETCH(QString, error);
    const EanCheck check = CheckEan(typed);
    QCOMPARE(check.digits, digits);
    QCOMPARE(check.completed, completed);
    QCOMPARE(check.error, error);
}

void TestBackLabel::baseAddress_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("slashAdded");
    QTest::addColumn<QString>("error"); // its beginning
    QTest::newRow("as it should be") << "https://www.cantinarossi.it/etichette/"
                                     << "https://www.cantinarossi.it/etichette/" << false << "";
    QTest::newRow("the slash added") << "  https://www.cantinarossi.it/etichette "
                                     << "https://www.cantinarossi.it/etichette/" << true << "";
    QTest::newRow("a bare site") << "http://cantinarossi.it"
                                 << "http://cantinarossi.it/" << true << "";
    QTest::newRow("no scheme") << "www.cantinarossi.it/etichette/"
                               << "" << false
                               << "\"www.cantinarossi.it/etichette/\" non è un indirizzo web";
    QTest::newRow("another scheme")
        << "ftp://cantinarossi.it/e/"
        << "" << false << "\"ftp://cantinarossi.it/e/\" non è un indirizzo web";
    QTest::newRow("a blank inside") << "https://cantinarossi.it/mie etichette/"
                                    << "" << false << "L'indirizzo non può contenere spazi.";
    QTest::newRow("a query") << "https://cantinarossi.it/e?p="
                             << "" << false << "L'indirizzo non può contenere \"?\"";
    QTest::newRow("a fragment") << "https://cantinarossi.it/e/#"
                                << "" << false << "L'indirizzo non può contenere \"?\"";
    QTest::newRow("too long") << "https://cantinarossi.it/" + QString(190, u'e') + "/"
                              << "" << false << "L'indirizzo è lungo 215 caratteri";
    QTest::newRow("nothing") << "  "
                             << "" << false << "";
    // Printed in the QR code of every bottle.
    QTest::newRow("a user name") << "https://mario@cantinarossi.it/e/"
                                 << "" << false
                                 << "L'indirizzo non può contenere un nome utente o una password";
    QTest::newRow("a user and password")
        << "https://mario:vendemmia@cantinarossi.it/e/"
        << "" << false << "L'indirizzo non può contenere un nome utente o una password";
}

void TestBackLabel::baseAddress() {
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(bool, slashAdded);
    QFETCH(QString, error);
    const BaseAddress checked = CheckBaseAddress(typed);
    QCOMPARE(checked.address, address);
    QCOMPARE(checked.slashAdded, slashAdded);
    QVERIFY2(error.isEmpty() ? checked.error.isEmpty() : checked.error.startsWith(error),
             qPrintable(checked.error));
}

void TestBackLabel::pageNamesFollowOrientationPositionAndLot_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("name");
    QTest::newRow("vertical, a lot") << Orientation::Verticale << 12 << "L24-07"
                                     << "v-0012-L24-07.html";
    QTest::newRow("horizontal, no lot") << Orientation::Orizzontale << 3 << "  "
                                        << "o-0003.html";
    QTest::newRow("five digits") << Orientation::Verticale << 12345 << ""
                                 << "v-12345.html";
    // What an address or a file name takes badly becomes one "-", none at the ends.
    QTest::newRow("blanks, slashes, accents")
        << Orientation::Verticale << 12 << QStringLiteral(" L 24/07 \u00e8 ")
        << "v-0012-L-24-07.html";
    QTest::newRow("dots and underscores kept") << Orientation::Verticale << 1 << "2023_v.2"
                                               << "v-0001-2023_v.2.html";
    QTest::newRow("nothing usable") << Orientation::Verticale << 1 << "//"
                                    << "v-0001.html";
}

void TestBackLabel::pageNamesFollowOrientationPositionAndLot() {
    QFETCH(Orientation, orientation);
    QFETCH(int, position);
    QFETCH(QString, lot);
    QFETCH(QString, name);
    QCOMPARE(ELabelPageName(orientation, position, lot), name);
    QCOMPARE(LotOfPage(name, orientation, position), std::optional(LotInPageName(lot)));
    // Another card's page, or the other archive's, is not this card's.
    QCOMPARE(LotOfPage(name, orientation, position + 1), std::nullopt);
    QCOMPARE(LotOfPage(name,
                       orientation == Orientation::Verticale ? Orientation::Orizzontale
                                                             : Orientation::Verticale,
                       position),
             std::nullopt);
    QCOMPARE(ELabelAddress(QStringLiteral("https://www.cantinarossi.it/etichette"), orientation,
                           position, lot),
             QStringLiteral("https://www.cantinarossi.it/etichette/") + name);
}

void TestBackLabel::pageAddressesAreWhatAPhoneReads() {
    // Outside ASCII: the host in punycode, the path percent-encoded, as a phone's reader wants
    // the bytes.
    QCOMPARE(ELabelAddress(QStringLiteral("https://www.cantin\u00e0rossi.it/etich\u00e9tte/"),
                           Orientation::Verticale, 12, QStringLiteral("L1")),
             QStringLiteral("https://www.xn--cantinrossi-d7a.it/etich%C3%A9tte/v-0012-L1.html"));
    // No page without a position, a base address, or one that can be used.
    const QString base = QStringLiteral("https://www.cantinarossi.it/etichette");
    QCOMPARE(ELabelAddress(base, Orientation::Verticale, 0, QString()), QString());
    QCOMPARE(ELabelAddress(QString(), Orientation::Verticale, 12, QString()), QString());
    QCOMPARE(
        ELabelAddress(QStringLiteral("cantinarossi.it"), Orientation::Verticale, 12, QString()),
        QString());
}

// Written beside what Brindora.ini holds already, read back; a file that cannot be written is
// said so and stays as it was.
void TestBackLabel::baseAddressIsKeptInBrindoraIni() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString ini = folder.filePath(QStringLiteral("Brindora.ini"));
    QVERIFY(WriteBytes(ini, "[Foglio]\nFormato=a4-4\n"));
    QCOMPARE(ReadELabelBase(dir), QString());
    QVERIFY(WriteELabelBase(dir, QStringLiteral("https://www.cantinarossi.it/etichette/")));
    QCOMPARE(FileBytes(ini), QByteArray("[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/"
                                        "etichette/\n\n[Foglio]\nFormato=a4-4\n"));
    QCOMPARE(ReadELabelBase(dir), QStringLiteral("https://www.cantinarossi.it/etichette/"));
    {
        const DiskFull full;
        QVERIFY(!WriteELabelBase(dir, QStringLiteral("https://altro.it/")));
    }
    QCOMPARE(ReadELabelBase(dir), QStringLiteral("https://www.cantinarossi.it/etichette/"));
}

void TestBackLabel::missingFileAndFolder() {
    QTemporaryDir folder;
    const BackLabelRead missing = ReadBackLabel(folder.filePath(QStringLiteral("Retro_1.ini")));
    QCOMPARE(missing.file, BackLabelFile::Missing);
    QVERIFY(missing.backLabel.isEmpty());
    // A folder where the file should be cannot be read: damaged, not missing.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Retro_2.ini")));
    QCOMPARE(ReadBackLabel(folder.filePath(QStringLiteral("Retro_2.ini"))).file,
             BackLabelFile::Damaged);
}

void TestBackLabel::failedWriteLeavesTheOldFile() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString path = BackLabelPath(dir, Orientation::Verticale, 3);
    QVERIFY(WriteBytes(path, FullFile));
    BackLabel other;
    other.ingredients = {Ingredient::Term(QStringLiteral("raw.grapes"))};
    {
        const DiskFull full;
        QVERIFY(!WriteBackLabel(dir, Orientation::Verticale, 3, other));
    }
    QCOMPARE(FileBytes(path), FullFile);
    // A file standing where the folder should be.
    QVERIFY(WriteBytes(folder.filePath(QStringLiteral("x/Retro_Etichette_Orizzontali")), "x"));
    QVERIFY(!WriteBackLabel(QDir(folder.filePath(QStringLiteral("x"))), Orientation::Orizzontale, 1,
                            other));
}

void TestBackLabel::packagingCodes() {
    const PackagingMaterial* cork = MaterialOf(QStringLiteral(" for  51 "));
    QVERIFY(cork);
    QCOMPARE(QLatin1String(cork->code), QLatin1String("FOR 51"));
    QVERIFY(!MaterialOf(QStringLiteral("XYZ 9")));
    // Every component offers materials of the table, each with its collection.
    for (std::size_t i = 0; i < ComponentCount; ++i) {
        const auto materials = MaterialsFor(Component(i));
        QVERIFY(!materials.empty());
        for (const PackagingMaterial* material : materials)
            QVERIFY(material && QByteArray(material->collection).startsWith("Raccolta "));
    }
    QCOMPARE(QLatin1String(MaterialsFor(Component::Bottle).front()->code), QLatin1String("GL 70"));
}

QTEST_GUILESS_MAIN(TestBackLabel)
#include "tst_backlabel.moc"
