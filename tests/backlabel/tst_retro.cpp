// The back label as a winery fills it: the editor's Retro command, its screen with the energy
// computed from the analysis, the card's file written by Salva and read back by the arrows,
// Duplica, a damaged file, and the question before leaving a changed card; its codes: the
// EAN-13 typed and checked, the electronic label, the base address of its pages and "Genera
// pagine", with what the editor's label check then says.

#include "archive/Orientation.h"
#include "editor/Editor.h"
#include "labelcheck/CheckLine.h"
#include "support/DiskFull.h"
#include "support/Files.h"
#include "support/Ingredients.h"
#include "support/ModalBoxes.h"
#include "support/ReadOnlyFolder.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <optional>

Q_DECLARE_METATYPE(Orientation)

namespace {

const QString CardChanged = QStringLiteral("La scheda è stata modificata. Salvare le modifiche?");
const QString CardInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString ChangesSaved =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// "Genera pagine" over a program folder with one card with the electronic label.
const ModalBox OnePageWritten{
    QMessageBox::Information, QStringLiteral("Informazione"),
    QStringLiteral("È stata scritta 1 pagina dell'etichetta elettronica nella cartella E-label "
                   "del programma, con l'indice index.html.\n\r\n\rCopia la cartella E-label "
                   "così com'è nel sito, all'indirizzo https://www.cantinarossi.it/etichette/."),
    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};

// The file of the back label filled by Fill(), written here by hand.
const QByteArray FilledHead = "[Retro]\n"
                              "Ingredienti=uve, conservanti e antiossidanti: SOLFITI\n"
                              "TestoLibero=Servire a 16-18 \xC2\xB0"
                              "C\n"
                              "\n[Analisi]\nAlcol=13.5\nZuccheri=2\nAcidita=\nGlicerolo=\n"
                              "\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=trascurabile\n"
                              "Saturi=trascurabile\nCarboidrati=\nZuccheri=\n"
                              "Proteine=trascurabile\nSale=trascurabile\n"
                              "\n[Imballaggio]\nBottiglia=GL 71\nTappo=FOR 51\nCapsula=\n"
                              "Gabbietta=\nEtichetta=\n";
const QByteArray FilledItems = "\n[Ingredienti]\nVoce1=raw.grapes\nVoce2=allergen.sulphites\n";
const QByteArray FilledFile = FilledHead + FilledItems;

template <typename T> T* In(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        qWarning("no %s", name);
    return found;
}

void Type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Picks the `index`th entry of a list from the keyboard.
void Pick(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// What the user types into the back label's screen for the card of these tests: a dry red of
// 13,5% vol with 2 g/l of sugar, nothing but negligible fat, saturates, protein and salt, in
// a green bottle with a cork.
void Fill(QWidget* screen) {
    PickIngredients(screen, {QStringLiteral("uve"), QStringLiteral("solfiti")});
    Type(In<QPlainTextEdit>(screen, "txtTestoLibero"), QStringLiteral("Servire a 16-18 °C  "));
    Type(In<QLineEdit>(screen, "txtAlcol"), QStringLiteral("13.5")); // the keypad's period
    Type(In<QLineEdit>(screen, "txtZuccheriResidui"), QStringLiteral("2"));
    for (const char* name : {"chkGrassi", "chkSaturi", "chkProteine", "chkSale"})
        QTest::mouseClick(In<QCheckBox>(screen, name), Qt::LeftButton);
    Pick(In<QComboBox>(screen, "cmbBottiglia"), 2);
    Pick(In<QComboBox>(screen, "cmbTappo"), 1);
}

} // namespace

class TestRetro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void backLabelIsFilledInOneScreenAndSavedWithTheCard_data();
    void backLabelIsFilledInOneScreenAndSavedWithTheCard();
    void userFiguresOverTheComputedOnes();
    void annullaChangesNothingApplyAsksBeforeLeaving();
    void aFigureThatIsNoneIsNotDropped();
    void duplicaCarriesTheBackLabelToTheCopy();
    void damagedFileIsTold();
    void backLabelThatCannotBeWrittenIsTold();
    void hintAndKey();
    void aBackLabelFindingOpensItsScreen();
    void codesAreTypedAndSavedWithTheCard();
    void anEanThatIsNoneIsNotDropped_data();
    void anEanThatIsNoneIsNotDropped();
    void baseAddressIsCheckedAndKept();
    void baseAddressThatCannotBeKeptIsTold();
    void pagesFollowTheAddressJustSet();
    void languagesOfThePagesAreChosen();
    void ingredientsArePickedFromTheDictionary();
    void aListTypedByHandIsShownAsReadUntilApplied();
    void pagesAreGeneratedAndTheCheckFollows();
    void aPageThatCannotBeWrittenIsTold_data();
    void aPageThatCannotBeWrittenIsTold();

private:
    void Open(Orientation orientation);
    /// The label check's findings about the card on the screen that concern `view`.
    QStringList FindingsAbout(const QString& view) const;
    /// Saves the card on the screen, answering the box that confirms it.
    void Save();
    /// A vertical card whose back label has the electronic label, saved as card 1.
    void SaveWithELabel();
    /// Opens the Retro screen with a click; `user` works it and closes it.
    void OnRetro(const std::function<void(QWidget*)>& user);
    void Click(const char* command);
    QString File(int position, Orientation orientation = Orientation::Verticale) const;

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestRetro::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    modal_ = std::make_unique<ModalBoxes>();
}

void TestRetro::cleanup() {
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    editor_.reset();
    folder_.reset();
}

void TestRetro::Open(Orientation orientation) {
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    Type(In<QLineEdit>(editor_.get(), "txtProdotto"), QStringLiteral("Barolo"));
}

void TestRetro::SaveWithELabel() {
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Save();
}

void TestRetro::OnRetro(const std::function<void(QWidget*)>& user) {
    bool reached = false;
    modal_->onNextModal([&](QWidget* screen) {
        reached = true;
        QCOMPARE(screen->objectName(), QStringLiteral("frmRetroEtichetta"));
        QCOMPARE(screen->windowTitle(), QStringLiteral(" Retro-etichetta"));
        user(screen);
        if (screen->isVisible()) // a failed step leaves it open
            static_cast<QDialog*>(screen)->reject();
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QVERIFY2(reached, "no back-label screen");
}

void TestRetro::Click(const char* command) {
    QTest::mouseClick(In<Picture>(editor_.get(), command), Qt::LeftButton);
}

QStringList TestRetro::FindingsAbout(const QString& view) const {
    QStringList texts;
    for (const Finding& finding : In<CheckLine>(editor_.get(), "btnVerifica")->findings()) {
        if (finding.view == view)
            texts << finding.text;
    }
    return texts;
}

void TestRetro::Save() {
    const qsizetype before = modal_->boxes().size();
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(int(before) + 1));
}

QString TestRetro::File(int position, Orientation orientation) const {
    return folder_->filePath(QStringLiteral("%1/Retro_%2.ini")
                                 .arg(orientation == Orientation::Verticale
                                          ? u"Retro_Etichette_Verticali"
                                          : u"Retro_Etichette_Orizzontali")
                                 .arg(position));
}

void TestRetro::backLabelIsFilledInOneScreenAndSavedWithTheCard_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("vertical") << Orientation::Verticale;
    QTest::newRow("horizontal") << Orientation::Orizzontale;
}

// The winery types its analysis and sees the energy computed; Salva writes the back label's
// file beside the card, and the arrows bring it back.
void TestRetro::backLabelIsFilledInOneScreenAndSavedWithTheCard() {
    QFETCH(Orientation, orientation);
    Open(orientation);
    OnRetro([&](QWidget* screen) {
        Fill(screen);
        QCOMPARE(In<QLineEdit>(screen, "txtAlcol")->text(), QStringLiteral("13,5"));
        // 13,5% vol and 2 g/l: 312,3 kJ and 75,4 kcal per 100 ml, shown in the empty boxes
        // and as they print.
        QCOMPARE(In<QLineEdit>(screen, "txtEnergiaKJ")->placeholderText(),
                 QStringLiteral("calcolato: 312,3"));
        QCOMPARE(In<QLineEdit>(screen, "txtEnergiaKcal")->placeholderText(),
                 QStringLiteral("calcolato: 75,4"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaEnergiaKJ")->text(), QStringLiteral("312 kJ"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaEnergiaKcal")->text(), QStringLiteral("75 kcal"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaZuccheri")->text(), QStringLiteral("<0,5 g"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaGrassi")->text(), QStringLiteral("nella frase"));
        QVERIFY(!In<QLineEdit>(screen, "txtGrassi")->isEnabled());
        QVERIFY2(In<QLabel>(screen, "lblCalcolo")
                     ->text()
                     .startsWith(QStringLiteral("Dall'analisi: E = 312 kJ / 75 kcal (100 ml)")),
                 qPrintable(In<QLabel>(screen, "lblCalcolo")->text()));
        QCOMPARE(In<QLabel>(screen, "lblAllergeni")->text(),
                 QStringLiteral("In stampa: uve, conservanti e antiossidanti: <b>solfiti</b>. "
                                "Sulla retro-etichetta: \"Contiene solfiti\"."));
        QCOMPARE(In<QComboBox>(screen, "cmbBottiglia")->currentText(),
                 QStringLiteral("Vetro verde — GL 71 — Raccolta vetro"));
        const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
        if (!shots.isEmpty())
            screen->grab().save(shots + QStringLiteral("/frmRetroEtichetta.png"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    QVERIFY(!QFileInfo::exists(File(1, orientation))); // the card is not saved yet
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    QCOMPARE(modal_->boxes().front().text, CardInserted);
    QCOMPARE(FileBytes(File(1, orientation)), FilledFile);
    if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
        editor_->grab().save(QStringLiteral("%1/%2_retro.png").arg(shots, editor_->objectName()));

    // Saved: a new card asks nothing, and starts with no back label.
    Click("cmdNuovo");
    QCOMPARE(modal_->boxes().size(), 1);
    OnRetro([](QWidget* screen) {
        QCOMPARE(In<QListWidget>(screen, "lstIngredienti")->count(), 0);
        QCOMPARE(In<QComboBox>(screen, "cmbBottiglia")->currentIndex(), 0);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    Click("cmdPrimo");
    OnRetro([](QWidget* screen) {
        QCOMPARE(In<QPlainTextEdit>(screen, "txtTestoLibero")->toPlainText(),
                 QStringLiteral("Servire a 16-18 °C"));
        QCOMPARE(In<QLineEdit>(screen, "txtAlcol")->text(), QStringLiteral("13,5"));
        QVERIFY(In<QCheckBox>(screen, "chkSale")->isChecked());
        QCOMPARE(In<QComboBox>(screen, "cmbTappo")->currentText(),
                 QStringLiteral("Sughero — FOR 51 — Raccolta sughero"));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    // Unchanged: saving again writes the same bytes.
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(2));
    QCOMPARE(modal_->boxes().last().text, ChangesSaved);
    QCOMPARE(FileBytes(File(1, orientation)), FilledFile);
}

// A figure typed stands instead of the computed one, and prints rounded as it must.
void TestRetro::userFiguresOverTheComputedOnes() {
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        Fill(screen);
        Type(In<QLineEdit>(screen, "txtEnergiaKcal"), QStringLiteral("76,4"));
        Type(In<QLineEdit>(screen, "txtCarboidrati"), QStringLiteral("1,05"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaEnergiaKcal")->text(), QStringLiteral("76 kcal"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaEnergiaKJ")->text(), QStringLiteral("312 kJ"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaCarboidrati")->text(), QStringLiteral("1,1 g"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    const QByteArray file = FileBytes(File(1));
    QVERIFY2(file.contains("\nEnergiaKJ=\nEnergiaKcal=76.4\n"), file.constData());
    QVERIFY2(file.contains("\nCarboidrati=1.05\n"), file.constData());
}

// Annulla leaves the card as it was; an applied change is a change of the card.
void TestRetro::annullaChangesNothingApplyAsksBeforeLeaving() {
    Open(Orientation::Verticale);
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    OnRetro([](QWidget* screen) {
        Fill(screen);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    Click("cmdNuovo");
    QCOMPARE(modal_->boxes().size(), 1);  // nothing to ask
    QVERIFY(!QFileInfo::exists(File(1))); // a card with no back label gets no file

    Click("cmdPrimo");
    OnRetro([](QWidget* screen) {
        Type(In<QLineEdit>(screen, "txtAlcol"), QStringLiteral("12"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    modal_->setAnswer(QMessageBox::Cancel);
    Click("cmdNuovo");
    QVERIFY(modal_->waitForBoxes(2));
    QCOMPARE(modal_->boxes().last().text, CardChanged);
    QCOMPARE(In<QLineEdit>(editor_.get(), "txtProdotto")->text(), QStringLiteral("Barolo"));
    // Yes saves the card with its back label, then goes on.
    modal_->setAnswer(QMessageBox::Yes);
    Click("cmdNuovo");
    QVERIFY(modal_->waitForBoxes(4));
    QCOMPARE(modal_->boxes().last().text, ChangesSaved);
    QVERIFY(FileBytes(File(1)).contains("\nAlcol=12\n"));
    QCOMPARE(In<QLineEdit>(editor_.get(), "txtProdotto")->text(), QString());
}

// A figure that reads as none stops Applica e chiudi, says so, and is kept for correcting.
void TestRetro::aFigureThatIsNoneIsNotDropped() {
    Open(Orientation::Verticale);
    OnRetro([this](QWidget* screen) {
        QLineEdit* sugar = In<QLineEdit>(screen, "txtZuccheriResidui");
        Type(sugar, QStringLiteral("2 g/l"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaZuccheri")->text(), QStringLiteral("—"));
        Type(In<QLineEdit>(screen, "txtSale"), QStringLiteral("poco"));
        QCOMPARE(In<QLabel>(screen, "lblEtichettaSale")->text(), QStringLiteral("non è una cifra"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front(),
                 (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                           QStringLiteral("Attenzione: \"2 g/l\" in Zuccheri residui non è una "
                                          "cifra.\n\r\n\rScrivi un numero con la virgola, per "
                                          "esempio 13,5, oppure lascia la casella vuota."),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
        QVERIFY(screen->isVisible());
        QCOMPARE(sugar->text(), QStringLiteral("2 g/l"));
        QCOMPARE(screen->focusWidget(), sugar);
        QTest::keyClick(sugar, Qt::Key_Backspace);
        Type(sugar, QStringLiteral("2"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(2));
        QVERIFY(modal_->boxes().last().text.contains(QStringLiteral("\"poco\" in Sale (g)")));
        In<QLineEdit>(screen, "txtSale")->clear();
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
        QVERIFY(!screen->isVisible());
    });
    QCOMPARE(editor_->CardBackLabel()[Analyte::Sugar], Amount(2));
}

// The copy keeps the back label on the screen; Salva gives it its own file.
void TestRetro::duplicaCarriesTheBackLabelToTheCopy() {
    Open(Orientation::Orizzontale);
    OnRetro([](QWidget* screen) {
        Fill(screen);
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Click("cmdSalva");
    Click("cmdDuplica");
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(3));
    QCOMPARE(modal_->boxes().last().text, CardInserted);
    QCOMPARE(FileBytes(File(2, Orientation::Orizzontale)), FilledFile);
    QCOMPARE(FileBytes(File(1, Orientation::Orizzontale)), FilledFile);
}

// A file that cannot be read is told when its card comes up; the card shows no back label and
// the file stays until the card is saved.
void TestRetro::damagedFileIsTold() {
    Open(Orientation::Verticale);
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    const QByteArray damaged = "[Analisi]\nAlcol=tredici\n";
    QVERIFY(WriteBytes(File(1), damaged));
    Click("cmdNuovo");
    Click("cmdUltimo");
    QVERIFY(modal_->waitForBoxes(2));
    QCOMPARE(modal_->boxes().last(),
             (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                       QStringLiteral("Attenzione: il file Retro_Etichette_Verticali/Retro_1.ini "
                                      "della retro-etichetta di questa scheda è danneggiato e non "
                                      "è stato letto: la retro-etichetta risulta vuota.\n\r\n\r"
                                      "Salvando la scheda il file verrà sostituito."),
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
    QVERIFY(editor_->CardBackLabel().isEmpty());
    QCOMPARE(FileBytes(File(1)), damaged);
    // Not a change of the card: leaving asks nothing.
    Click("cmdNuovo");
    QCOMPARE(modal_->boxes().size(), 2);
}

// The card is stored with its back label or not at all: the user is told, and leaving the card
// still asks.
void TestRetro::backLabelThatCannotBeWrittenIsTold() {
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Retro_Etichette_Verticali")), "x"));
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        Fill(screen);
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Click("cmdSalva");
    QVERIFY(modal_->waitForBoxes(1));
    QCOMPARE(modal_->boxes().front(),
             (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                       QStringLiteral("Attenzione: non è stato possibile salvare la "
                                      "retro-etichetta della scheda, perciò la scheda non è stata "
                                      "inserita in archivio.\n\r\n\rAccertarsi di possedere i "
                                      "privilegi di scrittura nella cartella di installazione del "
                                      "programma."),
                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
    QCOMPARE(In<QLabel>(editor_.get(), "lblPosizione")->text(), QString());
    QCOMPARE(QFileInfo(folder_->filePath(QStringLiteral("Etichette_Verticali.pro"))).size(), 0);
    QVERIFY(
        !QFile::exists(folder_->filePath(QStringLiteral("Logo_Etichette_Verticali/Logo_1.jpg"))));
    modal_->setAnswer(QMessageBox::Cancel);
    Click("cmdNuovo");
    QVERIFY(modal_->waitForBoxes(2));
    QCOMPARE(modal_->boxes().last().text, CardChanged);
    QVERIFY(!editor_->CardBackLabel().isEmpty());
}

void TestRetro::hintAndKey() {
    Open(Orientation::Verticale);
    auto* command = In<Picture>(editor_.get(), "cmdRetro");
    QVERIFY(command->isVisible());
    QTest::mouseMove(command);
    QTRY_COMPARE(In<QLabel>(editor_.get(), "panInfo")->text(),
                 QStringLiteral("Compone la retro-etichetta della scheda.  (Ctrl+R)"));
    bool opened = false;
    modal_->onNextModal([&](QWidget* screen) {
        opened = screen->objectName() == u"frmRetroEtichetta";
        static_cast<QDialog*>(screen)->reject();
    });
    QTest::keyClick(In<QLineEdit>(editor_.get(), "txtProdotto"), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(opened);
}

// The editor's check line lists what the back label leaves out; choosing it opens the screen.
void TestRetro::aBackLabelFindingOpensItsScreen() {
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        for (int i = 0; i < 20; ++i)
            AddFreeIngredient(screen, QStringLiteral("uve di Corvina, Rondinella e Molinara"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    // Once the check has looked at the label anew.
    auto* line = In<CheckLine>(editor_.get(), "btnVerifica");
    QTRY_VERIFY(
        std::any_of(line->findings().begin(), line->findings().end(), [](const Finding& finding) {
            return finding.text.startsWith(u"Sulla retro-etichetta");
        }));
    bool opened = false;
    modal_->onNextModal([&](QWidget* screen) {
        opened = screen->objectName() == u"frmRetroEtichetta";
        static_cast<QDialog*>(screen)->reject();
    });
    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* list = QApplication::activePopupWidget()->findChild<QListWidget*>("lstRilievi");
    QVERIFY(list);
    QString chosen;
    for (int row = 0; row < list->count() && chosen.isEmpty(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->text().startsWith(QStringLiteral("Sulla retro-etichetta"))) {
            chosen = item->text();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        }
    }
    QTRY_VERIFY(opened);
    QVERIFY2(chosen.contains(QStringLiteral("\"Ingredienti\" non sta nel suo spazio")),
             qPrintable(chosen));
}

// The EAN is typed as twelve digits, the screen says its check digit and completes it on
// leaving the box; with the barcode asked for and the electronic label on, Salva writes the
// codes' section, and the card brings them back.
void TestRetro::codesAreTypedAndSavedWithTheCard() {
    Open(Orientation::Verticale);
    QString shownBottles;
    OnRetro([&shownBottles](QWidget* screen) {
        Fill(screen);
        auto* ean = In<QLineEdit>(screen, "txtEAN");
        Type(ean, QStringLiteral("800123456789"));
        QCOMPARE(In<QLabel>(screen, "lblEAN")->text(),
                 QStringLiteral("La cifra di controllo è 7: il codice completo è 8001234567897."));
        QTest::keyClick(ean, Qt::Key_Tab);
        QCOMPARE(ean->text(), QStringLiteral("8001234567897"));
        QCOMPARE(In<QLabel>(screen, "lblEAN")->text(), QStringLiteral("Codice EAN-13 valido."));
        QTest::mouseClick(In<QCheckBox>(screen, "chkStampaEAN"), Qt::LeftButton);
        QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        auto* bottles = In<QSpinBox>(screen, "spnBottiglie");
        shownBottles = bottles->text();
        bottles->setFocus();
        bottles->selectAll();
        QTest::keyClicks(bottles, QStringLiteral("3000"));
        QTest::keyClick(bottles, Qt::Key_Tab);
        shownBottles += u'|' + bottles->text();
        // No base address yet, and the card has no position: the QR code cannot be printed.
        QVERIFY2(In<QLabel>(screen, "lblELabel")
                     ->text()
                     .startsWith(QStringLiteral("Manca l'indirizzo delle pagine")),
                 qPrintable(In<QLabel>(screen, "lblELabel")->text()));
        if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
            screen->grab().save(shots + QStringLiteral("/frmRetroEtichetta_codici.png"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    QCOMPARE(editor_->CardBackLabel().ean, QStringLiteral("8001234567897"));
    // The bottles of the lot, typed as digits, shown with the thousands' point.
    QCOMPARE(shownBottles, QStringLiteral("non dette|3.000"));
    Save();
    QCOMPARE(FileBytes(File(1)),
             FilledHead + "\n[Codici]\nEAN=8001234567897\nStampaEAN=1\nELabel=1\nBottiglie=3000\n" +
                 FilledItems);
    // The check line says why the QR code does not print.
    QTRY_COMPARE(FindingsAbout(QStringLiteral("codQR")).size(), 1);
    QVERIFY2(FindingsAbout(QStringLiteral("codQR"))
                 .front()
                 .startsWith(QStringLiteral("Il QR code dell'etichetta elettronica non si stampa: "
                                            "manca l'indirizzo delle pagine")),
             qPrintable(FindingsAbout(QStringLiteral("codQR")).join(u'\n')));
    QCOMPARE(FindingsAbout(QStringLiteral("codEAN")), QStringList());

    Click("cmdNuovo");
    Click("cmdPrimo");
    OnRetro([](QWidget* screen) {
        QCOMPARE(In<QLineEdit>(screen, "txtEAN")->text(), QStringLiteral("8001234567897"));
        QVERIFY(In<QCheckBox>(screen, "chkStampaEAN")->isChecked());
        QVERIFY(In<QCheckBox>(screen, "chkELabel")->isChecked());
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
}

void TestRetro::anEanThatIsNoneIsNotDropped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why"); // shown under the box, and in the box Applica shows
    QTest::newRow("wrong check digit") << "8001234567890"
                                       << "Il codice EAN 8001234567890 non è valido: la cifra di "
                                          "controllo dovrebbe essere 7, non 0.";
    QTest::newRow("a letter") << "80012345678A"
                              << "Il codice EAN contiene \"A\", che non è una cifra: scrivi solo "
                                 "le 12 o 13 cifre.";
    QTest::newRow("too short") << "80012345"
                               << "Il codice EAN ha 8 cifre: ne servono 13, oppure 12 e la cifra "
                                  "di controllo viene calcolata.";
}

// An EAN that is none is shown in red as it is typed; Applica e chiudi says why, keeps it in the
// box for correcting and closes only once it is right or gone.
void TestRetro::anEanThatIsNoneIsNotDropped() {
    QFETCH(QString, typed);
    QFETCH(QString, why);
    Open(Orientation::Verticale);
    OnRetro([&](QWidget* screen) {
        auto* ean = In<QLineEdit>(screen, "txtEAN");
        Type(ean, typed);
        QCOMPARE(In<QLabel>(screen, "lblEAN")->text(), why);
        QCOMPARE(In<QLabel>(screen, "lblEAN")->palette().color(QPalette::WindowText),
                 QColor(0xB0, 0x00, 0x00));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front(),
                 (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                           QStringLiteral("Attenzione: il codice EAN non va bene.\n\r\n\r") + why +
                               QStringLiteral("\n\r\n\rCorreggilo, oppure lascia la casella "
                                              "vuota."),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
        QVERIFY(screen->isVisible());
        QCOMPARE(ean->text(), typed);
        QCOMPARE(screen->focusWidget(), ean);
        ean->selectAll();
        QTest::keyClicks(ean, QStringLiteral("8001234567897"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
        QVERIFY(!screen->isVisible());
    });
    QCOMPARE(editor_->CardBackLabel().ean, QStringLiteral("8001234567897"));
}

// The base address is typed once in its own screen: what is wrong is said as it is typed and
// when it is saved; the "/" the page names need is added, and the page of this card shown.
void TestRetro::baseAddressIsCheckedAndKept() {
    Open(Orientation::Orizzontale);
    Save(); // position 1
    OnRetro([this](QWidget* screen) {
        QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        bool reached = false;
        modal_->onNextModal([&](QWidget* dialog) {
            reached = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("frmIndirizzoELabel"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Indirizzo delle pagine"));
            auto* address = In<QLineEdit>(dialog, "txtIndirizzoBase");
            auto* page = In<QLabel>(dialog, "lblPagina");
            Type(address, QStringLiteral("www.cantinarossi.it/etichette"));
            QCOMPARE(page->text(),
                     QStringLiteral("\"www.cantinarossi.it/etichette\" non è un "
                                    "indirizzo web: scrivilo per intero, per "
                                    "esempio https://www.cantinarossi.it/etichette/"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
            QVERIFY(modal_->waitForBoxes(2));
            QCOMPARE(modal_->boxes().last().icon, QMessageBox::Warning);
            QCOMPARE(modal_->boxes().last().text,
                     QStringLiteral("Attenzione: l'indirizzo non si può usare.\n\r\n\r") +
                         page->text());
            QVERIFY(dialog->isVisible());
            address->setFocus();
            QTest::keyClick(address, Qt::Key_Home);
            QTest::keyClicks(address, QStringLiteral("https://"));
            QCOMPARE(page->text(), QStringLiteral("Il QR code di questa scheda porterà a:\n"
                                                  "https://www.cantinarossi.it/etichette/"
                                                  "o-0001.html"));
            if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
                !shots.isEmpty())
                dialog->grab().save(shots + QStringLiteral("/frmIndirizzoELabel.png"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        QVERIFY(reached);
        QCOMPARE(In<QLabel>(screen, "lblELabel")->text(),
                 QStringLiteral("Il QR code porta a https://www.cantinarossi.it/etichette/"
                                "o-0001.html. Ingredienti e tabella nutrizionale vanno nella "
                                "pagina; sulla retro-etichetta restano il valore energetico e gli "
                                "allergeni."));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QCOMPARE(FileBytes(folder_->filePath(QStringLiteral("Brindora.ini"))),
             QByteArray("[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
}

// "Genera pagine" right after the address was set in its screen goes by that address, with no
// need to leave the back label first.
void TestRetro::pagesFollowTheAddressJustSet() {
    SaveWithELabel();
    modal_->clear();
    OnRetro([this](QWidget* screen) {
        modal_->onNextModal([](QWidget* dialog) {
            Type(In<QLineEdit>(dialog, "txtIndirizzoBase"),
                 QStringLiteral("https://www.cantinarossi.it/etichette"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front(), OnePageWritten);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
}

// The pages' languages are chosen with the address: English, German and French until the
// winery chooses; those the program has only in part are named; the choice is kept and the
// pages follow it.
void TestRetro::languagesOfThePagesAreChosen() {
    SaveWithELabel();
    modal_->clear();
    OnRetro([this](QWidget* screen) {
        modal_->onNextModal([](QWidget* dialog) {
            QStringList checked;
            for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
                if (box->isChecked())
                    checked << box->objectName();
            }
            QCOMPARE(checked,
                     (QStringList{QStringLiteral("chkLingua_de"), QStringLiteral("chkLingua_en"),
                                  QStringLiteral("chkLingua_fr")}));
            QCOMPARE(dialog->findChildren<QCheckBox*>().size(), 23);
            const QString partial = In<QLabel>(dialog, "lblLingue")->text();
            for (const char* full :
                 {"English", "Deutsch", "Français", "Español", "Nederlands", "Polski"})
                QVERIFY2(!partial.contains(QLatin1String(full)), qPrintable(partial));
            QVERIFY2(partial.contains(QStringLiteral("Malti")), qPrintable(partial));
            if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
                !shots.isEmpty())
                dialog->grab().save(shots + QStringLiteral("/frmIndirizzoELabel_lingue.png"));
            QTest::mouseClick(In<QCheckBox>(dialog, "chkLingua_fr"), Qt::LeftButton);
            QTest::mouseClick(In<QCheckBox>(dialog, "chkLingua_pl"), Qt::LeftButton);
            Type(In<QLineEdit>(dialog, "txtIndirizzoBase"),
                 QStringLiteral("https://www.cantinarossi.it/etichette/"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        modal_->onNextModal([](QWidget* dialog) {
            QVERIFY(In<QCheckBox>(dialog, "chkLingua_pl")->isChecked());
            QVERIFY(!In<QCheckBox>(dialog, "chkLingua_fr")->isChecked());
            QTest::mouseClick(In<QPushButton>(dialog, "btnAnnulla"), Qt::LeftButton);
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QCOMPARE(FileBytes(folder_->filePath(QStringLiteral("Brindora.ini"))),
             QByteArray("[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"
                        "Lingue=de, en, pl\n"));
    const QByteArray page = FileBytes(folder_->filePath(QStringLiteral("E-label/v-0001.html")));
    QVERIFY(page.contains("<section id=\"pl\" lang=\"pl\">"));
    QVERIFY(page.contains("<section id=\"de\" lang=\"de\">"));
    QVERIFY(!page.contains("<section id=\"fr\""));
}

// Ingredients are found as they are typed, by name, abbreviation or E-number; the arrows and
// Enter take one; a free text is added on purpose; "Su" and "Giù" order them and Delete takes
// one out. What prints, allergens in bold, is shown beneath, and the card keeps the list.
void TestRetro::ingredientsArePickedFromTheDictionary() {
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        auto* search = In<QLineEdit>(screen, "txtCercaIngrediente");
        auto* found = In<QListWidget>(screen, "lstDizionario");
        auto* chosen = In<QListWidget>(screen, "lstIngredienti");
        const auto first = [&] {
            return found->currentItem() ? found->currentItem()->text() : QString();
        };
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("solfor"));
        QCOMPARE(first(), QStringLiteral("anidride solforosa — conservanti e antiossidanti, E 220, "
                                         "allergene: solfiti"));
        search->clear();
        QTest::keyClicks(search, QStringLiteral("e334"));
        QCOMPARE(first(), QStringLiteral("acido tartarico — regolatori di acidità, E 334"));
        search->clear();
        QTest::keyClicks(search, QStringLiteral("MCR"));
        QCOMPARE(found->count(), 1);
        QCOMPARE(first(), QStringLiteral("mosto di uve concentrato rettificato"));
        // Arrows go through the matches without leaving the box; Enter takes the one chosen.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("acido citrico"));
        QCOMPARE(found->count(), 2);
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(first(), QStringLiteral("acido citrico — stabilizzanti, E 330"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(search->text(), QString());
        QVERIFY(search->hasFocus());
        // Enter with nothing found adds nothing; a free text needs its button.
        QTest::keyClicks(search, QStringLiteral("affinato in legno"));
        QCOMPARE(found->count(), 0);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(chosen->count(), 1);
        QTest::mouseClick(In<QPushButton>(screen, "cmdTestoLibero"), Qt::LeftButton);
        PickIngredients(screen, {QStringLiteral("uve"), QStringLiteral("ovoalbumina")});
        QStringList order;
        for (int i = 0; i < chosen->count(); ++i)
            order << chosen->item(i)->text();
        QCOMPARE(order,
                 (QStringList{QStringLiteral("acido citrico"), QStringLiteral("affinato in legno"),
                              QStringLiteral("uve"), QStringLiteral("ovoalbumina")}));
        // "uve" first, the free text out.
        chosen->setCurrentRow(2);
        QTest::mouseClick(In<QPushButton>(screen, "cmdSu"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "cmdSu"), Qt::LeftButton);
        QVERIFY(!In<QPushButton>(screen, "cmdSu")->isEnabled());
        chosen->setFocus();
        chosen->setCurrentRow(2);
        QCOMPARE(chosen->currentItem()->text(), QStringLiteral("affinato in legno"));
        QTest::keyClick(chosen, Qt::Key_Delete);
        QCOMPARE(In<QLabel>(screen, "lblAllergeni")->text(),
                 QStringLiteral("In stampa: uve, stabilizzanti: acido citrico, <b>ovoalbumina</b>. "
                                "Sulla retro-etichetta: \"Contiene uovo\"."));
        if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
            screen->grab().save(shots + QStringLiteral("/frmRetroEtichetta_ingredienti.png"));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Save();
    const QByteArray file = FileBytes(File(1, Orientation::Verticale));
    QVERIFY2(file.startsWith("[Retro]\nIngredienti=uve, stabilizzanti: acido citrico, "
                             "OVOALBUMINA\n"),
             file.constData());
    QVERIFY2(file.endsWith("\n[Ingredienti]\nVoce1=raw.grapes\nVoce2=stab.citric\n"
                           "Voce3=allergen.egg_albumin\n"),
             file.constData());
}

// A list an earlier version kept as typed by hand is shown as read, with what stays free text
// and what was left out; it stays as typed until "Applica e chiudi", and the check asks for it.
void TestRetro::aListTypedByHandIsShownAsReadUntilApplied() {
    SaveWithELabel();
    const QByteArray typed = "[Retro]\nIngredienti=conservanti: anidride solforosa; chiarificanti: "
                             "proteine dell'uovo, affinato in legno\n";
    QVERIFY(WriteBytes(File(1, Orientation::Verticale), typed));
    Click("cmdPrimo");
    QTRY_VERIFY(!FindingsAbout(QStringLiteral("txtIngredienti")).isEmpty());
    QVERIFY(FindingsAbout(QStringLiteral("txtIngredienti"))
                .front()
                .startsWith(QStringLiteral("Gli ingredienti di questa retro-etichetta sono ancora "
                                           "il testo scritto a mano")));
    OnRetro([](QWidget* screen) {
        auto* read = In<QLabel>(screen, "lblLettura");
        QVERIFY(read->isVisible());
        QCOMPARE(read->text(),
                 QStringLiteral("Ingredienti letti dal testo scritto a mano \"conservanti: "
                                "anidride solforosa; chiarificanti: proteine dell'uovo, affinato "
                                "in legno\": controlla l'elenco, con Applica e chiudi resta così. "
                                "Restano testo libero, che non è mai trattato come allergene: "
                                "\"affinato in legno\". Tolto, perché non è una categoria della "
                                "norma: \"chiarificanti\"."));
        auto* chosen = In<QListWidget>(screen, "lstIngredienti");
        QCOMPARE(chosen->count(), 3);
        QCOMPARE(chosen->item(1)->text(), QStringLiteral("proteina dell'uovo"));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    Save();
    QCOMPARE(FileBytes(File(1, Orientation::Verticale)).left(typed.size()), typed);
    OnRetro([](QWidget* screen) {
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    Save();
    const QByteArray file = FileBytes(File(1, Orientation::Verticale));
    QVERIFY2(file.startsWith("[Retro]\nIngredienti=conservanti e antiossidanti: ANIDRIDE "
                             "SOLFOROSA, PROTEINA DELL'UOVO, affinato in legno\n"),
             file.constData());
    QTRY_COMPARE(FindingsAbout(QStringLiteral("txtIngredienti")).size(), 1); // the free text
}

// Brindora.ini that cannot be replaced: the address is not taken for kept, the user is told and
// stays in the screen with what was typed.
void TestRetro::baseAddressThatCannotBeKeptIsTold() {
    Open(Orientation::Verticale);
    OnRetro([this](QWidget* screen) {
        modal_->onNextModal([&](QWidget* dialog) {
            Type(In<QLineEdit>(dialog, "txtIndirizzoBase"),
                 QStringLiteral("https://www.cantinarossi.it/etichette/"));
            {
                const ReadOnlyFolder readOnly(folder_->path());
                QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
            }
            QVERIFY(modal_->waitForBoxes(1));
            QCOMPARE(modal_->boxes().front(),
                     (ModalBox{QMessageBox::Critical, QStringLiteral("Errore"),
                               QStringLiteral("Attenzione: non è stato possibile salvare "
                                              "l'indirizzo e le lingue nel file "
                                              "Brindora.ini.\n\r\n\r"
                                              "Accertarsi di possedere i privilegi di scrittura "
                                              "nella cartella di installazione del programma."),
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
            QVERIFY(dialog->isVisible());
            QCOMPARE(In<QLineEdit>(dialog, "txtIndirizzoBase")->text(),
                     QStringLiteral("https://www.cantinarossi.it/etichette/"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnAnnulla"), Qt::LeftButton);
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QVERIFY(!QFileInfo::exists(folder_->filePath(QStringLiteral("Brindora.ini"))));
}

// "Genera pagine" writes the page of every saved card with the electronic label and the index,
// and says so; the editor's check asks for it until then, and again once the card changes.
void TestRetro::pagesAreGeneratedAndTheCheckFollows() {
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")),
                       "[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
    Open(Orientation::Verticale);
    OnRetro([](QWidget* screen) {
        Fill(screen);
        QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    // Not in the archive yet: the page has no name.
    QTRY_VERIFY(!FindingsAbout(QStringLiteral("codQR")).isEmpty());
    QVERIFY2(FindingsAbout(QStringLiteral("codQR"))
                 .front()
                 .contains(QStringLiteral(
                     "la sua pagina prende il nome dalla posizione della scheda in archivio: salva "
                     "la scheda.")),
             qPrintable(FindingsAbout(QStringLiteral("codQR")).join(u'\n')));
    Save();
    QTRY_COMPARE(FindingsAbout(QStringLiteral("codQR")),
                 QStringList{QStringLiteral(
                     "La pagina dell'etichetta elettronica E-label/v-0001.html non è ancora "
                     "stata generata: salva la scheda, premi Genera pagine nella "
                     "retro-etichetta e copia la cartella E-label nel sito.")});

    modal_->clear();
    OnRetro([this](QWidget* screen) {
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front(), OnePageWritten);
        // Changed on the screen and not saved: the page is the stored card's, and it says so.
        PickIngredients(screen, {QStringLiteral("lisozima")});
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(2));
        QVERIFY2(modal_->boxes().last().text.endsWith(QStringLiteral(
                     "La scheda sullo schermo ha modifiche non salvate: la sua pagina è fatta "
                     "dalla scheda in archivio. Salvala e premi di nuovo Genera pagine.")),
                 qPrintable(modal_->boxes().last().text));
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    const QByteArray page = FileBytes(folder_->filePath(QStringLiteral("E-label/v-0001.html")));
    QVERIFY(page.contains("<strong>solfiti</strong>"));
    QVERIFY(!page.contains("lisozima"));
    QVERIFY(FileBytes(folder_->filePath(QStringLiteral("E-label/index.html")))
                .contains("<a href=\"v-0001.html\">Barolo</a>"));
    // The card now differs from its page.
    QTRY_COMPARE(FindingsAbout(QStringLiteral("codQR")),
                 QStringList{QStringLiteral(
                     "La pagina dell'etichetta elettronica E-label/v-0001.html non è aggiornata: "
                     "salva la scheda, premi Genera pagine nella retro-etichetta e copia di nuovo "
                     "la cartella E-label nel sito.")});
    Save();
    modal_->clear();
    OnRetro([this](QWidget* screen) {
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front().icon, QMessageBox::Information);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QVERIFY(FileBytes(folder_->filePath(QStringLiteral("E-label/v-0001.html")))
                .contains("<strong>lisozima da uovo</strong>"));
    QTRY_COMPARE(FindingsAbout(QStringLiteral("codQR")), QStringList());
}

void TestRetro::aPageThatCannotBeWrittenIsTold_data() {
    QTest::addColumn<int>("reason"); // the system's error number
    QTest::newRow("read-only folder") << EACCES;
    QTest::newRow("disk full in the middle of the page") << EFBIG;
}

// A folder E-label that cannot take the pages, a disk that fills up: nothing is taken for
// written, and the user is told which file and the system's reason.
void TestRetro::aPageThatCannotBeWrittenIsTold() {
    QFETCH(int, reason);
    SaveWithELabel();
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("E-label")));
    modal_->clear();
    OnRetro([&](QWidget* screen) {
        {
            std::optional<ReadOnlyFolder> readOnly;
            std::optional<DiskFull> full;
            if (reason == EACCES)
                readOnly.emplace(folder_->filePath(QStringLiteral("E-label")));
            else
                full.emplace(100);
            QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        }
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().front(),
                 (ModalBox{QMessageBox::Warning, QStringLiteral("Attenzione"),
                           QStringLiteral("Attenzione: non è stato possibile scrivere "
                                          "E-label/v-0001.html (%1). Pagine scritte prima "
                                          "dell'errore: 0.\n\r\n\rAccertarsi di possedere i "
                                          "privilegi di scrittura nella cartella di installazione "
                                          "del programma.")
                               .arg(qt_error_string(reason)),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QVERIFY(!QFileInfo::exists(folder_->filePath(QStringLiteral("E-label/v-0001.html"))));
}

QTEST_MAIN(TestRetro)
#include "tst_retro.moc"
