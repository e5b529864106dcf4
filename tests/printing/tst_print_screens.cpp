// The print and preview screens, driven from the editors as a user drives them: the screens'
// look, Annulla, the print dialog (cancelled, printing to a file, failing), the preview window,
// and a label printed through a real CUPS queue (set up by scripts/print-queue when run as root).

#include "archive/Orientation.h"
#include "editor/Editor.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/PrintDialogs.h"
#include "support/PrintQueue.h"
#include "support/Programs.h"
#include "widgets/Picture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <functional>

Q_DECLARE_METATYPE(Orientation)

namespace {

const QString PrintFailed = QStringLiteral("Attenzione: la stampa non è andata a buon fine.\n\r\n\r"
                                           "Si consiglia di ridurre le dimensioni della foto.");
const QString PreviewFailed =
    QStringLiteral("Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon "
                   "fine.\n\r\n\rSi consiglia di ridurre le dimensioni della foto.");

const QStringList Placeholders = {QStringLiteral("INTESTAZIONE"), QStringLiteral("NOME PRODOTTO"),
                                  QStringLiteral("SOTTOTITOLO"), QStringLiteral("RIGO"),
                                  QStringLiteral("TESTO")};

// A text view of the label: where it lies on the label in mm (left, top, width, height; the
// label's corner is 10 mm from the sheet's left and top edges) and how its text is aligned.
struct TextPlace {
    const char* view;
    QRectF vertical;
    QRectF horizontal;
    Qt::Alignment alignment = Qt::AlignHCenter;
};
const TextPlace TextPlaces[] = {
    {"txtCima", {2, 1.5, 91, 4}, {2, 1.5, 106, 4}},
    {"txtNome", {1, 51.8, 93, 9}, {1, 25.8, 108, 9}},
    {"txtRosso", {1, 62, 93, 4}, {1, 36, 108, 4}},
    {"txtSottotitolo", {11, 75, 73, 7}, {1, 41, 108, 7}},
    {"txtRigo01", {14, 84, 67, 4.4}, {1, 48.8, 108, 4.4}},
    {"txtRigo02", {14, 89.8, 67, 4.4}, {1, 53.8, 108, 4.4}},
    {"txtRigo03", {11, 96, 36, 10}, {2, 69, 51, 9}, Qt::AlignLeft},
    {"txtRigo04", {48, 96, 36, 10}, {57, 69, 51, 9}, Qt::AlignRight},
    {"txtCalce", {2, 114.5, 91, 4}, {2, 79.5, 106, 4}},
};

QSizeF LabelSize(Orientation orientation) {
    return orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85);
}

// What the user types into the editor's boxes, by box name.
using Card = QList<QPair<QString, QString>>;

// Typed with blanks around, brackets, an apostrophe; the subtitle left empty and the red line
// holding blanks only.
const Card FullCard = {
    {QStringLiteral("txtCima"), QStringLiteral("  CANTINA [COLLE] DEI GELSI  ")},
    {QStringLiteral("txtNome"), QStringLiteral("Rosso di Collina")},
    {QStringLiteral("txtRosso"), QStringLiteral("    ")},
    {QStringLiteral("txtRigo01"), QStringLiteral("Imbottigliato all'origine")},
    {QStringLiteral("txtRigo02"), QStringLiteral(" [DATE] Lotto [12]")},
    {QStringLiteral("txtRigo03"), QStringLiteral("75 cl ")},
    {QStringLiteral("txtRigo04"), QStringLiteral("13% vol")},
    {QStringLiteral("txtCalce"), QStringLiteral("Prodotto in Italia")},
};

// Pixels with ink outside `mmRect` on a sheet rendered at `dpi`.
int InkOutside(const QImage& sheet, int dpi, const QRectF& mmRect) {
    const QRect inside(
        QPoint(qFloor(mmRect.left() / 25.4 * dpi), qFloor(mmRect.top() / 25.4 * dpi)),
        QPoint(qCeil(mmRect.right() / 25.4 * dpi), qCeil(mmRect.bottom() / 25.4 * dpi)));
    int count = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x)
            count += !inside.contains(x, y) && Inked(sheet.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Checks a printed label: one A4 portrait sheet; the black outline 10 mm from the sheet's left
// and top edges at the label's size, nothing printed outside it; each text view showing the
// trimmed text typed into its box, aligned in its view as the template puts it, and no other
// word on the sheet (so no placeholder either). `heightSlack` is how far (mm) the middle of a
// text's box may stray up or down from its view's middle: the box is the font's, as embedded.
void CheckPrintedLabel(const QString& pdf, Orientation orientation, const Card& card,
                       double heightSlack) {
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const PdfPage& page = pages.first();
    QVERIFY2(qAbs(page.mm.width() - 210) < 0.5 && qAbs(page.mm.height() - 297) < 0.5,
             qPrintable(
                 QStringLiteral("sheet of %1 x %2 mm").arg(page.mm.width()).arg(page.mm.height())));

    constexpr int Dpi = 150;
    const QList<QImage> sheets = RasterisePdf(pdf, Dpi);
    QVERIFY(!sheets.isEmpty());
    const QImage& sheet = sheets.first();
    const QSizeF label = LabelSize(orientation);
    const QRectF outline = FindOutline(sheet, Dpi, QRectF(QPointF(10, 10), label));
    const auto near = [](double a, double b) {
        return qAbs(a - b) < 0.3;
    };
    QVERIFY2(near(outline.left(), 10) && near(outline.top(), 10) &&
                 near(outline.width(), label.width()) && near(outline.height(), label.height()),
             qPrintable(QStringLiteral("outline at %1, %2 mm, %3 x %4 mm")
                            .arg(outline.left())
                            .arg(outline.top())
                            .arg(outline.width())
                            .arg(outline.height())));
    // Black, not the blue of the bands.
    const QRgb edge =
        sheet.pixel(qFloor(outline.left() / 25.4 * Dpi), qRound(outline.center().y() / 25.4 * Dpi));
    QVERIFY2(qMax(qRed(edge), qMax(qGreen(edge), qBlue(edge))) < 160 &&
                 qAbs(qRed(edge) - qBlue(edge)) < 30,
             qPrintable(QColor(edge).name()));
    QCOMPARE(InkOutside(sheet, Dpi, outline.adjusted(-0.4, -0.4, 0.4, 0.4)), 0);

    QMap<QString, QString> typed;
    for (const auto& [box, text] : card)
        typed[box] = text.trimmed();
    qsizetype placed = 0;
    for (const TextPlace& place : TextPlaces) {
        const QRectF mm =
            (orientation == Orientation::Verticale ? place.vertical : place.horizontal)
                .translated(10, 10);
        QList<PdfWord> inView;
        for (const PdfWord& word : page.words) {
            if (mm.contains(word.mm.center()))
                inView.append(word);
        }
        placed += inView.size();
        std::sort(inView.begin(), inView.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.mm.left() < b.mm.left(); });
        QStringList texts;
        QRectF bounds;
        for (const PdfWord& word : inView) {
            texts << word.text;
            bounds |= word.mm;
        }
        const QString view = QLatin1String(place.view);
        QCOMPARE(texts.join(u' '), typed.value(view));
        if (inView.isEmpty())
            continue;
        // The text's own box in its view: the gap between a view's edge and its text is small.
        const QString where = QStringLiteral("%1: text at %2..%3 mm, view %4..%5 mm")
                                  .arg(view)
                                  .arg(bounds.left())
                                  .arg(bounds.right())
                                  .arg(mm.left())
                                  .arg(mm.right());
        if (place.alignment == Qt::AlignLeft)
            QVERIFY2(bounds.left() - mm.left() > 0 && bounds.left() - mm.left() < 2,
                     qPrintable(where));
        else if (place.alignment == Qt::AlignRight)
            QVERIFY2(mm.right() - bounds.right() > 0 && mm.right() - bounds.right() < 2,
                     qPrintable(where));
        else
            QVERIFY2(qAbs(bounds.center().x() - mm.center().x()) < 1, qPrintable(where));
        QVERIFY2(qAbs(bounds.center().y() - mm.center().y()) < heightSlack,
                 qPrintable(QStringLiteral("%1: text centred at y %2 mm, view at %3 mm")
                                .arg(view)
                                .arg(bounds.center().y())
                                .arg(mm.center().y())));
    }
    QStringList all;
    for (const PdfWord& word : page.words)
        all << word.text;
    QCOMPARE(placed, page.words.size()); // every word lies in its view
    for (const QString& placeholder : Placeholders)
        QVERIFY2(!all.join(u' ').contains(placeholder), qPrintable(all.join(u' ')));
}

} // namespace

class TestPrintScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();

    void screenOpensModallyOverItsEditor_data();
    void screenOpensModallyOverItsEditor();
    void annullaPrintsNothingAndLeavesNoDialog_data();
    void annullaPrintsNothingAndLeavesNoDialog();
    void cancelledPrintDialogClosesTheScreenSilently();
    void printerThatCannotBeWrittenGivesTheWarning_data();
    void printerThatCannotBeWrittenGivesTheWarning();
    void printToFileWritesTheTypedLabel_data();
    void printToFileWritesTheTypedLabel();
    void previewShowsTheWindowAndClosesBackToTheEditor();
    void printShopPdfFromThePrintScreen();
    void realQueuePrintsTheLabel();

private:
    template <typename T = QWidget> T* Control(const char* name) const {
        return editor_->findChild<T*>(QLatin1String(name));
    }
    void Type(const Card& card);
    // Clicks an editor command; `user` plays the user in front of the screen it opens. Whatever
    // `user` does, the screen is closed afterwards, so a failing check cannot hang the test.
    void OpenScreen(const char* command, const std::function<void(QDialog*)>& user);
    // Nothing modal is left and no dialog stays open: the editor takes input again. (Which
    // window is active afterwards is the window manager's business; offscreen has none.)
    void EditorIsBack() const;

    Orientation orientation_ = Orientation::Verticale;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestPrintScreens::initTestCase_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("verticale") << Orientation::Verticale;
    QTest::newRow("orizzontale") << Orientation::Orizzontale;
}

void TestPrintScreens::initTestCase() {
    for (const char* tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing");
}

void TestPrintScreens::init() {
    QFETCH_GLOBAL(Orientation, orientation);
    orientation_ = orientation;
    folder_ = std::make_unique<QTemporaryDir>();
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    modal_ = std::make_unique<ModalBoxes>();
}

void TestPrintScreens::cleanup() {
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    editor_.reset();
    folder_.reset();
}

void TestPrintScreens::Type(const Card& card) {
    for (const auto& [box, text] : card) {
        auto* edit = Control<QLineEdit>(qPrintable(box));
        QVERIFY2(edit, qPrintable(box));
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
}

void TestPrintScreens::OpenScreen(const char* command, const std::function<void(QDialog*)>& user) {
    bool reached = false;
    modal_->onNextModal([&](QWidget* window) {
        reached = true;
        const CloseWhenDone close{window};
        auto* screen = qobject_cast<QDialog*>(window);
        QVERIFY2(screen, window->metaObject()->className());
        user(screen);
    });
    auto* picture = Control<Picture>(command);
    QVERIFY(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY2(reached, "no screen opened");
}

void TestPrintScreens::EditorIsBack() const {
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QDialog*>(window) || !window->isVisible(),
                 qPrintable(window->objectName()));
    QVERIFY(editor_->isVisible());
}

void TestPrintScreens::screenOpensModallyOverItsEditor_data() {
    QTest::addColumn<bool>("print");
    QTest::newRow("stampa") << true;
    QTest::newRow("anteprima") << false;
}

void TestPrintScreens::screenOpensModallyOverItsEditor() {
    QFETCH(bool, print);
    const bool vertical = orientation_ == Orientation::Verticale;
    const QString name = QStringLiteral("frm%1%2").arg(print ? u"Stampa" : u"Anteprima",
                                                       vertical ? u"Verticale" : u"Orizzontale");
    // The logo the editor shows is the one the screen takes.
    const QImage logo = Control<Picture>("imgFoto")->picture();

    OpenScreen(print ? "cmdStampa" : "cmdAnteprima", [&](QDialog* screen) {
        QCOMPARE(screen->objectName(), name);
        QCOMPARE(QApplication::activeModalWidget(), screen);
        QVERIFY(screen->isModal());
        QCOMPARE(screen->parentWidget(), editor_.get());
        QCOMPARE(screen->windowTitle(), print ? QStringLiteral(" Stampa etichetta")
                                              : QStringLiteral(" Anteprima di stampa"));
        // The print screen has room for the print shop's button under the two, and for the way
        // to the print register under that.
        const QSize size = print ? QSize(364, 381) : QSize(364, 287);
        QCOMPARE(screen->size(), size);
        QCOMPARE(screen->minimumSize(), size);
        QCOMPARE(screen->maximumSize(), size);
        // A title bar without buttons: only Annulla and the main button close it.
        const Qt::WindowFlags flags = screen->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType button :
             {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(int(button), 16)));
        const QPoint offset = screen->frameGeometry().center() - editor_->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, "not centred over the editor");

        const QList<std::tuple<const char*, QRect, bool>> places = {
            {"shpSfondo", QRect(18, 18, 326, 215), true},
            {"icoInf01", print ? QRect(23, 28, 317, 190) : QRect(23, 30, 317, 186), true},
            {"btnAnnulla", QRect(18, 243, 145, 28), true},
            {"btnStampa", QRect(200, 243, 145, 28), true},
            {"imgLogo", QRect(352, 256, 297, 184), false},
            {"imgTemp", QRect(352, 264, 297, 184), false},
        };
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("btnTipografia")) != nullptr, print);
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("btnRegistro")) != nullptr, print);
        if (print) {
            auto* cmyk = screen->findChild<QCheckBox*>(QStringLiteral("chkCmyk"));
            QCOMPARE(cmyk->geometry(), QRect(18, 313, 327, 22));
            QCOMPARE(cmyk->text(), QStringLiteral("In CMYK (PDF/X-3)"));
            QVERIFY(cmyk->isEnabled());
            QVERIFY(!cmyk->isChecked());
            auto* registro = screen->findChild<QPushButton*>(QStringLiteral("btnRegistro"));
            QCOMPARE(registro->geometry(), QRect(18, 343, 327, 28));
            QCOMPARE(registro->text(), QStringLiteral("Registro stampe…"));
            QVERIFY(registro->isVisible());
        }
        for (const auto& [control, place, visible] : places) {
            auto* widget = screen->findChild<QWidget*>(QLatin1String(control));
            QVERIFY2(widget, control);
            QCOMPARE(widget->geometry(), place);
            QCOMPARE(widget->isVisible(), visible);
        }
        auto* annulla = screen->findChild<QPushButton*>(QStringLiteral("btnAnnulla"));
        auto* stampa = screen->findChild<QPushButton*>(QStringLiteral("btnStampa"));
        QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
        QCOMPARE(stampa->text(),
                 print ? QStringLiteral("Stampa") : QStringLiteral("Mostra anteprima"));
        for (QPushButton* button : {annulla, stampa}) {
            QCOMPARE(button->font().family(), QStringLiteral("Verdana"));
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(screen->findChild<Picture*>(QStringLiteral("imgLogo"))->picture(), logo);
        QVERIFY(!screen->findChild<Picture*>(QStringLiteral("imgTemp"))->picture().isNull());
        QVERIFY(!screen->findChild<Picture*>(QStringLiteral("icoInf01"))->picture().isNull());
        QTest::mouseClick(annulla, Qt::LeftButton);
    });
    QVERIFY(modal_->boxes().isEmpty());
}

void TestPrintScreens::annullaPrintsNothingAndLeavesNoDialog_data() {
    screenOpensModallyOverItsEditor_data();
}

void TestPrintScreens::annullaPrintsNothingAndLeavesNoDialog() {
    QFETCH(bool, print);
    Type(FullCard);
    QPointer<QDialog> opened;
    OpenScreen(print ? "cmdStampa" : "cmdAnteprima", [&](QDialog* screen) {
        opened = screen;
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnAnnulla")),
                          Qt::LeftButton);
        QVERIFY(!screen->isVisible());
    });
    // No print dialog and no preview came up (either would be an unexpected modal window), no
    // message either, and the screen is gone, not merely hidden.
    QVERIFY(modal_->boxes().isEmpty());
    QVERIFY(opened.isNull());
    EditorIsBack();
}

void TestPrintScreens::cancelledPrintDialogClosesTheScreenSilently() {
    // The system's default printer preselected; a system with printers but no default one (the
    // test queue alone, say) gets the first listed; one with none at all prints to a file.
    QString chosen, expected = QPrinterInfo::defaultPrinterName();
    if (expected.isEmpty() && !QPrinterInfo::availablePrinterNames().isEmpty())
        expected = QPrinterInfo::availablePrinterNames().front();
    int copies = 0;
    OpenScreen("cmdStampa", [&](QDialog* screen) {
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            // ... and one copy.
            chosen = dialog->printer()->printerName();
            copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->value();
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        QVERIFY(!screen->isVisible());
    });
    QCOMPARE(chosen, expected);
    QCOMPARE(copies, 1);
    QVERIFY(modal_->boxes().isEmpty());
    EditorIsBack();
}

void TestPrintScreens::printerThatCannotBeWrittenGivesTheWarning_data() {
    QTest::addColumn<bool>("fromPreview");
    QTest::addColumn<bool>("fullDevice");
    QTest::newRow("print screen, stick pulled out") << false << false;
    QTest::newRow("print button of the preview, stick pulled out") << true << false;
    QTest::newRow("print screen, full disk") << false << true;
    QTest::newRow("print button of the preview, full disk") << true << true;
}

void TestPrintScreens::printerThatCannotBeWrittenGivesTheWarning() {
    QFETCH(bool, fromPreview);
    QFETCH(bool, fullDevice);
    Type(FullCard);
    // A folder that is there when the user confirms the dialog and gone when the label is
    // printed, as a memory stick pulled out: the print dialog's own check passes, then the
    // printer cannot be written to. Or a device that opens but takes no byte, as a full disk.
    QTemporaryDir stick;
    const QString pdf = fullDevice ? QStringLiteral("/dev/full")
                                   : stick.filePath(QStringLiteral("chiavetta/etichetta.pdf"));
    QVERIFY(QDir(stick.path()).mkdir(QStringLiteral("chiavetta")));
    OpenScreen(fromPreview ? "cmdAnteprima" : "cmdStampa", [&](QDialog* screen) {
        if (fromPreview) {
            modal_->onNextModal([](QWidget* preview) {
                const CloseWhenDone close{preview};
                auto* print = preview->findChild<QAction*>(QStringLiteral("actPrint"));
                QVERIFY(print);
                print->trigger();
            });
        }
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            ChoosePrintToFile(dialog, pdf);
            connect(dialog, &QDialog::finished, dialog, [&stick] {
                QDir(stick.filePath(QStringLiteral("chiavetta"))).removeRecursively();
            });
            // The dialog asks before it overwrites a file that is there.
            if (fullDevice)
                modal_->onNextModal([](QWidget* question) {
                    auto* box = qobject_cast<QMessageBox*>(question);
                    QVERIFY(box);
                    box->button(QMessageBox::Yes)->click();
                });
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        QVERIFY(!screen->isVisible());
    });
    const ModalBox warning{QMessageBox::Warning, QStringLiteral("Attenzione"),
                           fromPreview ? PreviewFailed : PrintFailed,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    QVERIFY(!modal_->boxes().isEmpty());
    QCOMPARE(modal_->boxes().last(), warning);
    QCOMPARE(modal_->boxes().size(), fullDevice ? 2 : 1);
    if (!fullDevice)
        QVERIFY(!QFile::exists(pdf));
    EditorIsBack();
    // The editor is as it was.
    QCOMPARE(Control<QLineEdit>("txtNome")->text(), QStringLiteral("Rosso di Collina"));
}

void TestPrintScreens::printToFileWritesTheTypedLabel_data() {
    QTest::addColumn<Card>("card");
    QTest::newRow("typed texts") << FullCard;
    QTest::newRow("empty card") << Card();
}

void TestPrintScreens::printToFileWritesTheTypedLabel() {
    QFETCH(Card, card);
    Type(card);
    const QString pdf = folder_->filePath(QStringLiteral("etichetta.pdf"));
    QString button;
    OpenScreen("cmdStampa", [&](QDialog* screen) {
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            ChoosePrintToFile(dialog, pdf);
            QPushButton* print = DialogButton(dialog, QDialogButtonBox::Ok);
            button = print->text();
            QTest::mouseClick(print, Qt::LeftButton);
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QCOMPARE(button, QStringLiteral("&Print"));
    QVERIFY(modal_->boxes().isEmpty());
    QVERIFY(QFile::exists(pdf));
    CheckPrintedLabel(pdf, orientation_, card, 0.3);
}

void TestPrintScreens::printShopPdfFromThePrintScreen() {
    Type(FullCard);
    const QString pdf = folder_->filePath(QStringLiteral("tipografia.pdf"));
    QString title;
    OpenScreen("cmdStampa", [&](QDialog* screen) {
        modal_->onNextModal([&](QWidget* window) {
            auto* files = qobject_cast<QFileDialog*>(window);
            if (!files) {
                window->close();
                return;
            }
            title = files->windowTitle();
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                files->reject();
                return;
            }
            name->selectAll();
            QTest::keyClicks(name, pdf);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // In CMYK, for the print shop's presses.
        auto* cmyk = screen->findChild<QCheckBox*>(QStringLiteral("chkCmyk"));
        QTest::mouseClick(cmyk, Qt::LeftButton, {}, QPoint(8, cmyk->height() / 2));
        QVERIFY(cmyk->isChecked());
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnTipografia")),
                          Qt::LeftButton);
    });
    QCOMPARE(title, QStringLiteral("PDF per la tipografia"));
    const ProgramRun info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.out.contains(QStringLiteral("PDF/X-3:2002")), qPrintable(info.out));
    // Written, and the editor's own picture, drawn for the screen, named as too coarse.
    QCOMPARE(modal_->boxes().size(), 1);
    const ModalBox told = modal_->boxes().front();
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(told.text.startsWith(
                 QStringLiteral("Il PDF per la tipografia è stato scritto nel file %1.\n\r\n\r"
                                "Attenzione: il logo stampa a ")
                     .arg(QDir::toNativeSeparators(pdf))) &&
                 told.text.endsWith(QStringLiteral(" dpi: la tipografia ne chiede 300.")),
             qPrintable(told.text));
    EditorIsBack();
    // The label at its real size with the standard's 3 mm of bleed and 10 mm for the marks.
    const QList<PdfPage> pages = ReadPdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    const QSizeF label = orientation_ == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85);
    QVERIFY(qAbs(pages.front().mm.width() - (label.width() + 26)) < 0.1);
    QVERIFY(qAbs(pages.front().mm.height() - (label.height() + 26)) < 0.1);
}

void TestPrintScreens::previewShowsTheWindowAndClosesBackToTheEditor() {
    Type(FullCard);
    QStringList before;
    for (QLineEdit* box : editor_->findChildren<QLineEdit*>())
        before << box->objectName() + u'=' + box->text();
    for (QLabel* label : editor_->findChildren<QLabel*>())
        before << label->objectName() + u'=' + label->text();

    QString caption, zoom;
    QStringList tools;
    bool maximised = false, printDialogShown = false, stillOpen = false;
    OpenScreen("cmdAnteprima", [&](QDialog* screen) {
        modal_->onNextModal([&](QWidget* preview) {
            const CloseWhenDone close{preview};
            caption = preview->windowTitle();
            maximised = preview->isMaximized();
            QCOMPARE(preview->objectName(), QStringLiteral("frmAnteprima"));
            auto* toolbar = preview->findChild<QToolBar*>();
            QVERIFY(toolbar);
            for (QAction* action : toolbar->actions()) {
                if (QWidget* widget = toolbar->widgetForAction(action);
                    widget && action->isVisible())
                    tools << (action->objectName().isEmpty() ? widget->objectName()
                                                             : action->objectName());
            }
            if (auto* combo = preview->findChild<QComboBox*>(QStringLiteral("cmbZoom")))
                zoom = combo->currentText();
            const auto click = [toolbar, preview](const char* name) {
                auto* action = preview->findChild<QAction*>(QLatin1String(name));
                QVERIFY2(action, name);
                QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
            };
            // Printing from the preview goes through the same print dialog; cancelled here.
            OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
                printDialogShown = true;
                QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            click("actPrint");
            stillOpen = preview->isVisible();
            click("actClose");
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        QVERIFY(!screen->isVisible()); // closing the preview closed the screen too
    });
    QCOMPARE(caption, QStringLiteral(" Anteprima di stampa"));
    QVERIFY(maximised);
    QCOMPARE(tools, (QStringList{QStringLiteral("actPrint"), QStringLiteral("cmbZoom"),
                                 QStringLiteral("actFullScreen"), QStringLiteral("actClose")}));
    QCOMPARE(zoom, QStringLiteral("100 %"));
    QVERIFY(printDialogShown);
    QVERIFY(stillOpen);
    QVERIFY(modal_->boxes().isEmpty());

    EditorIsBack();
    QStringList after;
    for (QLineEdit* box : editor_->findChildren<QLineEdit*>())
        after << box->objectName() + u'=' + box->text();
    for (QLabel* label : editor_->findChildren<QLabel*>())
        after << label->objectName() + u'=' + label->text();
    QCOMPARE(after, before);
}

void TestPrintScreens::realQueuePrintsTheLabel() {
    if (const QString missing = PrintQueue::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const PrintQueue queue;

    Type(FullCard);
    OpenScreen("cmdStampa", [&](QDialog* screen) {
        OnPrintDialog(*modal_, [&](QPrintDialog* dialog) {
            ChoosePrinter(dialog, PrintQueue::Name);
            QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    QVERIFY(modal_->boxes().isEmpty());
    QString why;
    const QString pdf = queue.WaitForPdf(&why);
    QVERIFY2(!pdf.isEmpty(), qPrintable(why));

    const QString keep = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (!keep.isEmpty()) {
        const QString copy = QDir(keep).filePath(
            QStringLiteral("coda_%1.pdf")
                .arg(orientation_ == Orientation::Verticale ? u"verticale" : u"orizzontale"));
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    // The filters re-embed the fonts with taller boxes (up to 0.9 mm off for the 24 pt lines).
    CheckPrintedLabel(pdf, orientation_, FullCard, 1.5);
    QFile::remove(pdf);
}

QTEST_MAIN(TestPrintScreens)
#include "tst_print_screens.moc"
