// The card's design as a user meets it on the editor: the Modello box lists the designs and
// chooses one with the mouse, the mock-up follows, a save keeps it in the card's own file, a
// copy and a new card take it; a design gone from its folder is told once and kept; a text
// the standard design cuts offers the design whose texts fit.

#include "editor/Editor.h"
#include "export/HandFiles.h"
#include "labelcheck/CheckLine.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "support/ReportSheets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Orientation)

namespace {

QByteArray TwoCards() {
    QByteArray archive;
    for (const QByteArray& product : {QByteArray("Soave"), QByteArray("Bardolino")}) {
        CardBytes card;
        card[Prodotto] = product;
        card[Nome] = product;
        archive += Record(card);
    }
    return archive;
}

// The winery's design: the name teal where the logo was, the blue bands gone.
const QByteArray Cantina = "[Modello]\nNome=Cantina\n"
                           "[shpTitolo]\nVisibile=0\n[Shape1]\nVisibile=0\n"
                           "[txtNome]\nX=5\nY=5\nLarghezza=80\nAltezza=15\nColore=#008B8B\n";

// A back-label file with nothing but the design, as the program writes it.
QByteArray DesignOnly(const QByteArray& name) {
    return "[Retro]\nIngredienti=\nTestoLibero=\n"
           "\n[Analisi]\nAlcol=\nZuccheri=\nAcidita=\nGlicerolo=\n"
           "\n[Nutrizione]\nEnergiaKJ=\nEnergiaKcal=\nGrassi=\nSaturi=\n"
           "Carboidrati=\nZuccheri=\nProteine=\nSale=\n"
           "\n[Imballaggio]\nBottiglia=\nTappo=\nCapsula=\nGabbietta=\nEtichetta=\n"
           "\n[Modello]\nNome=" +
           name + "\n";
}

bool Teal(QRgb c) {
    return NearColour(c, QColor(0x00, 0x8B, 0x8B));
}

using Boxes = QList<ModalBox>;

} // namespace

class TestEditorDesign : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void chosenDesignShowsSavesAndTravels();
    void missingDesignIsToldOnceAndKept();
    void cutTextOffersTheAdaptedDesign();

private:
    template <class T> T* Find(const char* name) const {
        return editor_->findChild<T*>(QLatin1String(name));
    }
    void Click(const char* name) { QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton); }
    QComboBox* Box() const { return Find<QComboBox>("cboModello"); }
    QStringList Listed() const {
        QStringList names;
        for (int i = 0; i < Box()->count(); ++i)
            names << Box()->itemText(i);
        return names;
    }
    // Opens the box's list with a click and clicks the design's line.
    void Choose(const QString& design) {
        QTest::mouseClick(Box(), Qt::LeftButton);
        QAbstractItemView* list = Box()->view();
        QTRY_VERIFY(list->isVisible());
        // The box takes no click in the moment after it opens (a double click's time): a
        // person's hand takes longer to reach the line.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex line = list->model()->index(Box()->findText(design), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
        QTRY_VERIFY(!list->isVisible());
    }
    QImage Mockup() const { return Find<QWidget>("imgEtichetta")->grab().toImage(); }
    QString Position() const { return Find<QLabel>("lblPosizione")->text(); }
    void GoTo(int position) {
        Click("cmdPrimo");
        for (int step = 0; step < 3 && Position() != QString::number(position); ++step)
            Click("cmdAvanti");
        QCOMPARE(Position(), QString::number(position));
    }
    Boxes TakeBoxes() {
        const Boxes seen = boxes_->boxes();
        boxes_->clear();
        return seen;
    }
    QString RetroPath(int position) const {
        return folder_.filePath(QStringLiteral("%1/Retro_%2.ini")
                                    .arg(orientation_ == Orientation::Verticale
                                             ? "Retro_Etichette_Verticali"
                                             : "Retro_Etichette_Orizzontali")
                                    .arg(position));
    }
    QString DesignPath(const QString& file) const {
        return folder_.filePath(QStringLiteral("%1/%2").arg(orientation_ == Orientation::Verticale
                                                                ? "Modelli_Etichette_Verticali"
                                                                : "Modelli_Etichette_Orizzontali",
                                                            file));
    }

    Orientation orientation_ = Orientation::Verticale;
    std::unique_ptr<QTemporaryDir> temp_;
    QDir folder_;
    std::unique_ptr<ModalBoxes> boxes_;
    std::unique_ptr<Editor> editor_;
};

void TestEditorDesign::initTestCase_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("archiveFile");
    QTest::newRow("verticali") << Orientation::Verticale << "Etichette_Verticali.pro";
    QTest::newRow("orizzontali") << Orientation::Orizzontale << "Etichette_Orizzontali.pro";
}

void TestEditorDesign::init() {
    QFETCH_GLOBAL(Orientation, orientation);
    QFETCH_GLOBAL(QString, archiveFile);
    orientation_ = orientation;
    boxes_ = std::make_unique<ModalBoxes>();
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    folder_ = QDir(temp_->path());
    QVERIFY(WriteBytes(folder_.filePath(archiveFile), TwoCards()));
    QVERIFY(folder_.mkpath(QFileInfo(DesignPath(QStringLiteral("x"))).path()));
    QVERIFY(WriteBytes(DesignPath(QStringLiteral("Cantina.ini")), Cantina));
    editor_ = std::make_unique<Editor>(orientation_, folder_);
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    editor_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
    QVERIFY(Box());
}

void TestEditorDesign::cleanup() {
    editor_.reset();
    QCOMPARE(TakeBoxes(), Boxes{});
    QCOMPARE(boxes_->unexpected(), QStringList{});
    boxes_.reset();
    temp_.reset();
}

void TestEditorDesign::chosenDesignShowsSavesAndTravels() {
    GoTo(1);
    QCOMPARE(Listed(),
             (QStringList{QStringLiteral("Standard"), QStringLiteral("Standard, testi adattati"),
                          QStringLiteral("Cantina")}));
    QCOMPARE(Box()->currentText(), QStringLiteral("Standard"));
    QVERIFY(CountIn(Mockup(), RoyalBlue) > 1000);
    QCOMPARE(CountIn(Mockup(), Teal), 0);

    Choose(QStringLiteral("Cantina"));
    QCOMPARE(Box()->currentText(), QStringLiteral("Cantina"));
    // The mock-up is the label in the design: no bands, the name teal.
    QCOMPARE(CountIn(Mockup(), RoyalBlue), 0);
    QVERIFY(CountIn(Mockup(), Teal) > 100);

    Click("cmdSalva");
    QCOMPARE(TakeBoxes(), Boxes{InformationBox(QStringLiteral(
                              "Le modifiche apportate alla scheda corrente sono state salvate "
                              "in archivio."))});
    QCOMPARE(FileBytes(RetroPath(1)), DesignOnly("Cantina"));

    // A copy takes the design with it.
    Click("cmdDuplica");
    QCOMPARE(TakeBoxes().size(), 1);
    QCOMPARE(Box()->currentText(), QStringLiteral("Cantina"));
    Click("cmdSalva");
    QCOMPARE(TakeBoxes(), Boxes{InformationBox(
                              QStringLiteral("La scheda corrente è stata inserita in archivio."))});
    QCOMPARE(FileBytes(RetroPath(3)), DesignOnly("Cantina"));

    // A new card takes the design last chosen, kept in the settings.
    Click("cmdNuovo");
    QCOMPARE(Box()->currentText(), QStringLiteral("Cantina"));
    QVERIFY(CountIn(Mockup(), Teal) == 0); // no name typed yet
    QCOMPARE(CountIn(Mockup(), RoyalBlue), 0);
    QVERIFY(FileBytes(folder_.filePath(QStringLiteral("Brindora.ini")))
                .contains(orientation_ == Orientation::Verticale ? "Verticale=Cantina"
                                                                 : "Orizzontale=Cantina"));
    // The other card kept the standard: no file was written for it.
    GoTo(2);
    QCOMPARE(Box()->currentText(), QStringLiteral("Standard"));
    QVERIFY(!QFile::exists(RetroPath(2)));
}

void TestEditorDesign::missingDesignIsToldOnceAndKept() {
    QVERIFY(folder_.mkpath(QFileInfo(RetroPath(1)).path()));
    QVERIFY(WriteBytes(RetroPath(1), DesignOnly("Sparito")));
    const QString folder = orientation_ == Orientation::Verticale
                               ? QStringLiteral("Modelli_Etichette_Verticali")
                               : QStringLiteral("Modelli_Etichette_Orizzontali");
    const Boxes told{WarningBox(
        QStringLiteral("Attenzione: il modello \"Sparito\" di questa scheda non è nella cartella "
                       "%1: l'etichetta si stampa con il modello Standard.\n\r\n\rLa scheda "
                       "conserva il nome del suo modello: rimesso il file Sparito.ini nella "
                       "cartella, l'etichetta torna a stamparsi con esso.")
            .arg(folder))};
    GoTo(1);
    QCOMPARE(TakeBoxes(), told);
    // Listed as the card's, printed in the standard.
    QCOMPARE(Box()->currentText(), QStringLiteral("Sparito"));
    QVERIFY(CountIn(Mockup(), RoyalBlue) > 1000);
    // Going through the cards says it once.
    GoTo(2);
    GoTo(1);
    QCOMPARE(TakeBoxes(), Boxes{});
    // A save keeps the name: nothing of what the card said is lost.
    Find<QLineEdit>("txtLotto")->setFocus();
    QTest::keyClicks(Find<QLineEdit>("txtLotto"), QStringLiteral("L24"));
    Click("cmdSalva");
    QCOMPARE(TakeBoxes().size(), 1);
    QCOMPARE(FileBytes(RetroPath(1)), DesignOnly("Sparito"));
}

void TestEditorDesign::cutTextOffersTheAdaptedDesign() {
    GoTo(1);
    QLineEdit* subtitle = Find<QLineEdit>("txtSottotitolo");
    subtitle->setFocus();
    QTest::keyClicks(subtitle, QStringLiteral("Denominazione di Origine Controllata e Garantita"));
    auto* line = Find<CheckLine>("btnVerifica");
    const auto cut = [line] {
        return std::any_of(line->findings().begin(), line->findings().end(),
                           [](const Finding& finding) { return finding.cut; });
    };
    // The horizontal subtitle is wider; a Nome too long cuts on both.
    if (orientation_ == Orientation::Orizzontale) {
        QLineEdit* name = Find<QLineEdit>("txtNome");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral(" della Valpolicella Classico Superiore"));
    }
    QTRY_VERIFY(cut());

    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* remedy =
        QApplication::activePopupWidget()->findChild<QPushButton*>(QStringLiteral("btnRimedio"));
    QVERIFY(remedy && remedy->isVisible());
    QCOMPARE(remedy->text(), QStringLiteral("Usa il modello con i testi adattati"));
    QTest::mouseClick(remedy, Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Box()->currentText(), QStringLiteral("Standard, testi adattati"));
    QTRY_VERIFY(!cut());
    // Chosen, it is offered no more.
    QTest::mouseClick(line, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(!popup->findChild<QPushButton*>(QStringLiteral("btnRimedio")));
    QTest::keyClick(popup->findChild<QListWidget*>(QStringLiteral("lstRilievi")), Qt::Key_Escape);
    // Leaving the changed card asks; No leaves it unsaved.
    boxes_->setAnswer(QMessageBox::No);
    editor_.reset();
    TakeBoxes();
}

QTEST_MAIN(TestEditorDesign)
#include "tst_editor_design.moc"
