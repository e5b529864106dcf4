// The design screen as a winery meets it: a box dragged by a known distance, snapping to the
// grid and to the label's centre line, resized by a handle and nudged with the arrows; a whole
// drag undone and redone as one step; a font and a colour changed; a fixed text added and
// removed, a card's text hidden; the design saved and a card printed in it from the command
// line; a built-in design saved under the winery's name; leaving with changes asks; a design
// used by cards deleted only once they move; the screen opened from the editor with Ctrl+M.

#include "design/Design.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignScreen.h"
#include "editor/Editor.h"
#include "export/HandFiles.h"
#include "support/Files.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/Programs.h"
#include "support/ReadOnlyFolder.h"
#include "support/ReportSheets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

Q_DECLARE_METATYPE(Orientation)

namespace {

// Every box of the label hidden but the name, 40 x 10 mm at (10, 20): the only lines a drag
// may snap to are the label's own and the grid.
const QByteArray Prova = "[Modello]\nNome=Prova\n"
                         "[shpTitolo]\nVisibile=0\n[Shape1]\nVisibile=0\n[txtCima]\nVisibile=0\n"
                         "[imgLogo]\nVisibile=0\n[txtCalce]\nVisibile=0\n[txtRosso]\nVisibile=0\n"
                         "[Picture1]\nVisibile=0\n[txtSottotitolo]\nVisibile=0\n"
                         "[txtRigo01]\nVisibile=0\n[txtRigo02]\nVisibile=0\n"
                         "[txtRigo03]\nVisibile=0\n[txtRigo04]\nVisibile=0\n"
                         "[txtNome]\nX=10\nY=20\nLarghezza=40\nAltezza=10\n";

QByteArray Cards() {
    QByteArray archive;
    for (const QByteArray& name : {QByteArray("Collina"), QByteArray("Pianura")}) {
        CardBytes card;
        card[Prodotto] = "Rosso di " + name;
        card[Nome] = name;
        archive += Record(card);
    }
    return archive;
}

QString Word(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("verticali")
                                                 : QStringLiteral("orizzontali");
}

ModalBox Question(const QString& text) {
    return {QMessageBox::Question, QStringLiteral("Conferma"), text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
}

bool Magenta(QRgb c) {
    return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) > 140;
}

bool Teal(QRgb c) {
    return NearColour(c, QColor(0x00, 0x8B, 0x8B));
}

using Boxes = QList<ModalBox>;

} // namespace

class TestDesignScreen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragMovesByTheDistanceOneStepToUndo();
    void dragSnapsToTheCentreLineAndShowsIt();
    void handleResizesArrowsNudge();
    void severalBoxesChosenLineUpAndRestore();
    void artworkLoadedWithItsBleed();
    void fontAndColourChange();
    void fixedTextComesAndGoesCardTextHides();
    void savedDesignPrintsFromTheCommandLine_data();
    void savedDesignPrintsFromTheCommandLine();
    void builtInDesignIsSavedUnderANewName();
    void leavingWithChangesAsks();
    void aSaveTheFolderRefusesIsSaid();
    void designInUseIsDeletedOnceItsCardsMove();
    void ctrlMOpensTheScreenFromTheEditor();

private:
    void Open(Orientation orientation, const QString& design);
    template <class T> T* Find(const char* name) const {
        T* found = screen_->findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    DesignCanvas* Canvas() const { return Find<DesignCanvas>("imgModello"); }
    // The point of the canvas where a point of the label lies.
    QPoint At(QPointF mm) const { return Canvas()->ToWidget(mm).toPoint(); }
    // A drag as a hand makes it: pressed, moved in a few steps, released.
    void Drag(QPointF fromMm, QPointF byMm, Qt::KeyboardModifiers keys = {}, bool release = true) {
        const QPoint from = At(fromMm);
        const QPoint to = At(fromMm + byMm);
        QTest::mousePress(Canvas(), Qt::LeftButton, keys, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(Canvas(), from + (to - from) * step / 5);
        if (release)
            QTest::mouseRelease(Canvas(), Qt::LeftButton, keys, to);
    }
    void Trigger(const char* action) {
        auto* command = Find<QAction>(action);
        QVERIFY(command);
        for (QToolBar* bar : screen_->findChildren<QToolBar*>()) {
            if (QWidget* button = bar->widgetForAction(command)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL("the command has no button");
    }
    // A key where the focus is. Once a box closes, a window manager hands the screen its focus
    // back; the offscreen platform has none to do it.
    void Key(int key, Qt::KeyboardModifiers keys = {}) {
        if (!QApplication::focusWidget()) {
            screen_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
        }
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), keys);
    }
    double X() const { return Find<QDoubleSpinBox>("spnX")->value(); }
    double Y() const { return Find<QDoubleSpinBox>("spnY")->value(); }
    QString DesignPath(const QString& file) const {
        return folder_.filePath(QStringLiteral("Modelli_Etichette_%1/%2")
                                    .arg(orientation_ == Orientation::Verticale
                                             ? QStringLiteral("Verticali")
                                             : QStringLiteral("Orizzontali"),
                                         file));
    }
    QString RetroPath(int position) const {
        return folder_.filePath(QStringLiteral("Retro_Etichette_%1/Retro_%2.ini")
                                    .arg(orientation_ == Orientation::Verticale
                                             ? QStringLiteral("Verticali")
                                             : QStringLiteral("Orizzontali"))
                                    .arg(position));
    }
    Boxes TakeBoxes() {
        const Boxes seen = boxes_->boxes();
        boxes_->clear();
        return seen;
    }
    // Answers the next modal input box with `text`, keeping what it asked in `asked_`.
    void AnswerInput(const QString& text) {
        boxes_->onNextModal([this, text](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (!input) {
                modal->close();
                return;
            }
            asked_ = input->labelText();
            offered_ = input->comboBoxItems();
            input->setTextValue(text);
            input->accept();
        });
    }

    QString asked_;
    QStringList offered_;
    Orientation orientation_ = Orientation::Verticale;
    std::unique_ptr<QTemporaryDir> temp_;
    QDir folder_;
    std::unique_ptr<ModalBoxes> boxes_;
    std::unique_ptr<DesignScreen> screen_;
};

void TestDesignScreen::init() {
    boxes_ = std::make_unique<ModalBoxes>();
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    folder_ = QDir(temp_->path());
    for (const char* archive : {"Etichette_Verticali.pro", "Etichette_Orizzontali.pro"})
        QVERIFY(WriteBytes(folder_.filePath(QLatin1String(archive)), Cards()));
    for (const char* folder : {"Modelli_Etichette_Verticali", "Modelli_Etichette_Orizzontali"})
        QVERIFY(WriteBytes(folder_.filePath(QLatin1String(folder) + QStringLiteral("/Prova.ini")),
                           Prova));
}

void TestDesignScreen::cleanup() {
    screen_.reset();
    QCOMPARE(TakeBoxes(), Boxes{});
    QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join(u',')));
    boxes_.reset();
    temp_.reset();
}

void TestDesignScreen::Open(Orientation orientation, const QString& design) {
    orientation_ = orientation;
    TScheda card;
    StoreText(card.Nome, QStringLiteral("Collina"));
    screen_ = std::make_unique<DesignScreen>(
        DesignScreenCard{folder_, orientation, design,
                         [](const QString& preview) {
                             return preview == u"titNome" ? QStringLiteral("Collina") : QString();
                         },
                         QImage(), card});
    screen_->resize(1280, 800);
    screen_->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    screen_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    QCOMPARE(screen_->windowTitle(),
             QStringLiteral("Modello etichetta - %1")
                 .arg(design.isEmpty() ? QStringLiteral("Standard") : design));
    // The label fills the room: the drags below are measured at that scale.
    QCOMPARE(Find<QComboBox>("cboZoom")->currentText(), QStringLiteral("Adatta"));
    QTRY_VERIFY(Canvas()->scale() > 3);
}

void TestDesignScreen::dragMovesByTheDistanceOneStepToUndo() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    // A hand's drag lands between millimetres; the 1 mm grid puts it on one.
    Drag({30, 25}, {10.2, 15.3});
    QCOMPARE(Canvas()->selection(), QStringList{QStringLiteral("txtNome")});
    QCOMPARE(X(), 20.0);
    QCOMPARE(Y(), 35.0);
    QCOMPARE(Find<QDoubleSpinBox>("spnLarghezza")->value(), 40.0);

    // Five moves of the mouse, one step to undo and redo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(X(), 10.0);
    QCOMPARE(Y(), 20.0);
    QVERIFY(!Find<QAction>("actAnnulla")->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(X(), 20.0);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Y(), 35.0);

    // Typed in the panel, a place is the box's at once.
    auto* x = Find<QDoubleSpinBox>("spnX");
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("12,5"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtNome"))->mm.left(), 12.5);
}

void TestDesignScreen::dragSnapsToTheCentreLineAndShowsIt() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    QTest::mouseClick(Find<QCheckBox>("chkGriglia"), Qt::LeftButton);
    // The box's centre (30 mm across) dragged to within half a millimetre of the label's.
    Drag({30, 25}, {17.9, 0}, {}, false);
    const QImage during = Canvas()->grab().toImage();
    const int line = qRound(Canvas()->ToWidget({47.5, 0}).x() * during.devicePixelRatio());
    int shown = 0;
    for (int y = 0; y < during.height(); ++y)
        shown += Magenta(during.pixel(line, y)) ? 1 : 0;
    QVERIFY2(shown > during.height() / 2, "no guide line along the label's centre");
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, At({47.9, 25}));
    QCOMPARE(X(), 27.5);
    QCOMPARE(CountIn(Canvas()->grab().toImage(), Magenta), 0);
}

void TestDesignScreen::handleResizesArrowsNudge() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At({30, 25}));
    // The right side's handle, 8 mm further out; the left edge stays.
    Drag({50, 25}, {8.1, 0});
    QCOMPARE(X(), 10.0);
    QCOMPARE(Find<QDoubleSpinBox>("spnLarghezza")->value(), 48.0);
    // The bottom-left corner's, up and in.
    Drag({10, 30}, {2, -3});
    QCOMPARE(X(), 12.0);
    QCOMPARE(Find<QDoubleSpinBox>("spnAltezza")->value(), 7.0);

    // Three tenths right, a millimetre down with Shift; each press a step of its own.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtNome"))->mm.left(), 12.3);
    QVERIFY(qAbs(Canvas()->design().box(QStringLiteral("txtNome"))->mm.top() - 21) < 1e-9);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(qAbs(Canvas()->design().box(QStringLiteral("txtNome"))->mm.top() - 20) < 1e-9);
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtNome"))->mm.left(), 12.3);
}

void TestDesignScreen::severalBoxesChosenLineUpAndRestore() {
    // The name and a second shown text, the foot (x 1..94 in the standard).
    QVERIFY(WriteBytes(DesignPath(QStringLiteral("Prova.ini")),
                       Prova + "[txtCalce]\nVisibile=1\nX=30\nY=80\nLarghezza=50\nAltezza=6\n"));
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    // A rubber band over both from an empty part of the label.
    Drag({5, 15}, {70, 75});
    QStringList chosen = Canvas()->selection();
    chosen.sort();
    QCOMPARE(chosen, (QStringList{QStringLiteral("txtCalce"), QStringLiteral("txtNome")}));
    QCOMPARE(Find<QLabel>("lblOggetto")->text(), QStringLiteral("2 oggetti scelti"));
    // What they share shows; what differs shows a dash.
    QCOMPARE(Find<QDoubleSpinBox>("spnX")->value(), 10.0);
    QCOMPARE(Find<QDoubleSpinBox>("spnLarghezza")->text(), QStringLiteral("—"));
    Trigger("actAllineaSinistra");
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtCalce"))->mm.left(), 10.0);
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtNome"))->mm.left(), 10.0);

    // Shift+click takes one out; Tab goes on through the shown boxes in drawing order.
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::ShiftModifier, At({30, 25}));
    QCOMPARE(Canvas()->selection(), QStringList{QStringLiteral("txtCalce")});
    const QList<DesignBox> order = Canvas()->design().drawingOrder();
    QStringList shown;
    for (const DesignBox& box : order) {
        if (box.visible)
            shown << box.name;
    }
    const qsizetype at = shown.indexOf(QStringLiteral("txtCalce"));
    Key(Qt::Key_Tab);
    QCOMPARE(Canvas()->selection(), QStringList{shown[(at + 1) % shown.size()]});
    Key(Qt::Key_Backtab);
    QCOMPARE(Canvas()->selection(), QStringList{QStringLiteral("txtCalce")});

    // Back where the standard has it.
    Trigger("actRipristina");
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtCalce"))->mm,
             StandardDesign(Orientation::Verticale).box(QStringLiteral("txtCalce"))->mm);
}

void TestDesignScreen::artworkLoadedWithItsBleed() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    // A winery's artwork, a dark wine red, chosen from its own folder.
    QImage artwork(600, 760, QImage::Format_RGB32);
    artwork.fill(QColor(0x5A, 0x1E, 0x2C));
    const QString chosen = temp_->filePath(QStringLiteral("grafica/sfondo.png"));
    QVERIFY(QDir().mkpath(QFileInfo(chosen).path()));
    QVERIFY(artwork.save(chosen));
    boxes_->onNextModal([chosen](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files) {
            modal->close();
            return;
        }
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            files->reject();
            return;
        }
        QTest::keyClicks(name, chosen);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(Find<QPushButton>("btnCaricaSfondo"), Qt::LeftButton);
    // Copied beside the design, so the folder carries it whole.
    QCOMPARE(Find<QLineEdit>("txtSfondo")->text(), QStringLiteral("sfondo.png"));
    QCOMPARE(FileBytes(DesignPath(QStringLiteral("sfondo.png"))), FileBytes(chosen));
    const auto wine = [](QRgb c) {
        return NearColour(c, QColor(0x5A, 0x1E, 0x2C));
    };
    const int withoutBleed = CountIn(Canvas()->grab().toImage(), wine);
    QVERIFY(withoutBleed > 1000);

    auto* bleed = Find<QDoubleSpinBox>("spnAbbondanza");
    QVERIFY(bleed->isEnabled());
    bleed->setFocus();
    bleed->selectAll();
    QTest::keyClicks(bleed, QStringLiteral("3"));
    QTest::keyClick(bleed, Qt::Key_Return);
    // The artwork now runs 3 mm past the cut on every side.
    QVERIFY(CountIn(Canvas()->grab().toImage(), wine) > withoutBleed);
    Key(Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = FileBytes(DesignPath(QStringLiteral("Prova.ini")));
    QVERIFY(saved.startsWith("[Modello]\nNome=Prova\nSfondo=sfondo.png\nAbbondanza=3\n"));

    // Taken away again, and back with one undo.
    QTest::mouseClick(Find<QPushButton>("btnTogliSfondo"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("txtSfondo")->text(), QString());
    QCOMPARE(CountIn(Canvas()->grab().toImage(), wine), 0);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Find<QLineEdit>("txtSfondo")->text(), QStringLiteral("sfondo.png"));
}

void TestDesignScreen::fontAndColourChange() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At({30, 25}));
    QVERIFY(Find<QWidget>("grpTesto")->isVisible());
    const QString family = QStringLiteral("DejaVu Sans");
    QVERIFY(QFontDatabase::hasFamily(family));
    // Chosen from the list, as a hand does.
    auto* fonts = Find<QFontComboBox>("cboCarattere");
    QTest::mouseClick(fonts, Qt::LeftButton, {}, QPoint(fonts->width() - 8, fonts->height() / 2));
    QAbstractItemView* list = fonts->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex line = list->model()->index(fonts->findText(family), 0);
    list->scrollTo(line);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(Canvas()->design().box(QStringLiteral("txtNome"))->family, family);

    QList<QColor> offered;
    boxes_->onNextModal([&offered](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        for (int i = 0; i < 3; ++i)
            offered << QColorDialog::customColor(i);
        dialog->setCurrentColor(QColor(0x00, 0x8B, 0x8B));
        dialog->accept();
    });
    QTest::mouseClick(Find<QPushButton>("btnColore"), Qt::LeftButton);
    // The design's own colours are offered first: the outline's black, the name's dark red, and
    // then white for the rest.
    QCOMPARE(offered, (QList<QColor>{Qt::black, QColor(0xA5, 0x2A, 0x2A), Qt::white}));
    QCOMPARE(Find<QPushButton>("btnColore")->text(), QStringLiteral("#008B8B"));
    QVERIFY(CountIn(Canvas()->grab().toImage(), Teal) > 50);

    Key(Qt::Key_S, Qt::ControlModifier);
    const QByteArray saved = FileBytes(DesignPath(QStringLiteral("Prova.ini")));
    QVERIFY(saved.contains("[txtNome]\nX=10\nY=20\nLarghezza=40\nAltezza=10\nVisibile=1\n"));
    QVERIFY(saved.contains("Carattere=DejaVu Sans\n"));
    QVERIFY(saved.contains("Colore=#008B8B\n"));
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Modello etichetta - Prova"));
    QVERIFY(!Find<QAction>("actSalva")->isEnabled());
}

void TestDesignScreen::fixedTextComesAndGoesCardTextHides() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    Trigger("actAggiungiTesto");
    // The new text is chosen and its words ready to be typed over.
    QCOMPARE(Canvas()->selection(), QStringList{QStringLiteral("Testo1")});
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("txtTesto"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bottiglia N."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const DesignBox* added = Canvas()->design().box(QStringLiteral("Testo1"));
    QVERIFY(added);
    QCOMPARE(added->text, QStringLiteral("Bottiglia N."));
    // In the middle of the label.
    QVERIFY(qAbs(added->mm.center().x() - 47.5) < 1e-9);
    auto* list = Find<QListWidget>("lstOggetti");
    QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("Testo 1 (Bottiglia N.)"));

    Trigger("actRimuovi");
    QVERIFY(!Canvas()->design().box(QStringLiteral("Testo1")));
    // A text of the card is hidden, never removed: every design has it.
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At({30, 25}));
    Canvas()->setFocus();
    Key(Qt::Key_Delete);
    QVERIFY(Canvas()->design().box(QStringLiteral("txtNome")));
    QVERIFY(!Canvas()->design().box(QStringLiteral("txtNome"))->visible);
    QCOMPARE(Find<QCheckBox>("chkVisibile")->checkState(), Qt::Unchecked);
    // Undone in turn: hidden, then the text's words, then the text itself.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Canvas()->design().box(QStringLiteral("txtNome"))->visible);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Canvas()->design().box(QStringLiteral("Testo1"))->text,
             QStringLiteral("Bottiglia N."));
}

void TestDesignScreen::savedDesignPrintsFromTheCommandLine_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("verticali") << Orientation::Verticale;
    QTest::newRow("orizzontali") << Orientation::Orizzontale;
}

void TestDesignScreen::savedDesignPrintsFromTheCommandLine() {
    QFETCH(Orientation, orientation);
    Open(orientation, QStringLiteral("Prova"));
    Drag({30, 25}, {20, 30});
    QCOMPARE(X(), 30.0);
    QCOMPARE(Y(), 50.0);
    Key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(FileBytes(DesignPath(QStringLiteral("Prova.ini")))
                .contains("[txtNome]\nX=30\nY=50\nLarghezza=40\nAltezza=10\n"));

    // The program, run in the folder with no display, prints card 1 in the design.
    const QString program = folder_.filePath(QStringLiteral("brindora"));
    QVERIFY(QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QTemporaryDir runtime;
    const ProgramRun run =
        RunProgram(program,
                   {QStringLiteral("--stampa"), Word(orientation), QStringLiteral("--schede"),
                    QStringLiteral("1"), QStringLiteral("--foglio"), QStringLiteral("singolo"),
                    QStringLiteral("--modello"), QStringLiteral("Prova"), QStringLiteral("--pdf"),
                    QStringLiteral("prova.pdf")},
                   NoDisplay(runtime.path()), folder_.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QList<PdfPage> pages = ReadPdfWords(folder_.filePath(QStringLiteral("prova.pdf")));
    QCOMPARE(pages.size(), 1);
    QList<PdfWord> words = pages.front().words;
    QCOMPARE(words.size(), 1);
    QCOMPARE(words.front().text, QStringLiteral("Collina"));
    // On a single sheet the label lies 10 mm in from the corner: the box 40..80 mm across,
    // 60..70 down, the name centred in it.
    const QRectF word = words.front().mm;
    QVERIFY2(qAbs(word.center().x() - 60) < 1 && word.top() > 60 && word.bottom() < 70.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(word.left())
                            .arg(word.top())
                            .arg(word.right())
                            .arg(word.bottom())));
}

void TestDesignScreen::builtInDesignIsSavedUnderANewName() {
    Open(Orientation::Verticale, QString());
    QVERIFY(!Find<QAction>("actRinomina")->isEnabled());
    QVERIFY(!Find<QAction>("actElimina")->isEnabled());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, At({47.5, 56}));
    QCOMPARE(Canvas()->selection(), QStringList{QStringLiteral("txtNome")});
    Key(Qt::Key_Up, Qt::ShiftModifier);

    // A name taken by a built-in design, whatever its case, is refused; then one of our own.
    AnswerInput(QStringLiteral("standard"));
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked_, QStringLiteral("Il nome con cui salvare il modello:"));
    QCOMPARE(TakeBoxes(),
             Boxes{WarningBox(QStringLiteral(
                 "Attenzione: \"standard\" non può essere il nome di un modello: non può essere "
                 "quello di un modello Standard, né contenere / \\ : o cominciare con un "
                 "punto."))});
    QVERIFY(!QFile::exists(DesignPath(QStringLiteral("standard.ini"))));
    AnswerInput(QStringLiteral("Cantina"));
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Modello etichetta - Cantina"));
    const DesignRead read = LoadDesign(folder_, Orientation::Verticale, QStringLiteral("Cantina"));
    QCOMPARE(read.file, DesignFile::Read);
    QVERIFY(qAbs(read.design.box(QStringLiteral("txtNome"))->mm.top() -
                 (StandardDesign(Orientation::Verticale).box(QStringLiteral("txtNome"))->mm.top() -
                  1)) < 0.001);
    QCOMPARE(Find<QComboBox>("cboModelli")->currentText(), QStringLiteral("Cantina"));
    // Undone, the step takes back the move, not the name: saved again, it is Cantina's.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Modello etichetta - Cantina"));
    Key(Qt::Key_S, Qt::ControlModifier);
    // Brindora writes tenths of a millimetre.
    QVERIFY(qAbs(LoadDesign(folder_, Orientation::Verticale, QStringLiteral("Cantina"))
                     .design.box(QStringLiteral("txtNome"))
                     ->mm.top() -
                 StandardDesign(Orientation::Verticale).box(QStringLiteral("txtNome"))->mm.top()) <
            0.05);
    QVERIFY(!QFile::exists(DesignPath(QStringLiteral("Standard.ini"))));
    // Left now, the card takes the design saved.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!screen_->isVisible());
    QCOMPARE(screen_->chosenDesign(), QStringLiteral("Cantina"));
}

void TestDesignScreen::leavingWithChangesAsks() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    const QByteArray before = FileBytes(DesignPath(QStringLiteral("Prova.ini")));
    Drag({30, 25}, {5, 5});
    const ModalBox asked =
        Question(QStringLiteral("Il modello \"Prova\" è stato modificato. Salvare le modifiche?"));
    // Esc lets the box go first, then leaves; Annulla stays.
    Key(Qt::Key_Escape);
    QVERIFY(Canvas()->selection().isEmpty());
    boxes_->setAnswer(QMessageBox::Cancel);
    Key(Qt::Key_Escape);
    QCOMPARE(TakeBoxes(), Boxes{asked});
    QVERIFY(screen_->isVisible());
    // The window's close button asks the same; No leaves the file as it was.
    boxes_->setAnswer(QMessageBox::No);
    QVERIFY(screen_->close());
    QCOMPARE(TakeBoxes(), Boxes{asked});
    QVERIFY(!screen_->isVisible());
    QCOMPARE(FileBytes(DesignPath(QStringLiteral("Prova.ini"))), before);
    QCOMPARE(screen_->chosenDesign(), QStringLiteral("Prova"));
}

void TestDesignScreen::aSaveTheFolderRefusesIsSaid() {
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    const QByteArray before = FileBytes(DesignPath(QStringLiteral("Prova.ini")));
    Drag({30, 25}, {5, 5});
    {
        const ReadOnlyFolder locked(QFileInfo(DesignPath(QStringLiteral("Prova.ini"))).path());
        Key(Qt::Key_S, Qt::ControlModifier);
    }
    const Boxes seen = TakeBoxes();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
    QVERIFY2(seen.front().text.startsWith(
                 QStringLiteral("Errore: il modello \"Prova\" non è stato salvato nella cartella "
                                "Modelli_Etichette_Verticali (")),
             qPrintable(seen.front().text));
    QVERIFY(seen.front().text.endsWith(
        QStringLiteral(").\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella "
                       "cartella di installazione del programma.")));
    // The old file stays whole, and the change is still there to save.
    QCOMPARE(FileBytes(DesignPath(QStringLiteral("Prova.ini"))), before);
    QVERIFY(Find<QAction>("actSalva")->isEnabled());
    Key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(FileBytes(DesignPath(QStringLiteral("Prova.ini")))
                .contains("[txtNome]\nX=15\nY=25\nLarghezza=40\nAltezza=10\n"));
}

void TestDesignScreen::designInUseIsDeletedOnceItsCardsMove() {
    orientation_ = Orientation::Verticale;
    QVERIFY(WriteBytes(RetroPath(2), "[Modello]\nNome=Prova\n"));
    Open(Orientation::Verticale, QStringLiteral("Prova"));
    AnswerInput(QStringLiteral("Standard, testi adattati"));
    Trigger("actElimina");
    QCOMPARE(asked_, QStringLiteral("Il modello \"Prova\" è usato da una scheda:\nN. 2 Rosso di "
                                    "Pianura\n\nPrima di eliminarlo, a quale modello passano?"));
    QCOMPARE(offered_,
             (QStringList{QStringLiteral("Standard"), QStringLiteral("Standard, testi adattati")}));
    QVERIFY(!QFile::exists(DesignPath(QStringLiteral("Prova.ini"))));
    QVERIFY(FileBytes(RetroPath(2)).contains("[Modello]\nNome=Standard, testi adattati\n"));
    QCOMPARE(screen_->windowTitle(),
             QStringLiteral("Modello etichetta - Standard, testi adattati"));
    QCOMPARE(screen_->movedDesigns(),
             (QList<std::pair<QString, QString>>{
                 {QStringLiteral("Prova"), QStringLiteral("Standard, testi adattati")}}));
}

void TestDesignScreen::ctrlMOpensTheScreenFromTheEditor() {
    orientation_ = Orientation::Verticale;
    Editor editor(Orientation::Verticale, folder_);
    editor.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
    QString title;
    boxes_->onNextModal([&title](QWidget* modal) {
        title = modal->windowTitle();
        QCOMPARE(modal->objectName(), QStringLiteral("frmModello"));
        // Another design chosen on the screen is the one the card takes.
        auto* designs = modal->findChild<QComboBox*>(QStringLiteral("cboModelli"));
        QTest::mouseClick(designs, Qt::LeftButton);
        QTRY_VERIFY(designs->view()->isVisible());
        QTest::keyClick(designs->view(), Qt::Key_End);
        QTest::keyClick(designs->view(), Qt::Key_Return);
        QTRY_COMPARE(modal->windowTitle(), QStringLiteral("Modello etichetta - Prova"));
        QTest::keyClick(modal->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(&editor, Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(title, QStringLiteral("Modello etichetta - Standard"));
    QCOMPARE(editor.findChild<QComboBox*>(QStringLiteral("cboModello"))->currentText(),
             QStringLiteral("Prova"));
    QCOMPARE(editor.CardBackLabel().design, QStringLiteral("Prova"));
    // A window manager hands the editor its focus back once the screen closes.
    const auto press = [&editor](Qt::Key key) {
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(&editor, key, Qt::ControlModifier);
    };
    press(Qt::Key_S);
    QCOMPARE(TakeBoxes().size(), 1); // saved in the archive

    // Renamed on the screen, the design's cards follow on the disk and on the editor, and the
    // card on the editor is not changed by it.
    boxes_->onNextModal([this](QWidget* modal) {
        AnswerInput(QStringLiteral("Riserva"));
        for (QToolBar* bar : modal->findChildren<QToolBar*>()) {
            if (QWidget* button =
                    bar->widgetForAction(modal->findChild<QAction*>(QStringLiteral("actRinomina"))))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_COMPARE(modal->windowTitle(), QStringLiteral("Modello etichetta - Riserva"));
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
    });
    press(Qt::Key_M);
    QTRY_COMPARE(editor.CardBackLabel().design, QStringLiteral("Riserva"));
    QVERIFY(QFile::exists(DesignPath(QStringLiteral("Riserva.ini"))));
    QVERIFY(!QFile::exists(DesignPath(QStringLiteral("Prova.ini"))));
    QVERIFY(FileBytes(RetroPath(1)).contains("[Modello]\nNome=Riserva\n"));
    QCOMPARE(editor.findChild<QComboBox*>(QStringLiteral("cboModello"))->currentText(),
             QStringLiteral("Riserva"));
    // Nothing to save: going on asks nothing.
    QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdAvanti")), Qt::LeftButton);
    QCOMPARE(TakeBoxes(), Boxes{});
    QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(),
             QStringLiteral("2"));
}

QTEST_MAIN(TestDesignScreen)
#include "tst_design_screen.moc"
