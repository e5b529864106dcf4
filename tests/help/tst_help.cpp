/*
 * Checks the help texts and the screens that show them: the topic texts and how they split into
 * parts, the words the help quotes from the program's screens, the fixed size and control places
 * of three dialogs, the openers and the topic list that lead to them, and the links that hand
 * targets to the desktop. initTestCase swaps the desktop opener for a recorder and makes a program
 * folder with blanks in its path. init and cleanup give each test function a fresh ModalBoxes, and
 * cleanup fails the function if a box showed that no test asked for. Modal dialogs and popup menus
 * run their own event loops, so each test registers its callback first, through
 * modal_->onNextModal or OnNextMenu, and only then sends the click or key that opens them. Screen
 * builds the dialog for a name and is shared by the layout, link and screenshot tests.
 */
#include "app/Avvio.h"
#include "editor/Editor.h"
#include "export/ExpEtichette.h"
#include "export/ImportaSchede.h"
#include "help/Guida.h"
#include "help/HelpTexts.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "labelcheck/CheckLine.h"
#include "labelcheck/CheckPanel.h"
#include "platform/OpenURL.h"
#include "platform/Settings.h"
#include "printing/LabelSheetTab.h"
#include "printing/RegistroStampe.h"
#include "printing/SheetFormat.h"
#include "printing/StampaEtichetta.h"
#include "support/ModalBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

// Lets HelpTopic be a column type of the data-driven tests and be read back with QFETCH.
Q_DECLARE_METATYPE(HelpTopic)

namespace {

// Controls by name, with the place each should have.
using Places = QList<std::pair<QString, QRect>>;

// The link's colour at rest and after a release, compared against the palette of lnkWeb that
// LinkColour reads.
const QColor DarkBlue(0x00, 0x00, 0x8B);
// The link's colour while the mouse button is held down on the link or on its icon.
const QColor Orange(0xFF, 0xA5, 0x00);

// Expected at the start of the general topic's password paragraph, followed by one blank and then
// the quoted initial password.
const QString PrivacySentence = QStringLiteral(
    "Conformemente alla normativa sulla privacy, l'accesso al software è protetto da una password "
    "che deve essere costituita da almeno otto caratteri e che può essere cambiata dall'utente "
    "autorizzato tutte le volte che desidera.");

// Body of the mail link on the information screen; it goes into the target as plain text, between
// "body=" and the closing quote.
const QString MailBody =
    QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");

// What the user reads in the text box: the paragraphs with one empty line between them.
QString AsShown(const QStringList& paragraphs) {
    // Joined with a bare "\n\n" because that is what QPlainTextEdit::toPlainText returns, while
    // HelpTopicText::Text() separates paragraphs with "\r\n\r\n", as
    // topicsHaveTheirTitlesAndParagraphs checks.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// The entries of the help window's list of topics, the checked one marked with "*".
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    // Order follows menu.actions(), so index i here is the same entry that
    // listOfTopicsShowsEachTopic picks with actions().value(i).
    for (const QAction* action : menu.actions())
        entries << (action->isChecked() ? u'*' + action->text() : action->text());
    return entries;
}

// While it exists, hands the next popup menu to `user` once it shows: a menu runs its own event
// loop, so the code that opened it waits meanwhile.
class OnNextMenu {
public:
    explicit OnNextMenu(std::function<void(QMenu*)> user) {
        // Polls every 10 ms rather than waiting for a signal: the menu is found only through
        // QApplication::activePopupWidget once it is up, and timers keep firing inside the menu's
        // own event loop.
        timer_.setInterval(10);
        // Captures this, so the object must stay where it was built; the timer is a member, so
        // destroying the object also stops the polling.
        QObject::connect(&timer_, &QTimer::timeout, [this, user = std::move(user)] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No popup yet, or a popup that is not a QMenu: try again on the next tick.
            if (!menu)
                return;
            // Stopped before user runs, so a user that spins events, by key clicks or by closing
            // the menu, cannot be called a second time for the same menu.
            timer_.stop();
            seen_ = true;
            user(menu);
        });
        timer_.start();
    }
    // Tested with QTRY_VERIFY after the click that opens the menu, since user runs only once a
    // later tick finds the popup.
    bool seen() const { return seen_; }

private:
    QTimer timer_;
    bool seen_ = false;
};

// Reads the WindowText colour from lnkWeb's palette. The tests read it even when the control
// pressed is the icon, so pressing the icon must recolour the link label too. The screen must have
// a child named lnkWeb.
QColor LinkColour(QWidget& screen) {
    return screen.findChild<QLabel*>(QStringLiteral("lnkWeb"))
        ->palette()
        .color(QPalette::WindowText);
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void topicsHaveTheirTitlesAndParagraphs_data();
    void topicsHaveTheirTitlesAndParagraphs();
    void generalTopicTakesInTheEditorTopic();
    void passwordParagraphGivesTheInitialPassword();
    void helpNamesWhatTheScreensShow();
    void screensAsDesigned_data();
    void screensAsDesigned();
    void openersShowTheirScreen_data();
    void openersShowTheirScreen();
    void listOfTopicsShowsEachTopic_data();
    void listOfTopicsShowsEachTopic();
    void linksFollowTheMouseAndOpenTheirTarget_data();
    void linksFollowTheMouseAndOpenTheirTarget();
    void lookOfTheScreens();

private:
    // Builds a fresh dialog for a screen name: "frmGuida" gives Guida on program_, "frmInfo" gives
    // InfoScreen, and any other name gives Splash.
    std::unique_ptr<QDialog> Screen(const QString& name) const;

    // Stands in for the desktop: whatever the program asks it to open is only written down, and
    // it answers that it opened it unless told otherwise.
    QStringList opened_;
    // Set to false by linksFollowTheMouseAndOpenTheirTarget so the recorder reports a failed open;
    // init sets it back to true.
    bool desktopOpens_ = true;
    // Whatever SetHandler returned when the recorder was installed; cleanupTestCase passes it back
    // to SetHandler.
    TMisc::Handler desktop_;
    // Removed with its contents when the test object is destroyed, so the folders made under it do
    // not outlive the run.
    QTemporaryDir root_;
    // The program folder handed to every screen: a subfolder of root_ whose path has blanks in it.
    QDir program_;
    // One per test function: init makes it, and cleanup fails the function if it saw a box no test
    // expected, then drops it.
    std::unique_ptr<ModalBoxes> modal_;
};

void TestHelp::initTestCase() {
    // The recorder answers with desktopOpens_ as it is at the time of each call, not as it was
    // when the recorder was installed.
    desktop_ = TMisc::SetHandler([this](const QString& target) {
        opened_ << target;
        return desktopOpens_;
    });
    // A folder with blanks in its path, as "Programmi" folders often have.
    QVERIFY(root_.isValid());
    program_ = QDir(root_.filePath(QStringLiteral("Cartella programmi/Brindora 1")));
    // mkpath makes both levels under the temporary root; the whole run stops here if it cannot.
    QVERIFY(QDir().mkpath(program_.path()));
}

void TestHelp::cleanupTestCase() {
    TMisc::SetHandler(desktop_);
}

void TestHelp::init() {
    // Reset per test so that targets recorded, and a refusal set, by one test do not carry into
    // the next.
    opened_.clear();
    desktopOpens_ = true;
    modal_ = std::make_unique<ModalBoxes>();
}

void TestHelp::cleanup() {
    // QTest calls cleanup after a failed test function too, so a stray box is reported along with
    // the failure.
    QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
}

std::unique_ptr<QDialog> TestHelp::Screen(const QString& name) const {
    if (name == QLatin1String("frmGuida"))
        return std::make_unique<Guida>(program_);
    if (name == QLatin1String("frmInfo"))
        return std::make_unique<InfoScreen>();
    return std::make_unique<Splash>();
}

void TestHelp::topicsHaveTheirTitlesAndParagraphs_data() {
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
    // Paragraph counts per topic. The general topic's 23 include the 15 it shares with the editor
    // topic, which generalTopicTakesInTheEditorTopic finds at indices 4 to 18.
    QTest::newRow("general") << HelpTopic::General << "Uno sguardo a Brindora" << 23;
    QTest::newRow("editor") << HelpTopic::Editor << "Gestione delle etichette" << 15;
    QTest::newRow("design") << HelpTopic::Design << "Il modello dell'etichetta" << 10;
    QTest::newRow("export") << HelpTopic::Export
                            << "Esportazione archivio etichette in Microsoft Excel" << 9;
    QTest::newRow("label sheets") << HelpTopic::LabelSheets
                                  << "Fogli di etichette e correzione della stampante" << 13;
    QTest::newRow("label check") << HelpTopic::LabelCheck << "Controllo dell'etichetta" << 6;
    QTest::newRow("back label") << HelpTopic::BackLabel << "La retro-etichetta" << 10;
}

void TestHelp::topicsHaveTheirTitlesAndParagraphs() {
    QFETCH(HelpTopic, topic);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);

    const HelpTopicText text = HelpText(topic);
    QCOMPARE(text.Title, title);
    QCOMPARE(text.Paragraphs.size(), paragraphs);
    // One empty line between paragraphs, nothing around them, no break inside one.
    for (const QString& paragraph : text.Paragraphs) {
        // Paragraphs are stored without line breaks; the separators exist only in Text().
        QVERIFY(!paragraph.isEmpty());
        QVERIFY2(!paragraph.contains(u'\r') && !paragraph.contains(u'\n'), qPrintable(paragraph));
        // No leading or trailing blanks, so that the split below can give back Paragraphs exactly.
        QCOMPARE(paragraph.trimmed(), paragraph);
    }
    // Text() must be the paragraphs joined by one CRLF blank line. A paragraph holding its own
    // "\r\n\r\n", or an empty one, would make the split yield a different list.
    QCOMPARE(text.Text().split(QStringLiteral("\r\n\r\n")), text.Paragraphs);
    // Rules out a separator before the first paragraph or after the last.
    QVERIFY(!text.Text().startsWith(u'\r') && !text.Text().endsWith(u'\n'));
}

void TestHelp::generalTopicTakesInTheEditorTopic() {
    // Paragraphs 5 to 19 of the general topic are the editor topic, word for word; the guide
    // prints them once, in the editor's chapter.
    const QStringList general = HelpText(HelpTopic::General).Paragraphs;
    const QStringList editor = HelpText(HelpTopic::Editor).Paragraphs;
    // mid(4, 15) takes indices 4 to 18, the 5th to the 19th paragraph; of the 23 counted in the
    // data rows, four remain after them.
    QCOMPARE(general.mid(4, 15), editor);
    QVERIFY(general[4].startsWith(QStringLiteral("Scelta del formato")));
    const QList<HelpPart> parts = HelpParts(HelpTopic::General);
    // Three parts: the topic's own paragraphs before the shared block, a part that only names the
    // editor topic and carries no text, then the own paragraphs after it.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].Paragraphs, general.mid(0, 4));
    QCOMPARE(parts[1].Included, std::optional(HelpTopic::Editor));
    QVERIFY(parts[1].Paragraphs.isEmpty());
    // mid(19) gives indices 19 to 22, the last four, starting with the password paragraph that
    // passwordParagraphGivesTheInitialPassword checks.
    QCOMPARE(parts[2].Paragraphs, general.mid(19));

    // Every topic is listed once, in the order of the guide's chapters, and takes in none of
    // the others but the general one.
    QCOMPARE(HelpTopics(),
             (QList<HelpTopic>{HelpTopic::General, HelpTopic::Editor, HelpTopic::Export,
                               HelpTopic::LabelSheets, HelpTopic::LabelCheck, HelpTopic::BackLabel,
                               HelpTopic::Design}));
    // Every other topic is a single part that holds all its own paragraphs, so the guide prints
    // each of them in exactly one place.
    for (HelpTopic topic : HelpTopics()) {
        if (topic == HelpTopic::General)
            continue;
        const QList<HelpPart> own = HelpParts(topic);
        QCOMPARE(own.size(), 1);
        QCOMPARE(own[0].Paragraphs, HelpText(topic).Paragraphs);
    }
}

void TestHelp::passwordParagraphGivesTheInitialPassword() {
    // Index 19 is the first paragraph after the shared editor block, and the first paragraph of
    // parts[2].
    const QString paragraph = HelpText(HelpTopic::General).Paragraphs[19];
    QVERIFY2(paragraph.startsWith(PrivacySentence + u' '), qPrintable(paragraph));
    // The password the build writes into a new program folder's password file.
    const QString password = QString::fromUtf8(Settings::InitialPassword);
    // The paragraph must end with the password in double quotes and then the closing words, so a
    // change to either the password or that sentence fails here.
    QVERIFY2(
        paragraph.endsWith(u'"' + password + QStringLiteral("\" (scritta senza le virgolette).")),
        qPrintable(paragraph));
}

void TestHelp::helpNamesWhatTheScreensShow() {
    // Keys, buttons and lines the help names are those the screens show, as they show them.
    const QString editorTopic = HelpText(HelpTopic::Editor).Text();
    // A real editor window, built but never shown, is enough to list its shortcuts.
    Editor frmVerticali(Orientation::Verticale, program_);
    const QList<QShortcut*> shortcuts = frmVerticali.findChildren<QShortcut*>();
    // At least 11, so a screen that lost its shortcuts cannot pass through an empty loop.
    QVERIFY(shortcuts.size() >= 11);
    for (const QShortcut* shortcut : shortcuts) {
        // PortableText gives the untranslated key names, which is the form compared with the topic
        // text.
        const QString keys = shortcut->key().toString(QKeySequence::PortableText);
        // Escaped because key strings hold regex characters such as '+'. The name must start the
        // text or follow whitespace, and must be followed by whitespace, a comma or a full stop,
        // so "Ctrl+S" is not found inside "Ctrl+Shift+S".
        const QRegularExpression named(
            QStringLiteral("(^|\\s)%1[\\s,.]").arg(QRegularExpression::escape(keys)));
        QVERIFY2(editorTopic.contains(named), qPrintable(keys));
    }

    const QString checkTopic = HelpText(HelpTopic::LabelCheck).Text();
    CheckLine btnVerifica;
    // With no findings, the button's whole text must appear in quotes in the topic.
    btnVerifica.ShowFindings({});
    QVERIFY2(checkTopic.contains(u'"' + btnVerifica.text() + u'"'), qPrintable(btnVerifica.text()));
    // Three empty findings give the text shown for several findings; only its part before the
    // first colon is compared.
    btnVerifica.ShowFindings({{}, {}, {}});
    const QString three = btnVerifica.text().section(u':', 0, 0);
    QVERIFY2(checkTopic.contains(u'"' + three + u'"'), qPrintable(three));
    // With nothing to list, the panel's first item carries its message in the accessible
    // description role, and it is read from there.
    CheckPanel panVerifica({});
    const QString none = panVerifica.findChild<QListWidget*>(QStringLiteral("lstVerifica"))
                             ->item(0)
                             ->data(Qt::AccessibleDescriptionRole)
                             .toString();
    QVERIFY2(checkTopic.contains(u'"' + none + u'"'), qPrintable(none));

    // The print dialog speaks Italian, as the program has Qt's own texts in Italian.
    QTranslator italian;
    // Loads Qt's own Italian catalogue from the installed translations folder; the test fails
    // where that catalogue is not installed.
    QVERIFY(italian.load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&italian);
    // Declared before the dialog, so it runs only after the dialog is rejected and destroyed, and
    // later tests see Qt's texts untranslated.
    const auto uninstall =
        qScopeGuard([&italian] { QCoreApplication::removeTranslator(&italian); });
    QPrinter printer;
    QPrintDialog dialog(&printer);
    // Parented to the dialog, which deletes it along with itself.
    auto* tab = new LabelSheetTab(&dialog, program_, QSizeF(95, 120));
    dialog.setOptionTabs({tab});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Rejects the dialog on every way out of the function, including a failed check.
    const auto close = qScopeGuard([&dialog] { dialog.reject(); });
    QStringList named; // "Opzioni >>" and the tabs it shows
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : buttons->buttons()) {
        // Only the button with ResetRole is recorded and clicked; the size check below makes sure
        // there was exactly one such button.
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole) {
            named << button->text().remove(u'&');
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QCOMPARE(named.size(), 1);
    // Only the tab widget that holds the label sheet tab is read: its tab titles are added, and
    // its tab is clicked so it becomes the current one.
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        if (tabs->indexOf(tab) < 0)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            named << tabs->tabText(i).remove(u'&');
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(tabs->indexOf(tab)).center());
    }
    // Waits until the click has made the tab visible, since the geometries compared below belong
    // to its laid-out controls.
    QTRY_VERIFY(tab->isVisible());
    QVERIFY2(named.contains(QStringLiteral("Copie")) && named.contains(QStringLiteral("Etichette")),
             qPrintable(named.join(u',')));
    const QString sheetsTopic = HelpText(HelpTopic::LabelSheets).Text();
    // named.first() is the text of the button clicked above; each of the three texts must be
    // quoted by both the editor topic and the sheets topic.
    for (const QString& text :
         {named.first(), QStringLiteral("Copie"), QStringLiteral("Etichette")}) {
        QVERIFY2(editorTopic.contains(text), qPrintable(text));
        QVERIFY2(sheetsTopic.contains(text), qPrintable(text));
    }
    // On the tab: its two boxes, the test sheet's button, and the caption of the first position.
    QStringList onTab;
    for (const QGroupBox* box : tab->findChildren<QGroupBox*>())
        onTab << box->title();
    onTab << tab->findChild<QPushButton*>(QStringLiteral("btnTestSheet"))->text();
    const QWidget* first = tab->findChild<QWidget*>(QStringLiteral("spnFirstPosition"));
    // A caption is a direct child label whose centre lies within 3 pixels of the spin box's centre
    // height and which ends to the left of the box; a label centred at y 40 beside a box centred
    // at y 42 counts.
    for (const QLabel* label : tab->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (std::abs(label->geometry().center().y() - first->geometry().center().y()) <= 3 &&
            label->geometry().right() < first->geometry().left())
            onTab << label->text();
    }
    // Four texts in all, as the comment above lists; any other count means a control moved, was
    // added or was renamed.
    QCOMPARE(onTab.size(), 4);
    for (const QString& text : onTab)
        QVERIFY2(sheetsTopic.contains(text), qPrintable(text));

    // The roll: its sheet as the list names it, the feed's caption beside its box, both feeds.
    const auto* sheet = tab->findChild<QComboBox*>(QStringLiteral("cmbSheet"));
    const auto* feed = tab->findChild<QComboBox*>(QStringLiteral("cmbFeed"));
    QVERIFY(sheet && feed);
    // The sheet list stores the sheet kind as item data, so the roll's entry is found by
    // SheetKind::Roll and not by its place in the list.
    QStringList roll{sheet->itemText(sheet->findData(int(SheetKind::Roll)))};
    for (int i = 0; i < feed->count(); ++i)
        roll << feed->itemText(i);
    for (const QLabel* label :
         feed->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // The same side-by-side rule as for the first position's caption, with the caption's colon
        // dropped as the help quotes it.
        if (std::abs(label->geometry().center().y() - feed->geometry().center().y()) <= 3 &&
            label->geometry().right() < feed->geometry().left())
            roll << label->text().remove(u':');
    }
    // One sheet name, plus the feed items, plus the captions, must come to four, for example two
    // feeds and one caption.
    QCOMPARE(roll.size(), 4);
    for (const QString& text : roll)
        QVERIFY2(sheetsTopic.contains(text), qPrintable(text));

    // The print screen's ways to a print shop and to the print register, and the register's
    // own filters and export.
    LabelToPrint label;
    label.programFolder = program_;
    StampaEtichetta frmStampa(StampaEtichetta::Mode::Print, label);
    // Trimmed because the window captions here may carry blanks around them, as the captions in
    // screensAsDesigned_data start with one.
    QStringList printing{frmStampa.windowTitle().trimmed()};
    for (const char* name : {"btnTipografia", "btnRegistro"})
        printing << frmStampa.findChild<QPushButton*>(QLatin1String(name))->text();
    // Without Ghostscript the box says after a colon what it lacks.
    printing << frmStampa.findChild<QCheckBox*>(QStringLiteral("chkCmyk"))
                    ->text()
                    .section(QStringLiteral(": "), 0, 0);
    RegistroStampe frmRegistroStampe(program_);
    printing << frmRegistroStampe.windowTitle();
    // The filter captions, with mnemonic ampersands and trailing colons removed, as the help
    // quotes them.
    for (const char* name : {"lblScheda", "lblLotto", "lblDal", "lblAl"})
        printing << frmRegistroStampe.findChild<QLabel*>(QLatin1String(name))
                        ->text()
                        .remove(u'&')
                        .remove(u':');
    printing << frmRegistroStampe.findChild<QPushButton*>(QStringLiteral("btnEsporta"))->text();
    for (const QString& text : printing)
        QVERIFY2(sheetsTopic.contains(text), qPrintable(text));

    // The export screen's format and import, and the import screen: its title, the field a
    // column may be kept out with, the two choices (the first without what it says in
    // brackets), its button and the outcomes of the preview's rows.
    const QString exportTopic = HelpText(HelpTopic::Export).Text();
    ExpEtichette frmExpVerticali(Orientation::Verticale, program_);
    QStringList exporting{
        frmExpVerticali.findChild<QLabel*>(QStringLiteral("lblFormato"))->text().remove(u':'),
        frmExpVerticali.findChild<QPushButton*>(QStringLiteral("btnImporta"))->text()};
    const auto* cboFormato = frmExpVerticali.findChild<QComboBox*>(QStringLiteral("cboFormato"));
    // Exactly two formats must be listed, and both must be named in the export topic.
    QCOMPARE(cboFormato->count(), 2);
    for (int i = 0; i < cboFormato->count(); ++i)
        exporting << cboFormato->itemText(i);
    // A made-up table: one unnamed sheet, a header row and two data rows.
    TableRead table;
    table.sheets << QString();
    table.kind = QStringLiteral("CSV in UTF-8");
    // The second data row's price is text rather than an amount, which gives the preview two
    // different outcomes.
    table.rows = {{QStringLiteral("Vino"), QStringLiteral("Lotto"), QStringLiteral("Prezzo")},
                  {QStringLiteral("Rosso"), QStringLiteral("L1"), QStringLiteral("12,50")},
                  {QStringLiteral("Bianco"), QStringLiteral("L2"), QStringLiteral("su richiesta")}};
    ImportaSchede frmImporta(Orientation::Verticale, program_, program_.filePath(QStringLiteral("vini.csv")),
                             table);
    // The title up to " - ", leaving out whatever follows it.
    exporting << frmImporta.windowTitle().section(QStringLiteral(" - "), 0, 0);
    exporting << frmImporta.findChild<QComboBox*>(QStringLiteral("cboCampo1"))->itemText(0);
    exporting << frmImporta.findChild<QCheckBox*>(QStringLiteral("chkTaglia"))
                     ->text()
                     .section(QStringLiteral(" ("), 0, 0);
    exporting << frmImporta.findChild<QCheckBox*>(QStringLiteral("chkDoppioni"))->text();
    exporting << frmImporta.findChild<QPushButton*>(QStringLiteral("btnImporta"))
                     ->text()
                     .section(u' ', 0, 0);
    const auto* tblAnteprima = frmImporta.findChild<QTableWidget*>(QStringLiteral("tblAnteprima"));
    // The first row goes in, the second (a price that is no amount) stays out.
    QCOMPARE(tblAnteprima->rowCount(), 2);
    // Different first-column texts show that the two rows ended with different outcomes.
    QVERIFY(tblAnteprima->item(0, 0)->text() != tblAnteprima->item(1, 0)->text());
    for (int row = 0; row < tblAnteprima->rowCount(); ++row)
        exporting << tblAnteprima->item(row, 0)->text();
    for (const QString& text : exporting)
        QVERIFY2(exportTopic.contains(text), qPrintable(text));
}

void TestHelp::screensAsDesigned_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    // Each control's place: the panel's for the help and credits screens, the window's for
    // the information screen. Labels sized to their text give only their top-left corner.
    QTest::addColumn<Places>("places");

    // Rectangles are x, y, width, height. For frmGuida, shpSfondo at (8, 8) inside panContainer at
    // (14, 16) lies at (22, 24) in the window.
    QTest::newRow("frmGuida")
        << "frmGuida"
        << " Guida all'utilizzo del software" << QSize(670, 572)
        << Places{{"panContainer", {14, 16, 642, 540}}, {"shpSfondo", {8, 8, 625, 89}},
                  {"imgLogo", {24, 16, 587, 69}},       {"lblTitolo", {8, 104, 0, 0}},
                  {"txtGuida", {8, 128, 625, 350}},     {"imgPDF", {8, 496, 27, 27}},
                  {"lnkWeb", {44, 500, 0, 0}},          {"btnChiudi", {472, 490, 161, 38}},
                  {"cmdArgomenti", {513, 100, 120, 26}}};
    // frmInfo's places are window coordinates, so panContainer at (15, 15) and shpSfondo at (23,
    // 23) are both measured from the window's corner.
    QTest::newRow("frmInfo") << "frmInfo"
                             << " Informazioni su Brindora" << QSize(473, 579)
                             << Places{{"panContainer", {15, 15, 442, 490}},
                                       {"shpSfondo", {23, 23, 425, 72}},
                                       {"imgLogo", {39, 31, 392, 54}},
                                       {"imgEmail", {15, 531, 23, 16}},
                                       {"lnkWeb", {46, 528, 0, 0}},
                                       {"btnChiudi", {295, 519, 161, 41}}};
    QTest::newRow("frmSplash") << "frmSplash"
                               << " Brindora - Ideato e realizzato da Brindora Software"
                               << QSize(661, 467)
                               << Places{{"panContainer", {9, 9, 642, 448}},
                                         {"imgLogo", {8, 8, 625, 380}},
                                         {"imgWeb", {8, 400, 39, 36}},
                                         {"lnkWeb", {54, 409, 0, 0}},
                                         {"btnChiudi", {473, 402, 160, 34}}};
}

void TestHelp::screensAsDesigned() {
    QFETCH(QString, screen);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(Places, places);

    std::unique_ptr<QDialog> window = Screen(screen);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->objectName(), screen);
    QCOMPARE(window->windowTitle(), caption);
    // Size, minimum and maximum all equal, so the screen cannot be resized.
    QCOMPARE(window->size(), size);
    QCOMPARE(window->minimumSize(), size);
    QCOMPARE(window->maximumSize(), size);
    // Only the screen's own button closes it.
    const Qt::WindowFlags flags = window->windowFlags();
    // None of the title-bar button flags and no system menu flag may be set.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // Only frmInfo's controls are measured from the window; on the other screens they are measured
    // from panContainer.
    QWidget* origin = screen == QLatin1String("frmInfo")
                          ? window.get()
                          : window->findChild<QWidget*>(QStringLiteral("panContainer"));
    for (const auto& [name, place] : places) {
        QWidget* control = window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // panContainer itself is always measured from the window.
        const QWidget* from = name == QLatin1String("panContainer") ? window.get() : origin;
        // Both corners are mapped into window coordinates and subtracted, which also works when
        // the control is not a direct child of from.
        const QRect seen(control->mapTo(window.get(), QPoint(0, 0)) -
                             from->mapTo(window.get(), QPoint(0, 0)),
                         control->size());
        // An empty rectangle in the data, with width and height 0, marks a label sized to its
        // text: only its corner is compared.
        if (place.isEmpty()) {
            QCOMPARE(seen.topLeft(), place.topLeft());
            // Sized to its text: none of it cut off.
            QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(name));
        } else {
            QCOMPARE(seen, place);
        }
        // A control hidden at its right place still fails.
        QVERIFY2(control->isVisible(), qPrintable(name));
    }

    // The link and its icon: Tahoma 14 underlined, dark blue, the hand cursor on both.
    auto* lnkWeb = window->findChild<QLabel*>(QStringLiteral("lnkWeb"));
    QCOMPARE(lnkWeb->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(lnkWeb->font().pixelSize(), 14);
    QVERIFY(lnkWeb->font().underline());
    QCOMPARE(LinkColour(*window), DarkBlue);
    QCOMPARE(lnkWeb->cursor().shape(), Qt::PointingHandCursor);
    // The icon that goes with the link on each screen; its cursor must be the same hand as the
    // link's.
    const char* icon = screen == QLatin1String("frmGuida")  ? "imgPDF"
                       : screen == QLatin1String("frmInfo") ? "imgEmail"
                                                            : "imgWeb";
    QCOMPARE(window->findChild<QWidget*>(QLatin1String(icon))->cursor().shape(),
             Qt::PointingHandCursor);

    // The close button closes.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
    // Hidden by the click; the dialog object itself lives on in window until the function ends.
    QVERIFY(!window->isVisible());
}

void TestHelp::openersShowTheirScreen_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<bool>("scrolls"); // longer than the box

    const QStringList general = HelpText(HelpTopic::General).Paragraphs;
    // Written out here, not taken from the help texts: the editor shows paragraphs 5 to 19.
    QTest::newRow("start menu, imgGuida") << "frmAvvio/imgGuida"
                                          << "frmGuida"
                                          << "Uno sguardo a Brindora" << general << true;
    QTest::newRow("vertical editor, cmdGuida")
        << "frmVerticali/cmdGuida"
        << "frmGuida"
        << "Gestione delle etichette" << general.mid(4, 15) << true;
    QTest::newRow("horizontal editor, cmdGuida")
        << "frmOrizzontali/cmdGuida"
        << "frmGuida"
        << "Gestione delle etichette" << general.mid(4, 15) << true;
    // One row for each export window orientation, each row named by its opener path.
    for (const char* opener : {"frmExpVerticali/cmdGuida", "frmExpOrizzontali/cmdGuida"})
        QTest::newRow(opener) << opener << "frmGuida"
                              << "Esportazione archivio etichette in Microsoft Excel"
                              << QStringList{HelpText(HelpTopic::Export).Paragraphs} << true;
    // No title or text to compare: for screens other than frmGuida, the callback stops after the
    // common checks.
    QTest::newRow("start menu, imgInfo") << "frmAvvio/imgInfo"
                                         << "frmInfo"
                                         << "" << QStringList() << false;
    QTest::newRow("start menu, imgCopyright") << "frmAvvio/imgCopyright"
                                              << "frmSplash"
                                              << "" << QStringList() << false;
}

void TestHelp::openersShowTheirScreen() {
    QFETCH(QString, opener);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QStringList, paragraphs);
    QFETCH(bool, scrolls);

    // The opener is "window/control"; the part before the slash chooses which window to build.
    const QString owner = opener.section(u'/', 0, 0);
    std::unique_ptr<QWidget> window;
    // The last branch takes every owner not named before it; in the data rows that is only
    // frmExpOrizzontali.
    if (owner == QLatin1String("frmAvvio"))
        window = std::make_unique<Avvio>(program_);
    else if (owner == QLatin1String("frmVerticali"))
        window = std::make_unique<Editor>(Orientation::Verticale, program_);
    else if (owner == QLatin1String("frmOrizzontali"))
        window = std::make_unique<Editor>(Orientation::Orizzontale, program_);
    else if (owner == QLatin1String("frmExpVerticali"))
        window = std::make_unique<ExpEtichette>(Orientation::Verticale, program_);
    else
        window = std::make_unique<ExpEtichette>(Orientation::Orizzontale, program_);
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Twice: each opening is a new window that shows the same and is gone once closed.
    for (int opening = 0; opening < 2; ++opening) {
        // Set inside the callback, so a click that opened nothing modal leaves it false and fails
        // below.
        bool seen = false;
        // Registered before the click, because the modal dialog's own event loop keeps mouseClick
        // from returning until the dialog closes.
        modal_->onNextModal([&](QWidget* modal) {
            seen = true;
            QPushButton* btnChiudi = modal->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
            // The guard clicks btnChiudi even when a QCOMPARE or QVERIFY returns early from this
            // callback, so the dialog closes and the click below returns.
            const auto close = qScopeGuard([btnChiudi] {
                if (btnChiudi)
                    QTest::mouseClick(btnChiudi, Qt::LeftButton);
            });
            QCOMPARE(modal->objectName(), screen);
            // Parented to the opener window, which is also how the check after the click finds it
            // among the window's children.
            QCOMPARE(modal->parentWidget(), window.get());
            QVERIFY(modal->isModal());
            // The title and text checks apply to the help screen only.
            if (screen != QLatin1String("frmGuida"))
                return;
            QCOMPARE(modal->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(), title);
            auto* txtGuida = modal->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
            QCOMPARE(txtGuida->toPlainText(), AsShown(paragraphs));
            QVERIFY(txtGuida->isReadOnly());
            // Longer than the box, it scrolls down, never sideways.
            QCOMPARE(txtGuida->verticalScrollBar()->isVisible(), scrolls);
            QVERIFY(!txtGuida->horizontalScrollBar()->isVisible());
        });
        QTest::mouseClick(window->findChild<QWidget*>(opener.section(u'/', 1)), Qt::LeftButton);
        QVERIFY(seen);
        // Waits until no QDialog child is left, so a closed screen must be deleted, not just
        // hidden, and the second round then gets a new one.
        QTRY_VERIFY(window->findChildren<QDialog*>().isEmpty());
    }
    // The opener window must survive both openings.
    QVERIFY(window->isVisible());
}

void TestHelp::listOfTopicsShowsEachTopic_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<HelpTopic>("topic");
    QTest::newRow("general") << 0 << "Uno sguardo a Brindora" << HelpTopic::General;
    QTest::newRow("editor") << 1 << "Gestione delle etichette" << HelpTopic::Editor;
    QTest::newRow("export") << 2 << "Esportazione archivio etichette in Microsoft Excel"
                            << HelpTopic::Export;
    QTest::newRow("label sheets") << 3 << "Fogli di etichette e correzione della stampante"
                                  << HelpTopic::LabelSheets;
    QTest::newRow("label check") << 4 << "Controllo dell'etichetta" << HelpTopic::LabelCheck;
    QTest::newRow("back label") << 5 << "La retro-etichetta" << HelpTopic::BackLabel;
    QTest::newRow("design") << 6 << "Il modello dell'etichetta" << HelpTopic::Design;
}

void TestHelp::listOfTopicsShowsEachTopic() {
    QFETCH(int, entry);
    QFETCH(QString, title);
    QFETCH(HelpTopic, topic);
    // The expected list texts, numbered from 1 in HelpTopics order; entry indexes this list from
    // 0.
    const QStringList entries{
        "1. Uno sguardo a Brindora",
        "2. Gestione delle etichette",
        "3. Esportazione archivio etichette in Microsoft Excel",
        "4. Fogli di etichette e correzione della stampante",
        "5. Controllo dell'etichetta",
        "6. La retro-etichetta",
        "7. Il modello dell'etichetta",
    };

    // The help asked for with F1 in an editor: its own topic, then the one chosen in the list.
    Editor frmVerticali(Orientation::Verticale, program_);
    frmVerticali.showMaximized();
    // Active, not just exposed, since the F1 below is keyboard input to this window.
    QVERIFY(QTest::qWaitForWindowActive(&frmVerticali));
    bool seen = false;
    modal_->onNextModal([&](QWidget* modal) {
        seen = true;
        auto* btnChiudi = modal->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
        const auto close =
            qScopeGuard([btnChiudi] { QTest::mouseClick(btnChiudi, Qt::LeftButton); });
        auto* lblTitolo = modal->findChild<QLabel*>(QStringLiteral("lblTitolo"));
        auto* txtGuida = modal->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
        auto* cmdArgomenti = modal->findChild<QPushButton*>(QStringLiteral("cmdArgomenti"));
        QVERIFY(lblTitolo && txtGuida && cmdArgomenti);
        // F1 in an editor opens on the editor topic, whatever entry the row goes on to choose.
        QCOMPARE(lblTitolo->text(), QStringLiteral("Gestione delle etichette"));
        // Read to the end before another topic is chosen.
        txtGuida->verticalScrollBar()->setValue(txtGuida->verticalScrollBar()->maximum());

        // Twice: by a click on the entry, then from the keyboard, each time from a list that
        // marks the topic shown.
        for (const bool keyboard : {false, true}) {
            QStringList listed;
            QRect listPlace;
            // A new OnNextMenu each round, built before the button is pressed, because the menu
            // blocks in its own loop until an entry is chosen or it closes.
            const OnNextMenu user([&](QMenu* menu) {
                listed = Entries(*menu);
                listPlace = menu->geometry();
                // value() returns null for an entry past the end; the menu is then just closed,
                // and the list comparison below fails.
                QAction* chosen = menu->actions().value(entry);
                if (!chosen) {
                    menu->close();
                } else if (keyboard) {
                    // Down from the top, as many times as the entry's place.
                    for (int i = 0; i <= entry; ++i)
                        QTest::keyClick(menu, Qt::Key_Down);
                    // Down was pressed entry + 1 times before Return, for example four times to
                    // choose entry 3, so the first press counts as the one that reaches the top
                    // entry.
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(chosen).center());
                }
            });
            // The keyboard round opens the list with Space on the focused button; the mouse round
            // opens it with a click.
            if (keyboard) {
                cmdArgomenti->setFocus();
                QTest::keyClick(cmdArgomenti, Qt::Key_Space);
            } else {
                QTest::mouseClick(cmdArgomenti, Qt::LeftButton);
            }
            QTRY_VERIFY(user.seen());
            QStringList marked = entries;
            // The mouse round runs first, while the editor topic at index 1 is shown. The keyboard
            // round starts from the mouse round's choice, so the marked entry is entry itself.
            const int shown = keyboard ? entry : 1;
            // For entry 3 in the keyboard round, only the fourth text gets the "*" prefix.
            marked[shown] = u'*' + marked[shown];
            QCOMPARE(listed, marked);
            // Over the text, inside the window.
            QVERIFY(QRect(modal->mapToGlobal(QPoint(0, 0)), modal->size()).contains(listPlace));

            // The chosen topic, from its top, with its title clear of the button.
            QTRY_COMPARE(lblTitolo->text(), title);
            QCOMPARE(txtGuida->toPlainText(), AsShown(HelpText(topic).Paragraphs));
            // Back at the top, even though the previous topic was scrolled to its end before the
            // list opened.
            QCOMPARE(txtGuida->verticalScrollBar()->value(), 0);
            // The title label must end left of the list button, so that a long title, such as the
            // export topic's, does not run under it.
            QVERIFY2(lblTitolo->geometry().right() < cmdArgomenti->geometry().left(),
                     qPrintable(title));
            QVERIFY(!txtGuida->horizontalScrollBar()->isVisible());
            QVERIFY(modal->isVisible());
        }
    });
    // F1 is sent last, once the modal callback is registered.
    QTest::keyClick(&frmVerticali, Qt::Key_F1);
    QVERIFY(seen);
    // The help screen must be deleted, not just hidden, once its close button is clicked.
    QTRY_VERIFY(frmVerticali.findChildren<QDialog*>().isEmpty());
}

void TestHelp::linksFollowTheMouseAndOpenTheirTarget_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("target"); // as handed to the desktop
    QTest::addColumn<QString>("named");  // in the message when the desktop cannot open it

    // The guide: the program folder's file, in quotes for the blanks in its path.
    const QString guide = program_.absoluteFilePath(QStringLiteral("Guida.pdf"));
    // Guards the rows below: the path must hold the blanks that make the quotes in the target
    // necessary.
    QVERIFY(guide.contains(QStringLiteral("Cartella programmi/Brindora 1/")));
    // The target is the quoted absolute path, while the warning names the path without quotes.
    QTest::newRow("help, link") << "frmGuida"
                                << "lnkWeb" << u'"' + guide + u'"' << guide;
    QTest::newRow("help, PDF icon") << "frmGuida"
                                    << "imgPDF" << u'"' + guide + u'"' << guide;
    // The e-mail: subject and body as they read, in quotes.
    const QString email = QString::fromUtf8(Settings::ContactEmail);
    // Subject and body go in as plain text, spaces unencoded, and the whole target is quoted; the
    // warning names only "mailto:" and the address.
    const QString mail =
        QStringLiteral("\"mailto:%1?subject=Software Brindora&body=%2\"").arg(email, MailBody);
    QTest::newRow("information, address") << "frmInfo"
                                          << "lnkWeb" << mail << "mailto:" + email;
    QTest::newRow("information, envelope") << "frmInfo"
                                           << "imgEmail" << mail << "mailto:" + email;
    const QString site = QString::fromUtf8(Settings::WebSiteAddress);
    // The site goes to the desktop as it is, with no quotes, and the warning names the same text.
    QTest::newRow("credits, site") << "frmSplash"
                                   << "lnkWeb" << site << site;
    QTest::newRow("credits, globe") << "frmSplash"
                                    << "imgWeb" << site << site;
}

void TestHelp::linksFollowTheMouseAndOpenTheirTarget() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, target);
    QFETCH(QString, named);

    std::unique_ptr<QDialog> window = Screen(screen);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* pressed = window->findChild<QWidget*>(control);
    QVERIFY(pressed);
    // Every press and release below targets the control's centre, in the control's own
    // coordinates.
    const QPoint inside = pressed->rect().center();

    // Pressed: orange. Let go elsewhere: dark blue again, and nothing opens.
    QTest::mousePress(pressed, Qt::LeftButton, {}, inside);
    QCOMPARE(LinkColour(*window), Orange);
    // Released 30 pixels below and to the right of the control's corner, outside it, which must
    // cancel the open.
    QTest::mouseRelease(pressed, Qt::LeftButton, {},
                        pressed->rect().bottomRight() + QPoint(30, 30));
    QCOMPARE(LinkColour(*window), DarkBlue);
    // A release outside the control sends nothing to the recorder.
    QVERIFY(opened_.isEmpty());

    // A click: dark blue, and the desktop gets the target once; the screen stays open.
    QTest::mousePress(pressed, Qt::LeftButton, {}, inside);
    QCOMPARE(LinkColour(*window), Orange);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, inside);
    QCOMPARE(LinkColour(*window), DarkBlue);
    // Exactly one target, in the form the data row gives, quotes included.
    QCOMPARE(opened_, QStringList{target});
    QVERIFY(window->isVisible());

    // A double click, as the window system delivers it, opens the target once too.
    opened_.clear();
    // Sent to the QWindow at the control's point mapped into the window, the way a window system
    // delivers it; the double click must give one open, not two.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       pressed->mapTo(window.get(), inside));
    QCOMPARE(LinkColour(*window), DarkBlue);
    QCOMPARE(opened_, QStringList{target});

    // A desktop that cannot open it: a warning names it, and the screen stays.
    opened_.clear();
    desktopOpens_ = false;
    // A plain click: the recorder still writes down the target, but answers false.
    QTest::mouseClick(pressed, Qt::LeftButton, {}, inside);
    // The warning expected after a failed open, with CRLF line breaks around the named text and Ok
    // and Cancel buttons.
    const ModalBox warning{QMessageBox::Warning, QStringLiteral("Attenzione"),
                           QStringLiteral("Attenzione: il sistema non è riuscito ad aprire:\r\n"
                                          "\r\n%1\r\n\r\nAccertarsi che sul computer sia "
                                          "installato un programma in grado di aprirlo.")
                               .arg(named),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    // The only box seen in this function; it is then cleared from modal_.
    QCOMPARE(modal_->boxes(), QList<ModalBox>{warning});
    modal_->clear();
    // The target still reached the desktop once; only the desktop's answer differed.
    QCOMPARE(opened_, QStringList{target});
    QCOMPARE(LinkColour(*window), DarkBlue);
    QVERIFY(window->isVisible());
}

void TestHelp::lookOfTheScreens() {
    // Grabs images only when the variable names an output folder; otherwise the test is skipped.
    const QString out = qEnvironmentVariable("BRINDORA_SCREENSHOTS");
    if (out.isEmpty())
        QSKIP("set BRINDORA_SCREENSHOTS to a folder to grab the screens");
    // Six topics are grabbed; the design topic is not among them.
    for (const auto& [topic, name] : {std::pair{HelpTopic::General, "generale"},
                                      {HelpTopic::Editor, "etichette"},
                                      {HelpTopic::Export, "esportazione"},
                                      {HelpTopic::LabelSheets, "fogli"},
                                      {HelpTopic::LabelCheck, "controllo"},
                                      {HelpTopic::BackLabel, "retro"}}) {
        // A new screen for each topic, set to that topic before it is shown.
        Guida frmGuida(program_);
        frmGuida.SetTopic(topic);
        frmGuida.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmGuida));
        QVERIFY(frmGuida.grab().save(out +
                                     QStringLiteral("/frmGuida_%1.png").arg(QLatin1String(name))));
        // Only the label check topic also gets an image with the topic list open over it.
        if (topic != HelpTopic::LabelCheck)
            continue;
        // The list of topics, open over the window.
        QImage withList;
        // The menu is a popup window of its own, so the screen's grab leaves it out; it is painted
        // in at its global position minus the screen's global origin.
        const OnNextMenu user([&](QMenu* menu) {
            withList = frmGuida.grab().toImage();
            QPainter painter(&withList);
            painter.drawPixmap(menu->pos() - frmGuida.mapToGlobal(QPoint(0, 0)), menu->grab());
            painter.end();
            // Closing the menu ends its loop, so the click below returns.
            menu->close();
        });
        QTest::mouseClick(frmGuida.findChild<QPushButton*>(QStringLiteral("cmdArgomenti")),
                          Qt::LeftButton);
        // Waits for the callback, which runs on a timer tick once the menu shows.
        QTRY_VERIFY(!withList.isNull());
        QVERIFY(withList.save(out + QStringLiteral("/frmGuida_argomenti.png")));
    }
    // The other two screens have no topics and are grabbed once each.
    for (const char* screen : {"frmInfo", "frmSplash"}) {
        std::unique_ptr<QDialog> window = Screen(QLatin1String(screen));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->grab().save(out + u'/' + QLatin1String(screen) + QStringLiteral(".png")));
    }
}

// QTEST_MAIN rather than the GUI-less variant, since these tests show windows, menus and dialogs.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
