// The export screen, opened from each editor as a user opens it: its look, the grid of the
// archive, editing cells, the two questions, the file it writes and opens, and an export that
// fails. Archives and the expected files are written here by hand.

#include "HandFiles.h"
#include "archive/Orientation.h"
#include "editor/Editor.h"
#include "export/ExportGrid.h"
#include "export/TableFile.h"
#include "platform/OpenURL.h"
#include "support/ModalBoxes.h"
#include "support/PrintDialogs.h"
#include "support/ReadOnlyFolder.h"
#include "widgets/Picture.h"
#include "widgets/Shape.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDevice>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

// Registering Orientation as a metatype lets it be a column of the global test data and be fetched
// with QFETCH_GLOBAL in init(); without it, addColumn<Orientation> would not compile.
Q_DECLARE_METATYPE(Orientation)

namespace {

// The confirmation asked before anything is written. It is compared character for character, CR LF
// pairs included, with the boxes ModalBoxes records, so any change of wording or line ends in the
// screen fails every export test.
const QString FirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// Asked only after the file was written; Yes hands the path to the desktop handler, which records
// it in opened_, and No leaves opened_ empty.
const QString SecondQuestion =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                   "Si vuole aprire il file di Excel?");
// The box shown when the written file cannot take the export's name. Its line breaks are kept
// exactly as written here, because the comparison with the box's text is exact.
const QString Failure =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia gi\u00e0 aperto.");

// Builds the expected record of a question box: the question icon, the title "Conferma", the text,
// Yes and No as buttons, then Yes alone as the last field, in the order ModalBox's braces take
// them.
ModalBox Question(const QString& text) {
    return {QMessageBox::Question, QStringLiteral("Conferma"), text,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
}
// The expected record of a box with no icon, the fixed title written here and Ok as its only
// button; read errors and write failures are compared against it.
ModalBox Plain(const QString& text) {
    return {QMessageBox::NoIcon, QStringLiteral("Brindora"), text, QMessageBox::Ok,
            QMessageBox::Ok};
}

// Three cards: the fixture's full card, an empty one, and one with blanks to trim.
QList<CardBytes> ThreeCards() {
    // Product and colour carry blanks on both sides so the grid's trimming shows: ThreeCardTexts
    // expects "Moscato" and "rosso". The price keeps its comma, since the grid shows it as stored.
    CardBytes third;
    third[Prodotto] = "  Moscato ";
    third[Prezzo] = "7,00";
    third[Rosso] = " rosso ";
    third[Note] = "dolce";
    // The order fixes the grid's numbering: the full card is row 0 shown as "1", the empty card
    // row 1, this card row 2, and tests index rows by this order.
    return {FullCard(), CardBytes(), third};
}
// The grid's texts of those cards, columns 1 to 14.
QList<QStringList> ThreeCardTexts() {
    // Fourteen empty strings, one per grid column 1 to 14; indexes 0, 3, 6 and 13 are the
    // Prodotto, Prezzo, Etichetta rigo 3 and Note columns, matching the fields filled in
    // ThreeCards.
    QStringList third(14);
    third[0] = QStringLiteral("Moscato");
    third[3] = QStringLiteral("7,00");
    third[6] = QStringLiteral("rosso");
    third[13] = QStringLiteral("dolce");
    // The full card's texts hold markup characters (<, >, &), an accent and a euro sign, so the
    // grid shows them unescaped while the exported file must escape or recode them.
    return {{QStringLiteral("Vermentino <Riserva>"), QStringLiteral("Cantina Rossi & Figli"),
             QStringLiteral("007"), QStringLiteral("12,50"),
             QStringLiteral("Denominazione d'origine"), QStringLiteral("Perch\u00e9"),
             QStringLiteral("Rosso 2021"), QStringLiteral("Sottotitolo"),
             QStringLiteral("rigo uno"), QStringLiteral("rigo  due"), QStringLiteral("rigo tre"),
             QStringLiteral("rigo quattro"), QStringLiteral("a > b"),
             QStringLiteral("Prezzo \u20ac 12")},
            QStringList(14),
            third};
}
// The expected bytes of the third card's row in the exported file: the same fourteen texts as the
// grid, already trimmed, in column order.
const QByteArray ThirdRow =
    Row({"Moscato", "", "", "7,00", "", "", "rosso", "", "", "", "", "", "", "dolce"});

// The grid's columns: control name, header, width, read-only.
struct ExpectedColumn {
    // Object name the grid reports under ExportGrid::ColumnNameRole; it also names each data row
    // of onlyTheEditableColumnsTakeTyping.
    const char* name;
    const char* header;
    int width;
    // Only Prezzo, Etichetta rigo 1, 2, 3, 6 and Note are false here, so those six columns are the
    // ones expected to open an editor.
    bool readOnly;
};
// Widths add up to 3520 pixels against a grid 821 pixels wide, so most columns lie off screen
// until the view is scrolled to them.
const ExpectedColumn Columns[15] = {
    {"colNum", "N.", 60, true},
    {"colProdotto", "Prodotto", 250, true},
    {"colImbottigliatore", "Imbottigliatore", 250, true},
    {"colLotto", "Lotto", 200, true},
    {"colPrezzo", "Prezzo", 160, false},
    {"colEti01", "Etichetta rigo 1", 250, false},
    {"colEti02", "Etichetta rigo 2", 250, false},
    {"colEti03", "Etichetta rigo 3", 250, false},
    {"colEti04", "Etichetta rigo 4", 250, true},
    {"colEti05", "Etichetta rigo 5", 250, true},
    {"colEti06", "Etichetta rigo 6", 250, false},
    {"colEti07", "Etichetta rigo 7", 250, true},
    {"colEti08", "Etichetta rigo 8", 250, true},
    {"colEti09", "Etichetta rigo 9", 250, true},
    {"colNote", "Note", 350, false},
};

// A missing or unreadable file reads as "(no file)" instead of empty bytes, so a failed comparison
// shows the cause, and two reads of a missing archive compare equal, which is how
// gridShowsTheArchiveNumberedFromOne proves the archive was not created.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Opening with WriteOnly truncates an existing file, so a previous export is replaced whole; the
// size check catches a short write.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Types `text` into whatever has the focus, key by key, as a keyboard does.
void TypeText(const QString& text) {
    // The focus is looked up again for every character, because a key may move it. ASCII goes
    // through keyClick, which maps it to a key code; anything else, such as the "è" typed in
    // editsReachTheFileNeverTheArchiveAndTheFileOpens, is sent as Key_unknown carrying the
    // character as event text, which a line edit inserts.
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The screen's controls, found by name.
struct Screen {
    // Every pointer stays null when its control is not found; OpenScreen checks complete() before
    // handing the screen to a test, so tests use them without further checks.
    QDialog* window = nullptr;
    QTableView* grdRecords = nullptr;
    Picture* cmdEsporta = nullptr;
    Picture* cmdGuida = nullptr;
    Picture* cmdEsci = nullptr;
    QLabel* panInfo = nullptr;

    // findChild searches recursively, so controls placed inside panContainer are found from the
    // dialog.
    explicit Screen(QDialog* dialog)
        : window(dialog)
        , grdRecords(dialog->findChild<QTableView*>(QStringLiteral("grdRecords")))
        , cmdEsporta(dialog->findChild<Picture*>(QStringLiteral("cmdEsporta")))
        , cmdGuida(dialog->findChild<Picture*>(QStringLiteral("cmdGuida")))
        , cmdEsci(dialog->findChild<Picture*>(QStringLiteral("cmdEsci")))
        , panInfo(dialog->findChild<QLabel*>(QStringLiteral("panInfo"))) {}
    // Requires all five controls, so a screen missing any one of them fails at opening instead of
    // crashing a test later.
    bool complete() const { return grdRecords && cmdEsporta && cmdGuida && cmdEsci && panInfo; }

    QAbstractItemModel* Model() const { return grdRecords->model(); }
    int Rows() const { return Model()->rowCount(); }
    // Reads the display text through the model, so it shows what the grid holds, including an edit
    // not yet exported.
    QString Cell(int row, int column) const {
        return Model()->index(row, column).data().toString();
    }
    // Skips column 0, the row number, so the list lines up with ThreeCardTexts: index 0 is
    // Prodotto, index 13 is Note.
    QStringList RowTexts(int row) const {
        QStringList texts;
        for (int column = 1; column < 15; ++column)
            texts << Cell(row, column);
        return texts;
    }
    // Scrolling first matters: visualRect of a column outside the viewport, such as Note at column
    // 14 beyond the 821 visible pixels, lies outside the viewport and a click there reaches no
    // cell.
    QPoint CellMiddle(int row, int column) const {
        const QModelIndex index = Model()->index(row, column);
        grdRecords->scrollTo(index);
        return grdRecords->visualRect(index).center();
    }
    // Double-clicks a cell, as the mouse makes it.
    void DoubleClickCell(int row, int column) const {
        // The plain click first makes the cell current, as the first press of a real double-click
        // does, before the double-click event itself arrives.
        const QPoint at = CellMiddle(row, column);
        QTest::mouseClick(grdRecords->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grdRecords->viewport(), Qt::LeftButton, {}, at);
    }
    // Double-clicks a cell and replaces its text with `text`; Enter ends the editing unless
    // `pressEnter` is false, when the cell is left in the middle of its editing.
    void EditCell(int row, int column, const QString& text, bool pressEnter = true) const {
        // The editor is found as the focused widget; if no QLineEdit has the focus, the cell did
        // not open for editing and the check stops the helper.
        DoubleClickCell(row, column);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor, "no cell editor opened");
        // Ctrl+A selects the cell's old text so the typed text replaces it instead of being added
        // to it; the following comparison proves every character arrived.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        TypeText(text);
        QCOMPARE(editor->text(), text);
        // Leaving the editor open lets a test check that the export command takes a text still
        // being edited.
        if (pressEnter)
            PressEnter();
    }
    // Enter, then the time the view takes to hand an edited text to the grid.
    void PressEnter() const {
        // Enter goes to whatever has the focus; QTRY_VERIFY then polls, five seconds at most by
        // default, until no line edit holds the focus, that is until the view has closed its
        // editor and committed the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    }
    // The desktop hands the window the focus back once a message box is gone; the offscreen
    // platform leaves that to the user.
    void BackToFront() const {
        // Needed after a failure box: without the active window, the key clicks of a following
        // EditCell would not reach the grid's editor.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // A null point means the widget's centre, so the point (0, 0) itself cannot be asked for.
    void MoveOver(QWidget* widget, QPoint at = {}) const {
        // To the screen's own window: another window under the same spot (the editor) must not
        // take the move.
        QWidget* window = widget->window();
        QTest::mouseMove(window->windowHandle(),
                         widget->mapTo(window, at.isNull() ? widget->rect().center() : at));
        // The short wait lets the enter and leave events the move causes be delivered before the
        // status line is checked.
        QTest::qWait(20);
    }
};

} // namespace

// Every test runs once for each row of initTestCase_data, that is once for the vertical and once
// for the horizontal editor, with its own screen name, files and worksheet.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void lookOfTheScreen();
    void gridShowsTheArchiveNumberedFromOne_data();
    void gridShowsTheArchiveNumberedFromOne();
    void onlyTheEditableColumnsTakeTyping_data();
    void onlyTheEditableColumnsTakeTyping();
    void editsReachTheFileNeverTheArchiveAndTheFileOpens();
    void noToTheFirstQuestionWritesNothing_data();
    void noToTheFirstQuestionWritesNothing();
    void noToTheSecondQuestionOpensNothing();
    void fileTheDesktopCannotOpenIsNamed();
    void desktopThatAnswersLateIsStillHeard();
    void archiveThatCannotBeReadIsNotExported_data();
    void archiveThatCannotBeReadIsNotExported();
    void damagedLastCardIsLeftOutAndCounted_data();
    void damagedLastCardIsLeftOutAndCounted();
    void exportThatCannotBeWrittenSaysSoAndTheScreenGoesOn_data();
    void exportThatCannotBeWrittenSaysSoAndTheScreenGoesOn();
    void statusLineFollowsThePointer();
    void eachOpeningReadsTheArchiveAfresh();
    void workbookWithTheBackLabelsIsWrittenWhenChosen();
    void importShowsWhatWillHappenThenAddsTheCards();

private:
    // Both paths lie in the test's temporary folder; the expected messages use ExportPath and
    // ArchivePath exactly as built here.
    QString ArchivePath() const { return folder_.filePath(archiveFile_); }
    QString ExportPath() const { return folder_.absoluteFilePath(exportFile_); }
    void WriteArchive(const QList<CardBytes>& cards, const QByteArray& tail = {}) const;
    // Wraps the expected rows with this orientation's worksheet name, so the same rows serve both
    // orientations.
    QByteArray Expected(const QList<QByteArray>& rows) const {
        return ExpectedFile(worksheet_, rows);
    }
    // Clicks the editor's export command; `user` plays the user in front of the screen, which is
    // closed afterwards whatever `user` did, so a failing check cannot hang the test.
    void OpenScreen(const std::function<void(const Screen&)>& user);
    // The next message box gets `button` clicked.
    void AnswerNextBox(QMessageBox::StandardButton button);
    // Returns the boxes seen so far and forgets them, so each comparison sees only the boxes since
    // the previous one and cleanup can demand none are left.
    QList<ModalBox> TakeBoxes();

    QString screenName_;
    QString archiveFile_;
    QString exportFile_;
    QByteArray worksheet_;
    // A fresh temporary folder for each test, removed in cleanup after the editor that works in it
    // is gone.
    std::unique_ptr<QTemporaryDir> temp_;
    QDir folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
    // Each target is recorded as handed over, quotes included; cleanup fails if a test leaves any
    // it did not take.
    QStringList opened_;       // what the screen handed to the desktop
    bool desktopOpens_ = true; // whether the desktop manages to open it
    // The handler that was in place before init, put back in cleanup.
    TMisc::Handler desktop_;
};

void TestExport::initTestCase_data() {
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("archiveFile");
    QTest::addColumn<QString>("exportFile");
    QTest::addColumn<QByteArray>("worksheet");
    // Each row gives the editor's orientation, the object name of its export screen, the archive
    // and export file names, and the worksheet name Expected puts in the file.
    QTest::newRow("verticali") << Orientation::Verticale << "frmExpVerticali"
                               << "Etichette_Verticali.pro"
                               << "Etichette_Verticali.xls" << QByteArray("Etichette Verticali");
    QTest::newRow("orizzontali") << Orientation::Orizzontale << "frmExpOrizzontali"
                                 << "Etichette_Orizzontali.pro"
                                 << "Etichette_Orizzontali.xls"
                                 << QByteArray("Etichette Orizzontali");
}

void TestExport::init() {
    QFETCH_GLOBAL(Orientation, orientation);
    QFETCH_GLOBAL(QString, screenName);
    QFETCH_GLOBAL(QString, archiveFile);
    QFETCH_GLOBAL(QString, exportFile);
    QFETCH_GLOBAL(QByteArray, worksheet);
    screenName_ = screenName;
    archiveFile_ = archiveFile;
    exportFile_ = exportFile;
    worksheet_ = worksheet;

    // Each test gets an empty folder, so archives and exports from one test never reach the next.
    temp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temp_->isValid());
    folder_ = QDir(temp_->path());
    opened_.clear();
    // Nothing this test does may start a real application.
    desktopOpens_ = true;
    // Installed before the editor exists, so from its creation every file the screen hands to the
    // desktop only lands in opened_, and the returned flag decides whether opening succeeded.
    desktop_ = TMisc::SetHandler([this](const QString& target) {
        opened_ << target;
        return desktopOpens_;
    });
    // ModalBoxes is created before the editor so no modal window of the test goes unanswered.
    modal_ = std::make_unique<ModalBoxes>();
    editor_ = std::make_unique<Editor>(orientation, folder_);
    // Waiting until the window is exposed keeps the first click from reaching a window that is not
    // yet on screen.
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
}

void TestExport::cleanup() {
    // A modal window that no handler answered is reported by ModalBoxes; any such window fails the
    // test that produced it.
    QCOMPARE(modal_->unexpected(), QStringList{});
    // Every test takes the boxes and the opened files it expects; any left over came unasked.
    QCOMPARE(TakeBoxes(), QList<ModalBox>{});
    QCOMPARE(opened_, QStringList{});
    // A screen or box still open at this point would stay behind and block the next test.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    editor_.reset();
    modal_.reset();
    // Put back only after the editor is destroyed, so nothing the editor does while closing
    // reaches the desktop.
    TMisc::SetHandler(desktop_);
    temp_.reset();
}

void TestExport::WriteArchive(const QList<CardBytes>& cards, const QByteArray& tail) const {
    // Each card becomes one full record; the tail is appended raw, so a tail shorter than a record
    // leaves a partial card at the end, and no cards with a tail gives an archive holding only
    // that partial piece.
    QByteArray bytes;
    for (const CardBytes& card : cards)
        bytes += Record(card);
    WriteFile(ArchivePath(), bytes + tail);
}

void TestExport::OpenScreen(const std::function<void(const Screen&)>& user) {
    bool reached = false;
    // The handler must be queued before the click: the screen is modal, so the click only returns
    // once it has closed, and the user's actions can only run from inside this handler.
    modal_->onNextModal([&](QWidget* window) {
        reached = true;
        // Declared first, so the window closes whenever the handler ends, including an early
        // return from a failed check below.
        const CloseWhenDone close{window};
        auto* dialog = qobject_cast<QDialog*>(window);
        QVERIFY2(dialog, window->metaObject()->className());
        QCOMPARE(dialog->objectName(), screenName_);
        const Screen screen(dialog);
        QVERIFY2(screen.complete(), "a control of the screen is missing");
        user(screen);
    });
    auto* cmdEsporta = editor_->findChild<Picture*>(QStringLiteral("cmdEsporta"));
    QVERIFY(cmdEsporta);
    QTest::mouseClick(cmdEsporta, Qt::LeftButton);
    // Still false means no modal window came up while the click was delivered.
    QVERIFY2(reached, "no screen opened");
}

void TestExport::AnswerNextBox(QMessageBox::StandardButton button) {
    // Calls queue up: two calls before an export answer the first and the second question in turn.
    modal_->onNextModal([button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // A box without the wanted button, or any other dialog, is rejected so the test goes on
        // instead of waiting on it; a window that is not a dialog is left as it is.
        if (box && box->button(button))
            box->button(button)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
    });
}

QList<ModalBox> TestExport::TakeBoxes() {
    const QList<ModalBox> seen = modal_->boxes();
    modal_->clear();
    return seen;
}

void TestExport::lookOfTheScreen() {
    WriteArchive(ThreeCards());
    OpenScreen([&](const Screen& screen) {
        QDialog* window = screen.window;
        // The screen must be modal over the editor, its child, so the editor cannot be used while
        // it is open.
        QCOMPARE(QApplication::activeModalWidget(), window);
        QCOMPARE(window->parentWidget(), editor_.get());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral(" Esportazione archivio etichette in Microsoft Excel"));
        // Equal size, minimum and maximum size make the window impossible to resize.
        QCOMPARE(window->size(), QSize(862, 560));
        QCOMPARE(window->minimumSize(), QSize(862, 560));
        QCOMPARE(window->maximumSize(), QSize(862, 560));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        for (Qt::WindowType button :
             {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(int(button), 16)));
        // Compares the frame's centre with the centre of the screen's available area; two pixels
        // of total difference are allowed for rounding.
        const QPoint offset =
            window->frameGeometry().center() - window->screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, "not centred on the screen");

        auto* panContainer = window->findChild<QWidget*>(QStringLiteral("panContainer"));
        QVERIFY(panContainer);
        QCOMPARE(panContainer->size(), QSize(837, 533));
        const QPoint corner = panContainer->pos();
        // The container is 25 pixels narrower and 27 pixels lower than the window, so centring
        // puts its corner at 12.5 and 13.5; the one-pixel margin accepts 12 or 13, and 13 or 14.
        QVERIFY2(qAbs(2 * corner.x() + 837 - 862) <= 1 && qAbs(2 * corner.y() + 533 - 560) <= 1,
                 "panContainer is not centred");

        // Geometries are relative to panContainer, whose child every control must be.
        const QList<std::pair<const char*, QRect>> places = {
            {"shpSfondo", QRect(8, 8, 821, 65)},     {"imgLogo", QRect(13, 13, 505, 55)},
            {"icoHand", QRect(528, 32, 31, 25)},     {"cmdEsporta", QRect(566, 15, 49, 50)},
            {"cmdGuida", QRect(670, 13, 50, 55)},    {"cmdEsci", QRect(766, 15, 40, 50)},
            {"grdRecords", QRect(8, 80, 821, 377)},  {"shpInfo", QRect(8, 493, 821, 32)},
            {"cboFormato", QRect(72, 462, 330, 26)}, {"btnImporta", QRect(689, 461, 140, 28)},
        };
        for (const auto& [name, place] : places) {
            auto* control = panContainer->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(control, name);
            QCOMPARE(control->parentWidget(), panContainer);
            QCOMPARE(control->geometry(), place);
            QVERIFY2(control->isVisible(), name);
            // Picture controls whose name starts with "cmd" are commands: clickable, with the
            // pointing hand cursor; the logo and the hand icon are plain pictures with the arrow
            // cursor.
            if (auto* picture = qobject_cast<Picture*>(control)) {
                // The artwork fills the control at its own size.
                QVERIFY2(!picture->picture().isNull(), name);
                QCOMPARE(picture->pictureRect(), QRect(QPoint(0, 0), place.size()));
                const bool command = QByteArray(name).startsWith("cmd");
                QCOMPARE(picture->isClickable(), command);
                QCOMPARE(picture->cursor().shape(),
                         command ? Qt::PointingHandCursor : Qt::ArrowCursor);
            }
        }
        // Only the two shapes are checked for fill: the white background band and the status
        // line's band.
        for (const auto& [name, fill] : {std::pair{"shpSfondo", QColor(Qt::white)},
                                         std::pair{"shpInfo", QColor(0x6A, 0x5A, 0xCD)}}) {
            auto* shape = dynamic_cast<Shape*>(window->findChild<QWidget*>(QLatin1String(name)));
            QVERIFY2(shape, name);
            QCOMPARE(shape->fill(), fill);
        }
        // The window's own colour shows between the controls.
        const QImage whole = window->grab().toImage();
        // Pixel (4, 4) lies outside panContainer, which starts at 12 or 13 pixels, so it shows the
        // window's own background.
        QCOMPARE(whole.pixelColor(4, 4), QColor(0xEE, 0xED, 0xED));

        QLabel* panInfo = screen.panInfo;
        QCOMPARE(panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QCOMPARE(panInfo->pos(), QPoint(14, 499));
        // The label is sized to its text, so a longer status message widens it;
        // statusLineFollowsThePointer checks this again after every change.
        QCOMPARE(panInfo->size(), panInfo->sizeHint());
        QCOMPARE(panInfo->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(panInfo->font().pixelSize(), 12);
        QCOMPARE(panInfo->palette().color(QPalette::WindowText), QColor(Qt::white));

        // The grid: fifteen named columns, rows of 21 pixels, every other row shaded.
        QTableView* grid = screen.grdRecords;
        QCOMPARE(screen.Model()->columnCount(), 15);
        for (int column = 0; column < 15; ++column) {
            const ExpectedColumn& expected = Columns[column];
            QCOMPARE(screen.Model()
                         ->headerData(column, Qt::Horizontal, ExportGrid::ColumnNameRole)
                         .toString(),
                     QLatin1String(expected.name));
            QCOMPARE(screen.Model()->headerData(column, Qt::Horizontal).toString(),
                     QLatin1String(expected.header));
            QCOMPARE(grid->columnWidth(column), expected.width);
        }
        QVERIFY(!grid->verticalHeader()->isVisible());
        // Only the three rows of ThreeCards exist, so only those heights are checked.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(grid->rowHeight(row), 21);
        const QImage cells = grid->viewport()->grab().toImage();
        // Two pixels into column 2 lies before the cell text begins, so the sampled colour is the
        // row's background.
        const int x = grid->columnViewportPosition(2) + 2; // an empty spot of an empty column
        const QColor first = cells.pixelColor(x, grid->rowViewportPosition(0) + 10);
        const QColor second = cells.pixelColor(x, grid->rowViewportPosition(1) + 10);
        const QColor third = cells.pixelColor(x, grid->rowViewportPosition(2) + 10);
        // Rows 0 and 2 must match and row 1 differ, which is what alternating row colours give.
        QVERIFY2(first != second, "the second row is not shaded");
        QCOMPARE(third, first);

        // Saving screenshots happens only when the environment variable names a folder; otherwise
        // the test writes nothing outside its temporary folder.
        const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
        if (!shots.isEmpty())
            window->grab().save(shots + u'/' + window->objectName() + QStringLiteral(".png"));
        // The exit command must close the screen itself, not only the handler's closing guard.
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
        QVERIFY(!window->isVisible());
    });
}

void TestExport::gridShowsTheArchiveNumberedFromOne_data() {
    QTest::addColumn<bool>("archiveExists");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("rows");
    // Three whole cards give three rows.
    QTest::newRow("three cards") << true << QByteArray() << 3;
    // A piece shorter than a card at the end is no card: the three before it are shown.
    QTest::newRow("damaged tail") << true << QByteArray(100, 'x') << 3;
    // A missing archive is not created; the grid shows no row, and no empty rows.
    QTest::newRow("no archive") << false << QByteArray() << 0;
}

// Row numbers are checked to start at "1", and the archive's bytes, or its absence, are compared
// before and after, so merely showing the screen writes nothing to the archive.
void TestExport::gridShowsTheArchiveNumberedFromOne() {
    QFETCH(bool, archiveExists);
    QFETCH(QByteArray, tail);
    QFETCH(int, rows);
    if (archiveExists)
        WriteArchive(ThreeCards(), tail);
    const QByteArray archiveBefore = ReadFile(ArchivePath());
    OpenScreen([&](const Screen& screen) {
        QCOMPARE(screen.Rows(), rows);
        const QList<QStringList> texts = ThreeCardTexts();
        for (int row = 0; row < rows; ++row) {
            // The number column is computed by the grid: row 0 shows "1", row 2 shows "3".
            QCOMPARE(screen.Cell(row, 0), QString::number(row + 1));
            QCOMPARE(screen.RowTexts(row), texts[row]);
        }
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    QCOMPARE(ReadFile(ArchivePath()), archiveBefore);
}

void TestExport::onlyTheEditableColumnsTakeTyping_data() {
    QTest::addColumn<int>("column");
    // One data row per grid column, named by the column's control name, so each column's
    // editability is tested on its own.
    for (int column = 0; column < 15; ++column)
        QTest::newRow(Columns[column].name) << column;
}

void TestExport::onlyTheEditableColumnsTakeTyping() {
    QFETCH(int, column);
    WriteArchive(ThreeCards());
    OpenScreen([&](const Screen& screen) {
        // The value before typing is what a read-only cell must still show afterwards.
        const QString before = screen.Cell(0, column);
        const bool editable = !Columns[column].readOnly;
        // A double-click, then F2 on the selected cell: either opens an editor on an editable
        // cell, neither on a read-only one.
        screen.DoubleClickCell(0, column);
        // A read-only cell opens no editor, so the focus stays on the grid; the Ctrl+A, the typed
        // "x" and Enter then go to the grid and must leave the cell unchanged.
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr, editable);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(QStringLiteral("x"));
        screen.PressEnter();
        QCOMPARE(screen.Cell(0, column), editable ? QStringLiteral("x") : before);

        // A single click makes the cell current so that F2, sent to the grid, acts on it.
        QTest::mouseClick(screen.grdRecords->viewport(), Qt::LeftButton, {},
                          screen.CellMiddle(0, column));
        QTest::keyClick(screen.grdRecords, Qt::Key_F2);
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr, editable);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(QStringLiteral("y"));
        screen.PressEnter();
        // An editable cell now shows "y", replacing the "x" of the first attempt.
        QCOMPARE(screen.Cell(0, column), editable ? QStringLiteral("y") : before);
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
}

void TestExport::editsReachTheFileNeverTheArchiveAndTheFileOpens() {
    WriteArchive(ThreeCards());
    const QByteArray archiveBefore = ReadFile(ArchivePath());
    OpenScreen([&](const Screen& screen) {
        // A price typed with Enter; a note left in the middle of its editing when the export
        // command is clicked.
        screen.EditCell(2, 4, QStringLiteral("13,00"));
        // The note of the full card, left with its editor open; the export click must commit it.
        screen.EditCell(0, 14, QStringLiteral("  prezzo <nuovo> & \u00e8  "), false);
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::Yes);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // Both questions were asked in order, each answered Yes by the queued handlers.
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Question(SecondQuestion)}));
        // The desktop receives the export's absolute path wrapped in double quotes.
        QCOMPARE(opened_, QStringList{u'"' + ExportPath() + u'"'});
        opened_.clear();
        // The grid keeps the note as typed, spaces included; only the file trims it.
        QCOMPARE(screen.Cell(0, 14), QStringLiteral("  prezzo <nuovo> & \u00e8  "));
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    QByteArray full = FullRow;
    // The full card's note, the euro price, is replaced by the edited one as the file holds it:
    // trimmed, with <, > and & written as entities and "è" as its single windows-1252 byte.
    full.replace("Prezzo \x80 12", "prezzo &lt;nuovo&gt; &amp; \xe8");
    QByteArray third = ThirdRow;
    third.replace("7,00", "13,00");
    QCOMPARE(ReadFile(ExportPath()), Expected({full, EmptyRow, third}));
    // The edits reach only the exported file; the archive keeps its bytes.
    QCOMPARE(ReadFile(ArchivePath()), archiveBefore);
}

void TestExport::noToTheFirstQuestionWritesNothing_data() {
    QTest::addColumn<bool>("previousExport");
    QTest::newRow("no export file") << false;
    QTest::newRow("an export file") << true;
}

void TestExport::noToTheFirstQuestionWritesNothing() {
    QFETCH(bool, previousExport);
    WriteArchive(ThreeCards());
    // A previous export with known content, to prove No leaves it untouched.
    const QByteArray previous = "an export of yesterday";
    if (previousExport)
        WriteFile(ExportPath(), previous);
    // The folder's full listing, hidden files included, so any temporary file left by a started
    // export would show up.
    const QStringList filesBefore = folder_.entryList(QDir::AllEntries | QDir::Hidden);
    OpenScreen([&](const Screen& screen) {
        AnswerNextBox(QMessageBox::No);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        QCOMPARE(TakeBoxes(), QList<ModalBox>{Question(FirstQuestion)});
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // The same listing afterwards: No creates no export and no piece of one.
    QCOMPARE(folder_.entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
    if (previousExport)
        QCOMPARE(ReadFile(ExportPath()), previous);
}

void TestExport::noToTheSecondQuestionOpensNothing() {
    WriteArchive(ThreeCards());
    OpenScreen([&](const Screen& screen) {
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::No);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // No to the second question means nothing is handed to the desktop; cleanup checks opened_
        // is empty.
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Question(SecondQuestion)}));
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // The file is written anyway, with the cards' rows as stored.
    QCOMPARE(ReadFile(ExportPath()), Expected({FullRow, EmptyRow, ThirdRow}));
}

void TestExport::fileTheDesktopCannotOpenIsNamed() {
    WriteArchive(ThreeCards());
    // The desktop handler still records the path but reports that it could not be opened.
    desktopOpens_ = false; // no spreadsheet program, or no xdg-open
    OpenScreen([&](const Screen& screen) {
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::Yes);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // After the two questions comes a warning naming the absolute path, with Ok and Cancel and
        // Ok alone last.
        QCOMPARE(TakeBoxes(),
                 (QList<ModalBox>{
                     Question(FirstQuestion),
                     Question(SecondQuestion),
                     {QMessageBox::Warning, QStringLiteral("Attenzione"),
                      QStringLiteral("Attenzione: il sistema non è riuscito ad aprire:\r\n\r\n%1"
                                     "\r\n\r\nAccertarsi che sul computer sia installato un "
                                     "programma in grado di aprirlo.")
                          .arg(ExportPath()),
                      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}}));
        QCOMPARE(opened_, QStringList{u'"' + ExportPath() + u'"'});
        opened_.clear();
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    QCOMPARE(ReadFile(ExportPath()), Expected({FullRow, EmptyRow, ThirdRow}));
}

void TestExport::desktopThatAnswersLateIsStillHeard() {
    // The desktop's own opener, slow to look for a program for .xls, finds none in the end: it
    // ends with xdg-open's "no method available" long after the screen stopped waiting.
    WriteArchive(ThreeCards());
    // A fake xdg-open in a temporary folder put first on PATH: it sleeps three seconds, prints its
    // message to standard error and exits with 3.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n/bin/sleep 3\necho 'xdg-open: no method available' >&2\nexit 3\n");
    script.close();
    QCOMPARE(script.error(), QFileDevice::NoError);
    // The script must be executable by its owner for the shell to run it.
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    // Removes the test's desktop handler so the screen uses the real opening path and so runs the
    // fake xdg-open; the guard puts back the handler and PATH on every return from this function.
    const TMisc::Handler ours = TMisc::SetHandler({});
    const auto restore = qScopeGuard([&] {
        TMisc::SetHandler(ours);
        qputenv("PATH", path);
    });
    OpenScreen([&](const Screen& screen) {
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::Yes);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // The two questions come first and the screen goes on without waiting for the opener.
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Question(SecondQuestion)}));
        // Waits up to fifteen seconds for the warning that comes once the script has ended, well
        // after its three-second sleep.
        QVERIFY(modal_->waitForBoxes(1, 15000));
        QCOMPARE(TakeBoxes(),
                 QList<ModalBox>{WarningBox(
                     QStringLiteral("Attenzione: il sistema non è riuscito ad aprire:\r\n\r\n%1"
                                    "\r\n\r\nAccertarsi che sul computer sia installato un "
                                    "programma in grado di aprirlo.")
                         .arg(ExportPath()))});
        // The late warning leaves the screen open and usable.
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
}

void TestExport::archiveThatCannotBeReadIsNotExported_data() {
    // An empty text means nothing at all lies where the archive should be.
    QTest::addColumn<QString>("archive"); // what lies where the archive should be
    QTest::addColumn<QString>("reason");

    QTest::newRow("nothing") << ""
                             << "No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "file to open is a directory";
    // The first 1348 bytes of a card, the same partial piece damagedLastCardIsLeftOutAndCounted
    // appends after whole cards; alone, it leaves no card to read.
    QTest::newRow("a piece shorter than a card")
        << "piece"
        << QStringLiteral("l'archivio è danneggiato e non contiene nessuna scheda intera");
}

void TestExport::archiveThatCannotBeReadIsNotExported() {
    QFETCH(QString, archive);
    QFETCH(QString, reason);
    if (archive == u"folder")
        QVERIFY(folder_.mkdir(archiveFile_));
    else if (archive == u"piece")
        WriteArchive({}, Record(FullCard()).left(1348));
    // A previous export with real content, to prove the failed read leaves it as it was.
    const QByteArray yesterday = Expected({FullRow, EmptyRow, ThirdRow});
    WriteFile(ExportPath(), yesterday);
    const QStringList filesBefore = folder_.entryList(QDir::AllEntries | QDir::Hidden);
    // A user who agrees to whatever is asked.
    modal_->setAnswer(QMessageBox::Yes);
    OpenScreen([&](const Screen& screen) {
        // Whatever lies at the archive's place, the grid shows no row.
        QCOMPARE(screen.Rows(), 0);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // The error text joins the archive's path and the reason as "%1: %2" after the fixed
        // message.
        QCOMPARE(TakeBoxes(),
                 QList<ModalBox>{Plain(QStringLiteral("Attenzione: non è stato possibile leggere "
                                                      "l'archivio delle etichette e i dati non "
                                                      "sono stati esportati.\n\r\n\r%1: %2")
                                           .arg(ArchivePath(), reason))});
        QVERIFY(screen.window->isVisible());
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // Yesterday's spreadsheet is as it was, and no archive came into being.
    QCOMPARE(ReadFile(ExportPath()), yesterday);
    QCOMPARE(folder_.entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
}

void TestExport::damagedLastCardIsLeftOutAndCounted_data() {
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("question");
    // The count of whole cards and the size of the damaged end, 1348 bytes, appear in the second
    // question in place of the usual success text.
    QTest::newRow("three cards") << 3
                                 << "Sono state esportate le 3 schede intere dell'archivio; la "
                                    "parte finale dell'archivio (1348 byte) è danneggiata e non "
                                    "è stata esportata.\r\n\r\nSi vuole aprire il file di Excel?";
    // A single card gets its own singular wording instead of "le 1 schede".
    QTest::newRow("one card") << 1
                              << "È stata esportata l'unica scheda intera dell'archivio; la parte "
                                 "finale dell'archivio (1348 byte) è danneggiata e non è stata "
                                 "esportata.\r\n\r\nSi vuole aprire il file di Excel?";
}

void TestExport::damagedLastCardIsLeftOutAndCounted() {
    QFETCH(int, cards);
    QFETCH(QString, question);
    // The first 1348 bytes of a card that was never written whole.
    WriteArchive(ThreeCards().mid(0, cards), Record(FullCard()).left(1348));
    OpenScreen([&](const Screen& screen) {
        // The grid shows only whole cards: three, or one.
        QCOMPARE(screen.Rows(), cards);
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::No);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Question(question)}));
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // The file holds only the whole cards' rows; the partial card is left out.
    QCOMPARE(ReadFile(ExportPath()),
             Expected(QList<QByteArray>{FullRow, EmptyRow, ThirdRow}.mid(0, cards)));
}

void TestExport::exportThatCannotBeWrittenSaysSoAndTheScreenGoesOn_data() {
    QTest::addColumn<bool>("folderLocked");
    // The file's name held by a folder: the new file can be written but cannot take its place.
    QTest::newRow("name taken by a folder") << false;
    // The previous export could be overwritten, but the new one is written beside it first.
    QTest::newRow("folder not writable, the file is") << true;
}

void TestExport::exportThatCannotBeWrittenSaysSoAndTheScreenGoesOn() {
    QFETCH(bool, folderLocked);
    WriteArchive(ThreeCards());
    const QByteArray previous = "an export of yesterday";
    // Empty unless the folder is to be locked; resetting it later gives the folder back its write
    // permission.
    std::optional<ReadOnlyFolder> locked;
    if (folderLocked) {
        WriteFile(ExportPath(), previous);
        // The previous export exists and could be overwritten, but the folder refuses new files,
        // so a write that starts beside it must fail.
        locked.emplace(folder_.path());
    } else {
        // A folder holding the export's name: a new file can be written in the folder but cannot
        // take that name.
        QVERIFY(folder_.mkdir(exportFile_));
    }
    OpenScreen([&](const Screen& screen) {
        QCOMPARE(screen.Rows(), 3);
        AnswerNextBox(QMessageBox::Yes);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // A locked folder gets a message naming the folder and the system's reason; a name held by
        // a folder gets the fixed Failure text.
        const QString failure =
            folderLocked ? QStringLiteral("Attenzione: il sistema non permette di esportare i "
                                          "dati.\n\r\n\rNella cartella \"%1\" non si possono "
                                          "scrivere file (Permission denied): accertarsi di "
                                          "possedere i privilegi di scrittura nella cartella.")
                               .arg(folder_.absolutePath())
                         : Failure;
        // Only the first question, then the failure; the second question is never asked.
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Plain(failure)}));
        QVERIFY(screen.window->isVisible());
        if (folderLocked)
            QCOMPARE(ReadFile(ExportPath()), previous);

        // Once the way is clear, the same screen exports.
        if (folderLocked)
            locked.reset();
        else
            QVERIFY(folder_.rmdir(exportFile_));
        // The failure box took the focus; without it back, EditCell's typing would not reach the
        // grid.
        screen.BackToFront();
        // Row 1 is the empty card; its note gets a text so the second export can be told apart
        // from any earlier content.
        screen.EditCell(1, 14, QStringLiteral("dopo l'errore"));
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::No);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        QCOMPARE(TakeBoxes(), (QList<ModalBox>{Question(FirstQuestion), Question(SecondQuestion)}));
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    QByteArray second = EmptyRow;
    // lastIndexOf finds the '>' closing the last cell's opening tag; inserting one place after it
    // puts the text inside that cell, so "<td></td>" becomes "<td>dopo l'errore</td>".
    second.replace(second.lastIndexOf("></td>") + 1, 0, "dopo l'errore");
    QCOMPARE(ReadFile(ExportPath()), Expected({FullRow, second, ThirdRow}));
    // No piece of a failed export is left behind.
    QCOMPARE(folder_.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{archiveFile_, exportFile_}));
}

void TestExport::statusLineFollowsThePointer() {
    WriteArchive(ThreeCards());
    OpenScreen([&](const Screen& screen) {
        // Finds any widget of the screen by name, at any depth.
        const auto control = [&](const char* name) {
            return screen.window->findChild<QWidget*>(QLatin1String(name));
        };
        const QString initial = QStringLiteral("Esportazione archivio in Microsoft Excel.");
        const QString esporta = QStringLiteral("Esporta l'archivio in formato Microsoft Excel.");
        const QString guida =
            QStringLiteral("Visualizza la pagina della guida sensibile al contesto.");
        const QString esci = QStringLiteral("Esci da questo ambiente di lavoro.");
        QWidget* panel = control("panContainer");
        // In order: where the pointer goes, and what the status line shows then.
        const QList<std::tuple<QWidget*, QPoint, QString>> walk = {
            {control("imgLogo"), {}, initial}, // pictures that are no command change nothing
            {control("icoHand"), {}, initial},
            {screen.cmdEsporta, {}, esporta},
            {control("imgLogo"), {}, esporta},
            {control("shpSfondo"), QPoint(530, 5), QString()},
            {screen.cmdGuida, {}, guida},
            {screen.panInfo, {}, guida},
            {screen.grdRecords->viewport(), {}, QString()},
            {screen.cmdEsci, {}, esci},
            {control("shpInfo"), QPoint(800, 16), QString()},
            {screen.cmdGuida, {}, guida},
            {panel, QPoint(3, 76), QString()},
            {screen.cmdEsci, {}, esci},
            {screen.grdRecords->horizontalHeader(), {}, QString()},
            {screen.cmdEsporta, {}, esporta},
            {screen.window, QPoint(4, 4), QString()},
        };
        for (const auto& [widget, at, text] : walk) {
            // A missing control fails here instead of crashing in MoveOver.
            QVERIFY(widget);
            screen.MoveOver(widget, at);
            // Polled, since the label's text changes only after the move's events are handled.
            QTRY_COMPARE(screen.panInfo->text(), text);
            // The label must resize with every change of text, including an empty one.
            QCOMPARE(screen.panInfo->size(), screen.panInfo->sizeHint());
        }
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
}

void TestExport::eachOpeningReadsTheArchiveAfresh() {
    WriteArchive(ThreeCards());
    OpenScreen([&](const Screen& screen) {
        // A price changed in the grid and never exported, then the screen is closed.
        screen.EditCell(0, 4, QStringLiteral("99,00"));
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    CardBytes fourth;
    fourth[Prodotto] = "Quarto";
    // A fourth card added while the screen was closed.
    WriteArchive(ThreeCards() << fourth);
    OpenScreen([&](const Screen& screen) {
        QCOMPARE(screen.Rows(), 4);
        // The first card shows its stored price again, not the 99,00 typed before, and the new
        // card appears as row 4: each opening reads the archive and drops earlier edits.
        QCOMPARE(screen.Cell(0, 4), QStringLiteral("12,50"));
        QCOMPARE(screen.Cell(3, 0), QStringLiteral("4"));
        QCOMPARE(screen.Cell(3, 1), QStringLiteral("Quarto"));
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
}

// Generates the program's main, which creates the application and runs every private slot of
// TestExport.
QTEST_MAIN(TestExport)
// The format chosen from the keyboard: a real workbook beside the archive, the back labels'
// columns after the card's, the price an amount.
void TestExport::workbookWithTheBackLabelsIsWrittenWhenChosen() {
    WriteArchive(ThreeCards());
    QString workbook = ExportPath();
    // The workbook is written under the archive's base name with the .xlsx extension.
    workbook.replace(QStringLiteral(".xls"), QStringLiteral(".xlsx"));
    OpenScreen([&](const Screen& screen) {
        auto* format = screen.window->findChild<QComboBox*>(QStringLiteral("cboFormato"));
        QVERIFY(format);
        QCOMPARE(format->currentText(), QStringLiteral("Excel .xls (le schede, come sempre)"));
        // The format is changed from the keyboard: with focus on the combo, Down selects the next
        // entry.
        format->setFocus();
        QTest::keyClick(format, Qt::Key_Down);
        QCOMPARE(format->currentText(),
                 QStringLiteral("Cartella di lavoro .xlsx (con le retro-etichette)"));
        AnswerNextBox(QMessageBox::Yes);
        AnswerNextBox(QMessageBox::No);
        QTest::mouseClick(screen.cmdEsporta, Qt::LeftButton);
        // Two boxes, the two questions, are expected; only their count is checked here.
        QCOMPARE(TakeBoxes().size(), 2);
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // Choosing the workbook writes no .xls file.
    QVERIFY(!QFile::exists(ExportPath()));
    const TableRead read = ReadTable(workbook);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.rows.size(), std::size_t(3)); // the empty card's row is blank
    // The first row is the header: the card's columns come first and the back labels' columns end
    // it.
    QCOMPARE(read.rows[0].mid(0, 4),
             (QStringList{"Prodotto", "Imbottigliatore", "Lotto", "Prezzo"}));
    QCOMPARE(read.rows[0].last(), QStringLiteral("Bottiglie del lotto"));
    QCOMPARE(read.rows[2][0], QStringLiteral("Moscato"));
    // The price is stored as an amount, so "7,00" reads back as "7".
    QCOMPARE(read.rows[2][3], QStringLiteral("7")); // "7,00" as an amount
}

// A CSV file chosen through the file dialog: the screen shows the columns as matched, a
// column put into another field from the keyboard, the first rows as cards and the report;
// duplicates are added once asked; the cards go into the archive and the grid.
void TestExport::importShowsWhatWillHappenThenAddsTheCards() {
    // The archive starts with one card, so imported cards are numbered from 2.
    CardBytes moscato;
    moscato[Prodotto] = "Moscato";
    moscato[Prezzo] = "7,00";
    WriteArchive({moscato});
    const QString csv = folder_.filePath(QStringLiteral("vini.csv"));
    // windows-1252, as a spreadsheet on an Italian Windows saves it.
    WriteFile(csv, "Vino;Lotto;Prezzo;Colore\r\nRos\xE9 di Collina;L1;12,5;rosso\r\n"
                   "Bianco;L2;su richiesta;bianco\r\nRos\xE9 di Collina;L1;9;rosato\r\n");
    QString report;
    QString preview;
    OpenScreen([&](const Screen& screen) {
        // The first modal to come is the file dialog: the path is typed into its name field and
        // Enter accepts it; a dialog without that field is closed so the test does not hang.
        modal_->onNextModal([&](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            auto* name =
                dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name) {
                window->close();
                return;
            }
            QTest::keyClicks(name, csv);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The second modal is the import screen; the guard closes it when the handler ends.
        modal_->onNextModal([&](QWidget* window) {
            const CloseWhenDone close{window};
            QCOMPARE(window->objectName(), QStringLiteral("frmImporta"));
            QCOMPARE(window->windowTitle(), QStringLiteral("Importa schede - vini.csv"));
            auto* colour = window->findChild<QComboBox*>(QStringLiteral("cboCampo4"));
            auto* price = window->findChild<QComboBox*>(QStringLiteral("cboCampo3"));
            QVERIFY(colour && price);
            // The CSV's third column is matched to Prezzo by its header; the fourth, Colore,
            // matches no field.
            QCOMPARE(price->currentText(), QStringLiteral("Prezzo"));
            QCOMPARE(colour->currentText(), QStringLiteral("(non importare)"));
            // The colour goes into the notes.
            colour->setFocus();
            // Typing "Note" on the focused combo selects that entry by keyboard search.
            QTest::keyClicks(colour, QStringLiteral("Note"));
            QCOMPARE(colour->currentText(), QStringLiteral("Note"));
            auto* duplicates = window->findChild<QCheckBox*>(QStringLiteral("chkDoppioni"));
            duplicates->setFocus();
            // Space checks the box, so a duplicate of product and lot is added instead of left
            // out.
            QTest::keyClick(duplicates, Qt::Key_Space);
            QVERIFY(duplicates->isChecked());
            report =
                window->findChild<QPlainTextEdit*>(QStringLiteral("txtResoconto"))->toPlainText();
            auto* table = window->findChild<QTableWidget*>(QStringLiteral("tblAnteprima"));
            // Header and first preview row joined as "header=text " pairs, an empty text where a
            // cell has no item.
            for (int column = 0; column < table->columnCount(); ++column)
                preview += table->horizontalHeaderItem(column)->text() + u'=' +
                           (table->item(0, column) ? table->item(0, column)->text() : QString()) +
                           u' ';
            const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
            if (!shots.isEmpty())
                window->grab().save(shots + QStringLiteral("/frmImporta.png"));
            auto* import = window->findChild<QPushButton*>(QStringLiteral("btnImporta"));
            // Two rows pass: row 3 is refused, row 4 is added despite repeating row 2.
            QCOMPARE(import->text(), QStringLiteral("Importa 2 schede"));
            QTest::mouseClick(import, Qt::LeftButton);
        });
        // A price changed in the grid, for the export, stays through the import.
        screen.EditCell(0, 4, QStringLiteral("8,00"));
        // The queued handlers answer the file dialog, then the import screen, both inside this
        // click.
        QTest::mouseClick(screen.window->findChild<QPushButton*>(QStringLiteral("btnImporta")),
                          Qt::LeftButton);
        // One card from before plus the two imported.
        QCOMPARE(screen.Model()->rowCount(), 3);
        // The price typed for the export stays in the grid through the import.
        QCOMPARE(screen.Cell(0, 4), QStringLiteral("8,00"));
        QCOMPARE(screen.Cell(1, 1), QStringLiteral("Rosé di Collina"));
        QTest::mouseClick(screen.cmdEsci, Qt::LeftButton);
    });
    // The report gives the counts, then one line per remarkable row, numbered as in the file with
    // the header as row 1.
    QCOMPARE(report, QStringLiteral("%1: 2 schede da aggiungere, 1 riga lasciata fuori.\n"
                                    "Riga 3, Prezzo: \"su richiesta\" non è un importo: la riga "
                                    "resta fuori.\n"
                                    "Riga 4: stessi prodotto e lotto della riga 2: aggiunta lo "
                                    "stesso.")
                         .arg(archiveFile_));
    // The preview shows the result column first, then only the matched fields; the price is
    // already formatted as "12,50" and the colour sits in Note.
    QCOMPARE(preview, QStringLiteral("Esito=entra Prodotto=Rosé di Collina Lotto=L1 "
                                     "Prezzo=12,50 Note=rosso "));
    QCOMPARE(TakeBoxes(), (QList<ModalBox>{InformationBox(
                              QStringLiteral("Sono state aggiunte 2 schede all'archivio, dalla 2 "
                                             "alla 3."))}));
    // Byte by byte: the texts in windows-1252, zeros after them.
    const auto stored = [](const QByteArray& product, const QByteArray& lot,
                           const QByteArray& price, const QByteArray& note) {
        // Every record is 2735 bytes of zeros; each field is written as a length byte at its
        // offset followed by its text.
        QByteArray record(2735, '\0');
        const std::pair<int, QByteArray> fields[] = {{Offsets[Prodotto], product},
                                                     {Offsets[Lotto], lot},
                                                     {Offsets[Prezzo], price},
                                                     {Offsets[Note], note}};
        for (const auto& [offset, text] : fields) {
            // The length byte precedes the text, so "L1" becomes the byte 2 followed by "L1".
            record[offset] = char(text.size());
            record.replace(offset + 1, text.size(), text);
        }
        return record;
    };
    // The old record stays first and the two new ones are appended in file order; "12,5" and "9"
    // are stored as "12,50" and "9,00", with the accent as one windows-1252 byte.
    QCOMPARE(ReadFile(ArchivePath()), Record(moscato) +
                                          stored("Ros\xE9 di Collina", "L1", "12,50", "rosso") +
                                          stored("Ros\xE9 di Collina", "L1", "9,00", "rosato"));
}

#include "tst_export.moc"
