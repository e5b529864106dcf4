// The editor's live mock-up against the print, the label check in the editor, its keyboard
// shortcuts and a logo dropped from the file manager: each driven as a user does.

#include "app/Application.h"
#include "archive/Archive.h"
#include "design/LabelTemplate.h"
#include "editor/Editor.h"
#include "labelcheck/WineLabels.h"
#include "printing/StampaEtichetta.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"
#include "report/TextView.h"
#include "support/ModalBoxes.h"
#include "support/PdfPages.h"
#include "support/WholeLines.h"
#include "widgets/Picture.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

Q_DECLARE_METATYPE(Orientation)

namespace {

// The boxes of the nine label texts, in the order of WineLabels::Text.
const char* const LabelLineBoxes[] = {"txtCima",   "txtNome",   "txtSottotitolo",
                                      "txtRigo01", "txtRigo02", "txtRigo03",
                                      "txtRigo04", "txtRosso",  "txtCalce"};

// Ink: anything not white, anti-aliased edges included.
bool Ink(QRgb c) {
    return qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235;
}

// The columns, left and right, where `drawn` differs from `empty` inside `area` (pixels); an
// empty span (-1, -1) when they do not differ there.
std::pair<int, int> InkSpan(const QImage& drawn, const QImage& empty, const QRect& area) {
    int left = -1, right = -1;
    const QRect inside = area & drawn.rect() & empty.rect();
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const QRgb a = drawn.pixel(x, y), b = empty.pixel(x, y);
            if (qAbs(qGray(a) - qGray(b)) > 60 ||
                (Ink(a) != Ink(b) && qAbs(qGray(a) - qGray(b)) > 30)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

} // namespace

class TestMockup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void mockupShowsWhatPrints_data();
    void mockupShowsWhatPrints();
    void checkLineFollowsTheTypingToTheTick();
    void theFindingsListShowsEachWholeAndLeadsToItsBox_data();
    void theFindingsListShowsEachWholeAndLeadsToItsBox();
    void shortcutsWorkFromAnyBox_data();
    void shortcutsWorkFromAnyBox();
    void aPictureDroppedOnTheLogoBoxLoads();

private:
    QLineEdit* Box(const char* name) const { return editor_->findChild<QLineEdit*>(name); }
    QToolButton* CheckLine() const { return editor_->findChild<QToolButton*>("btnVerifica"); }
    void Type(const QStringList& texts);
    // The mock-up as the screen shows it, and the label as it prints, at 96 dpi.
    QImage Mockup() const;
    QImage Printed(const QTemporaryDir& dir) const;

    Orientation orientation_ = Orientation::Verticale;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ModalBoxes> boxes_;
    std::unique_ptr<Editor> editor_;
};

void TestMockup::initTestCase_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::newRow("verticali") << Orientation::Verticale;
    QTest::newRow("orizzontali") << Orientation::Orizzontale;
}

void TestMockup::init() {
    QFETCH_GLOBAL(Orientation, orientation);
    orientation_ = orientation;
    folder_ = std::make_unique<QTemporaryDir>();
    boxes_ = std::make_unique<ModalBoxes>();
    editor_ = std::make_unique<Editor>(orientation, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
}

void TestMockup::cleanup() {
    editor_.reset();
    QCOMPARE(boxes_->unexpected(), QStringList{});
    boxes_.reset();
    folder_.reset();
}

void TestMockup::Type(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        QLineEdit* box = Box(LabelLineBoxes[i]);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, texts[i]);
    }
}

QImage TestMockup::Mockup() const {
    auto* mockup = editor_->findChild<QWidget*>(QStringLiteral("imgEtichetta"));
    return mockup ? mockup->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage TestMockup::Printed(const QTemporaryDir& dir) const {
    // What the print screens print: the template filled from the editor's label.
    const LabelToPrint label = editor_->Label();
    std::unique_ptr<Report> report = LabelTemplate(label.orientation);
    FillLabel(*report, label.logo, label.text);
    report->PrepareReport();
    const QString pdf = dir.filePath(QStringLiteral("etichetta.pdf"));
    if (!SavePdf(*report, pdf))
        return {};
    const QList<QImage> pages = RasterisePdf(pdf, 96);
    if (pages.isEmpty())
        return {};
    // The label lies 10 mm in from the sheet's corner.
    const QSize size = Mockup().size();
    const int margin = qRound(ReportUnits::FromMm(10));
    return pages.front()
        .copy(QRect(QPoint(margin, margin), size))
        .convertToFormat(QImage::Format_RGB32);
}

void TestMockup::mockupShowsWhatPrints_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a label that fits") << WineLabels::Complete;
    QStringList cut = WineLabels::Complete;
    // Too long for their boxes: cut at both ends, at the right, at the left.
    cut[WineLabels::Sottotitolo] =
        QStringLiteral("DENOMINAZIONE DI ORIGINE CONTROLLATA E GARANTITA");
    cut[WineLabels::Calce] = QStringLiteral(
        "Loc. Poggio alle Mura - 53024 Montalcino (SI) - Toscana - Italia - www.cantina.it");
    cut[WineLabels::Rigo03] = QStringLiteral("750 ml e - 13,5% vol - Lotto 24");
    cut[WineLabels::Rigo04] = QStringLiteral("Vendemmia 2021 - Riserva");
    QTest::newRow("lines cut in print") << cut;
}

void TestMockup::mockupShowsWhatPrints() {
    QFETCH(QStringList, texts);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is needed to look into the PDF");
    QTemporaryDir dir;
    Type(QStringList(9, QString()));
    const QImage emptyMockup = Mockup();
    const QImage emptyPrint = Printed(dir);
    Type(texts);
    const QImage mockup = Mockup();
    const QImage print = Printed(dir);
    QVERIFY(!mockup.isNull() && !print.isNull());
    if (const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !out.isEmpty()) {
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        mockup.save(out + QStringLiteral("/mockup_%1.png").arg(tag));
        print.save(out + QStringLiteral("/print_%1.png").arg(tag));
    }

    // Each text's ink, left and right, the same on the screen and on paper to two pixels; a
    // text cut in print reaches its box's edges in the mock-up too.
    std::unique_ptr<Report> label = LabelTemplate(orientation_);
    for (int i = 0; i < 9; ++i) {
        const auto* view = label->FindObject<TextView>(QLatin1String(LabelLineBoxes[i]));
        QVERIFY(view);
        const QRect area = view->geometry().toAlignedRect().adjusted(-2, 1, 2, -1);
        const auto [mockLeft, mockRight] = InkSpan(mockup, emptyMockup, area);
        const auto [printLeft, printRight] = InkSpan(print, emptyPrint, area);
        const QString where = QStringLiteral("%1: mock-up %2..%3, print %4..%5")
                                  .arg(QLatin1String(LabelLineBoxes[i]))
                                  .arg(mockLeft)
                                  .arg(mockRight)
                                  .arg(printLeft)
                                  .arg(printRight);
        QVERIFY2(mockLeft >= 0 && printLeft >= 0, qPrintable(where));
        QVERIFY2(qAbs(mockLeft - printLeft) <= 2 && qAbs(mockRight - printRight) <= 2,
                 qPrintable(where));
    }
}

void TestMockup::checkLineFollowsTheTypingToTheTick() {
    QToolButton* line = CheckLine();
    QVERIFY(line);
    // An empty card lacks every particular.
    QTRY_VERIFY(line->text().contains(QStringLiteral("rilievi")));
    const int empty = line->text().section(u' ', 0, 0).toInt();
    QVERIFY2(empty >= 7, qPrintable(line->text()));

    // Typed into completeness, one line at a time: the count never grows, and ends at the tick.
    Box("txtLotto")->setFocus();
    QTest::keyClicks(Box("txtLotto"), QStringLiteral("2403"));
    int last = empty;
    for (int i = 0; i < 9; ++i) {
        QStringList texts = WineLabels::Complete.mid(0, i + 1);
        while (texts.size() < 9)
            texts.append(QString());
        Type(texts);
        QTest::qWait(500); // the check runs once the typing pauses
        const QString shown = line->text();
        const int count = shown.startsWith(u"Nessun") ? 0 : shown.section(u' ', 0, 0).toInt();
        QVERIFY2(count <= last, qPrintable(shown));
        last = count;
    }
    QCOMPARE(line->text(), QStringLiteral("Nessun rilievo sull'etichetta"));
}

void TestMockup::theFindingsListShowsEachWholeAndLeadsToItsBox_data() {
    QTest::addColumn<QString>("how"); // how the user chooses the bottler's finding
    QTest::newRow("a click") << "click";
    QTest::newRow("the arrows and Enter") << "keys";
    QTest::newRow("Esc, none") << "Esc";
}

void TestMockup::theFindingsListShowsEachWholeAndLeadsToItsBox() {
    QFETCH(QString, how);
    QStringList texts = WineLabels::Complete;
    texts[WineLabels::Rigo01] = QStringLiteral(
        "Imbottigliato da Azienda Agricola Gelsi di Mario Rossi e Figli - Via dei Colli 12 - "
        "Verona");
    // A magnum's volume, whose finding is the longest the check writes.
    texts[WineLabels::Rigo03] = QStringLiteral("1,5 l");
    Box("txtLotto")->setFocus();
    QTest::keyClicks(Box("txtLotto"), QStringLiteral("2403"));
    Type(texts);
    Box("txtProdotto")->setFocus();
    QTRY_COMPARE(CheckLine()->text(),
                 QStringLiteral("2 rilievi sull'etichetta: fai clic per vederli"));

    QTest::mouseClick(CheckLine(), Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    QCOMPARE(popup->objectName(), QStringLiteral("mnuVerifica"));
    auto* list = popup->findChild<QListWidget*>(QStringLiteral("lstRilievi"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    if (const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !out.isEmpty()) {
        // The editor with the list over it, where the screen shows it.
        QPixmap shot = editor_->grab();
        QPainter painter(&shot);
        painter.drawPixmap(popup->pos() - editor_->mapToGlobal(QPoint(0, 0)), popup->grab());
        painter.end();
        QVERIFY(shot.save(out + QStringLiteral("/mnuVerifica_%1.png")
                                    .arg(orientation_ == Orientation::Verticale ? u"verticale"
                                                                                : u"orizzontale")));
    }

    // Each finding whole, the longest over more lines, the list whole on the screen; each
    // names its line.
    QCOMPARE(LinesNotWhole(list), QStringList{});
    QVERIFY(popup->screen()->availableGeometry().contains(popup->frameGeometry()));
    QListWidgetItem* bottler = nullptr;
    QListWidgetItem* volume = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(item)));
        if (item->text().startsWith(QStringLiteral("Prima riga: La prima riga \"Imbottigliato da")))
            bottler = item;
        if (item->text().endsWith(QStringLiteral("Scrivilo su una retroetichetta o su un "
                                                 "collarino.")))
            volume = item;
    }
    QVERIFY(bottler && volume);
    QVERIFY(list->visualItemRect(volume).height() > 2 * list->fontMetrics().height());

    QWidget* focused = editor_->focusWidget();
    if (how == u"click") {
        const QPoint at = list->visualItemRect(bottler).center();
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else if (how == u"keys") {
        for (int step = 0; step < list->count() && list->currentItem() != bottler; ++step)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentItem(), bottler);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        QTest::keyClick(list, Qt::Key_Escape);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(editor_->focusWidget(),
                 how == u"Esc" ? focused : static_cast<QWidget*>(Box("txtRigo01")));
}

void TestMockup::shortcutsWorkFromAnyBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opens");    // the class of the window that comes up, or ""
    QTest::addColumn<QString>("position"); // the card shown after, when no window comes up
    QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << int(Qt::ControlModifier) << "QMessageBox"
                                  << "3";
    QTest::newRow("Alt+Home, the first card") << int(Qt::Key_Home) << int(Qt::AltModifier) << ""
                                              << "1";
    QTest::newRow("Alt+PgUp, the previous") << int(Qt::Key_PageUp) << int(Qt::AltModifier) << ""
                                            << "1";
    QTest::newRow("Alt+End, the last") << int(Qt::Key_End) << int(Qt::AltModifier) << ""
                                       << "2";
    QTest::newRow("Alt+PgDown, the next") << int(Qt::Key_PageDown) << int(Qt::AltModifier) << ""
                                          << "2";
    QTest::newRow("Ctrl+N, a new card") << int(Qt::Key_N) << int(Qt::ControlModifier) << ""
                                        << "";
    QTest::newRow("Ctrl+D, a duplicate")
        << int(Qt::Key_D) << int(Qt::ControlModifier) << "QMessageBox"
        << "";
    QTest::newRow("Ctrl+F, the search")
        << int(Qt::Key_F) << int(Qt::ControlModifier) << "TrovaEtichette"
        << "1";
    QTest::newRow("Ctrl+P, print")
        << int(Qt::Key_P) << int(Qt::ControlModifier) << "StampaEtichetta"
        << "1";
    QTest::newRow("Ctrl+Shift+P, the preview")
        << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier) << "StampaEtichetta"
        << "1";
    QTest::newRow("F1, the help") << int(Qt::Key_F1) << 0 << "Guida"
                                  << "1";
}

void TestMockup::shortcutsWorkFromAnyBox() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opens);
    QFETCH(QString, position);
    // Two stored cards; the first on the screen.
    {
        Archive archive = OpenArchive(QDir(folder_->path()), orientation_, ArchiveAccess::Write);
        for (const char* product : {"Barolo", "Barbaresco"}) {
            TScheda card;
            StoreText(card, 0, QString::fromLatin1(product));
            archive.AppendCard(card);
        }
    }
    QTest::mouseClick(editor_->findChild<QWidget*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
    QCOMPARE(editor_->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(),
             QStringLiteral("1"));
    if (key == Qt::Key_S) { // a new card to store
        QTest::mouseClick(editor_->findChild<QWidget*>(QStringLiteral("cmdNuovo")), Qt::LeftButton);
        QTest::keyClicks(Box("txtProdotto"), QStringLiteral("Nebbiolo"));
    }

    QString opened;
    boxes_->onNextModal([&opened](QWidget* window) {
        opened = QString::fromLatin1(window->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    // From a box deep in the label, as a user types.
    QLineEdit* from = Box("txtRigo02");
    from->setFocus();
    QTest::keyClick(from, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!opens.isEmpty())
        QTRY_COMPARE(opened, opens);
    else
        QTest::qWait(50);
    QCOMPARE(editor_->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), position);
}

void TestMockup::aPictureDroppedOnTheLogoBoxLoads() {
    const QString path = folder_->filePath(QStringLiteral("LOGO.PNG"));
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QVERIFY(picture.save(path, "PNG"));
    QWidget* target = editor_->findChild<QWidget*>(QStringLiteral("sfoLogo"));
    QVERIFY(target);

    // A file manager's drag: one local file, dropped on the white box of the logo buttons.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(editor_->findChild<Picture*>(QStringLiteral("imgFoto"))->picture().size(),
             QSize(120, 60));

    // Text is no picture file: not taken.
    QMimeData text;
    text.setText(QStringLiteral("Barolo"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(target, &refused);
    QVERIFY(!refused.isAccepted());
    QVERIFY(boxes_->boxes().isEmpty());
}

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestMockup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mockup.moc"
