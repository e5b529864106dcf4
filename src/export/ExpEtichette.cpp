/*
 * Shows one orientation's label archive in an editable grid and writes it to the program folder as
 * an .xls spreadsheet or as an .xlsx workbook that also carries each card's back label, or adds
 * cards to the archive from a table file. The constructor builds the widgets and routes their
 * mouse moves through eventFilter, which puts the hint of the widget under the pointer in the
 * status line. The first programmatic show loads the archive into grid_ and records in
 * damagedBytes_ and unreadable_ how the read went. The export command then refuses or reports from
 * that state, and an accepted import reloads the grid and refreshes the same state.
 */
#include "ExpEtichette.h"

#include "ExportGrid.h"
#include "ImportaSchede.h"
#include "Spreadsheet.h"
#include "Workbook.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Withdrawn.h"
#include "backlabel/BackLabel.h"
#include "help/Guida.h"
#include "widgets/Artwork.h"
#include "widgets/FixedDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"
#include "widgets/Shape.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

namespace {

// Background fills the dialog behind its panel, SlateBlue is the status strip under panInfo_, and
// Shaded is the alternate row colour of the grid.
const QColor Background(0xEE, 0xED, 0xED);
const QColor SlateBlue(0x6A, 0x5A, 0xCD);
const QColor Shaded(0xEC, 0xF1, 0xE9); // every other row of the grid

// The panel is centred in the client area, leaving a margin of about 12 pixels across (862 − 837 =
// 25) and 13 down (560 − 533 = 27).
constexpr QSize ClientSize{862, 560};
constexpr QSize PanelSize{837, 533};
// Used as both the minimum and the default row height with a fixed resize mode, so every grid row
// stays exactly this tall.
constexpr int RowHeight = 21;

// A resource path under the export assets, for example "esci" gives ":/assets/export/esci.svg".
QString AssetPath(const char* name) {
    return QStringLiteral(":/assets/export/%1.svg").arg(QLatin1String(name));
}

// The hourglass while a long export runs, whichever way it ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so each override cursor is pushed once and popped once; a copy would
    // restore the cursor twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ExpEtichette::ExpEtichette(Orientation orientation, const QDir& programFolder, QWidget* parent)
    : QDialog(parent)
    , orientation_(orientation)
    , programFolder_(programFolder) {
    MakeFixedDialog(this, Info(orientation).ExportScreen,
                    tr(" Esportazione archivio etichette in Microsoft Excel"), ClientSize);
    // Mouse tracking makes moves arrive without a button held, and a widget in backgrounds_ clears
    // the status line when the pointer crosses it.
    setMouseTracking(true);
    installEventFilter(this);
    backgrounds_.insert(this);

    QWidget* panel = AddCentredPanel(this, PanelSize);
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    backgrounds_.insert(panel);

    // Every background rectangle gets the same tracking and filter as the dialog, so crossing it
    // blanks the hint.
    const auto shape = [this, panel](const char* name, const QRect& place, const QColor& fill) {
        auto* rectangle = new Shape(panel);
        rectangle->setObjectName(QLatin1String(name));
        rectangle->setGeometry(place);
        rectangle->setFill(fill);
        rectangle->setMouseTracking(true);
        rectangle->installEventFilter(this);
        backgrounds_.insert(rectangle);
        return rectangle;
    };
    // A plain picture gets no event filter and is in neither hints_ nor backgrounds_, so
    // eventFilter never sees it.
    const auto picture = [panel](const char* name, const char* asset, const QRect& place) {
        auto* image = new Picture(panel);
        image->setObjectName(QLatin1String(name));
        image->setGeometry(place);
        image->setPicture(Artwork(AssetPath(asset), place.size(), image->devicePixelRatio()));
        // Crossing a picture that is not a command leaves the status line alone.
        image->setAttribute(Qt::WA_NoMousePropagation);
        return image;
    };
    // Builds on picture and keys the hint by the widget's pointer; capturing picture by reference
    // holds because the lambda is only called inside this constructor.
    const auto command = [this, &picture](const char* name, const char* asset, const QRect& place,
                                          const QString& hint) {
        Picture* image = picture(name, asset, place);
        image->setClickable(true);
        image->setMouseTracking(true);
        image->installEventFilter(this);
        hints_[image] = hint;
        return image;
    };

    shape("shpSfondo", QRect(8, 8, 821, 65), Qt::white);
    picture("imgLogo", "titolo", QRect(13, 13, 505, 55));
    picture("icoHand", "mano", QRect(528, 32, 31, 25));
    Picture* cmdEsporta = command("cmdEsporta", "esporta", QRect(566, 15, 49, 50),
                                  tr("Esporta l'archivio in formato Microsoft Excel."));
    Picture* cmdGuida = command("cmdGuida", "guida", QRect(670, 13, 50, 55),
                                tr("Visualizza la pagina della guida sensibile al contesto."));
    Picture* cmdEsci = command("cmdEsci", "esci", QRect(766, 15, 40, 50),
                               tr("Esci da questo ambiente di lavoro."));

    // The grid model is a child of the dialog rather than of the view; every export and reload
    // reads it through grid_.
    grid_ = new ExportGrid(this);
    grdRecords_ = new QTableView(panel);
    grdRecords_->setObjectName(QStringLiteral("grdRecords"));
    grdRecords_->setGeometry(8, 80, 821, 377);
    grdRecords_->setModel(grid_);
    grdRecords_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any typed key starts editing a cell, as well as a double click or the platform's edit key.
    grdRecords_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    grdRecords_->setWordWrap(false);
    grdRecords_->setAlternatingRowColors(true);
    QPalette shading = grdRecords_->palette();
    shading.setColor(QPalette::Base, Qt::white);
    shading.setColor(QPalette::AlternateBase, Shaded);
    grdRecords_->setPalette(shading);
    QHeaderView* rows = grdRecords_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(RowHeight);
    rows->setDefaultSectionSize(RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* columns = grdRecords_->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    for (std::size_t column = 0; column < GridColumns.size(); ++column)
        grdRecords_->setColumnWidth(int(column), GridColumns[column].Width);
    // Mouse moves go to the innermost widget under the pointer, so the view, its viewport, the
    // header and the header's viewport all need the filter for the hint to clear over any part of
    // the grid.
    for (QWidget* part : {static_cast<QWidget*>(grdRecords_), grdRecords_->viewport(),
                          static_cast<QWidget*>(columns), columns->viewport()}) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
        backgrounds_.insert(part);
    }

    // The format of the file the export writes, and the import, under the grid.
    auto* lblFormato = new QLabel(tr("Formato:"), panel);
    lblFormato->setObjectName(QStringLiteral("lblFormato"));
    lblFormato->setGeometry(10, 463, 60, 24);
    cboFormato_ = new QComboBox(panel);
    cboFormato_->setObjectName(QStringLiteral("cboFormato"));
    cboFormato_->setGeometry(72, 462, 330, 26);
    // The order is meaningful: cmdEsportaClick treats index 1 as the workbook and any other index
    // as the .xls file.
    cboFormato_->addItem(tr("Excel .xls (le schede, come sempre)"));
    cboFormato_->addItem(tr("Cartella di lavoro .xlsx (con le retro-etichette)"));
    hints_[cboFormato_] = tr("Il formato del file che l'esportazione scrive nella cartella del "
                             "programma.");
    cboFormato_->setMouseTracking(true);
    cboFormato_->installEventFilter(this);
    auto* btnImporta = new QPushButton(tr("Importa…"), panel);
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnImporta->setGeometry(689, 461, 140, 28);
    // Without auto-default, the button never becomes the dialog's default button, which pressing
    // Enter would trigger.
    btnImporta->setAutoDefault(false);
    hints_[btnImporta] = tr("Aggiunge all'archivio le schede di un file CSV, .xlsx o .ods.");
    btnImporta->setMouseTracking(true);
    btnImporta->installEventFilter(this);
    connect(btnImporta, &QPushButton::clicked, this, &ExpEtichette::btnImportaClick);

    shape("shpInfo", QRect(8, 493, 821, 32), SlateBlue);
    // The label sits over shpInfo; SetHint resizes it to each new text.
    panInfo_ = new QLabel(tr("Esportazione archivio in Microsoft Excel."), panel);
    panInfo_->setObjectName(QStringLiteral("panInfo"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(12);
    panInfo_->setFont(tahoma);
    QPalette white = panInfo_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    panInfo_->setPalette(white);
    panInfo_->move(14, 499);
    panInfo_->adjustSize();
    // Mouse events over the label do not propagate to the panel, whose filter would otherwise
    // clear the hint while the pointer reads it.
    panInfo_->setAttribute(Qt::WA_NoMousePropagation);

    connect(cmdEsporta, &Picture::clicked, this, &ExpEtichette::cmdEsportaClick);
    connect(cmdGuida, &Picture::clicked, this, &ExpEtichette::cmdGuidaClick);
    connect(cmdEsci, &Picture::clicked, this, &ExpEtichette::cmdEsciClick);
}

ExpEtichette::~ExpEtichette() = default;

// The whole client area is painted with one colour; the children draw over it.
void ExpEtichette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Background);
}

// Only a show the program requests loads the archive, not one sent by the window system, for
// example when a minimised window is restored.
void ExpEtichette::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// If opening the archive or reading the withdrawn list throws, LoadArchive is never called, and
// unreadable_ keeps the error that cmdEsportaClick reports.
void ExpEtichette::FormShow() {
    // The screen only reads: a missing archive is not created, which would make the next export
    // an empty file over the last good one. An archive that cannot be read shows the rows read
    // until then; the export command says why it will not write them.
    // Withdrawn cards are not exported; without their list none can be told apart, and
    // nothing is shown or exported.
    try {
        Archive archive = OpenArchive(programFolder_, orientation_, ArchiveAccess::ReadOnly);
        const WithdrawnCards withdrawn = ReadWithdrawn(programFolder_, orientation_);
        damagedBytes_ = grid_->LoadArchive(archive, withdrawn);
    } catch (const FileError& error) {
        unreadable_ = error;
    }
}

// A widget with a hint takes precedence over a background; the event is always passed on, never
// consumed.
bool ExpEtichette::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (const auto hint = hints_.find(watched); hint != hints_.end())
            SetHint(hint->second);
        else if (backgrounds_.count(watched))
            SetHint(QString());
    }
    return QDialog::eventFilter(watched, event);
}

void ExpEtichette::SetHint(const QString& hint) {
    panInfo_->setText(hint);
    panInfo_->adjustSize();
}

void ExpEtichette::cmdEsportaClick() {
    // What could not be read is not exported: the previous spreadsheet stays as it is, rather
    // than being replaced by an empty or partial one.
    if (unreadable_) {
        ShowPlainMessage(
            this, tr("Attenzione: non è stato possibile leggere l'archivio delle etichette e i "
                     "dati non sono stati esportati.\n\r\n\r%1: %2")
                      .arg(QDir::toNativeSeparators(unreadable_->Path()), unreadable_->Reason()));
        return;
    }
    // A cell still being edited counts as typed: its editor hands the text over to the grid as
    // the question takes the focus.
    if (!AskConfirmation(this,
                         tr("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                            "seconda del numero di schede presenti in archivio.\r\n\r\n"
                            "Si vuole esportare i dati adesso?")))
        return;
    // Index 1 selects the workbook; both paths are derived from the program folder and the
    // orientation.
    const bool workbook = cboFormato_->currentIndex() == 1;
    const QString written = workbook ? WorkbookPath(programFolder_, orientation_)
                                     : SpreadsheetPath(programFolder_, orientation_);
    try {
        // busy lives only inside the try block, so the cursor is restored, even on a throw, before
        // any message box appears.
        const WaitCursor busy;
        if (workbook) {
            QString error;
            // The sheet is named after the file's base name. For each grid row, the callback reads
            // the back label stored at that row's archive position.
            if (!WriteWorkbook(
                    written, QFileInfo(written).completeBaseName(), *grid_,
                    [this](int row) {
                        return ReadBackLabel(BackLabelPath(programFolder_, orientation_,
                                                           grid_->Position(row)))
                            .backLabel;
                    },
                    &error))
                throw FileError(written, error);
        } else {
            WriteSpreadsheet(programFolder_, orientation_, *grid_);
        }
    } catch (const FolderError& error) {
        // The new file is written beside the old one first, so a folder that takes no new file
        // stops the export even where the old file could be overwritten: no spreadsheet
        // program is to blame.
        ShowPlainMessage(this, tr("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                  "Nella cartella \"%1\" non si possono scrivere file (%2): "
                                  "accertarsi di possedere i privilegi di scrittura nella "
                                  "cartella.")
                                   .arg(QDir::toNativeSeparators(error.Path()), error.Reason()));
        return;
    } catch (const FileError&) {
        ShowPlainMessage(this, tr("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                  "Accertarsi che il file di Excel non sia già aperto."));
        return;
    }
    QString question = tr("Le schede in archivio sono state esportate con successo.");
    // The counts come from the grid, not the archive. For example, 12 intact rows and 40 damaged
    // bytes give "Sono state esportate le 12 schede intere…(40 byte)…", while a single row uses
    // the singular sentence.
    if (damagedBytes_ > 0 && grid_->RowCount() == 1) {
        // The damaged piece at the end is no card: say how many cards the file holds.
        question = tr("È stata esportata l'unica scheda intera dell'archivio; la parte finale "
                      "dell'archivio (%1 byte) è danneggiata e non è stata esportata.")
                       .arg(damagedBytes_);
    } else if (damagedBytes_ > 0) {
        question = tr("Sono state esportate le %1 schede intere dell'archivio; la parte finale "
                      "dell'archivio (%2 byte) è danneggiata e non è stata esportata.")
                       .arg(grid_->RowCount())
                       .arg(damagedBytes_);
    }
    // The note on withdrawn cards is appended to whichever sentence was chosen above.
    if (const int withdrawn = grid_->WithdrawnLeftOut(); withdrawn > 0)
        question +=
            QStringLiteral("\r\n\r\n") +
            (withdrawn == 1 ? tr("La scheda ritirata non è stata esportata.")
                            : tr("Le %1 schede ritirate non sono state esportate.").arg(withdrawn));
    question += QStringLiteral("\r\n\r\n") + tr("Si vuole aprire il file di Excel?");
    if (!AskConfirmation(this, question))
        return;
    // The native path is passed once in quotes and once plain.
    const QString spreadsheet = QDir::toNativeSeparators(written);
    OpenOrTell(this, u'"' + spreadsheet + u'"', spreadsheet);
}

void ExpEtichette::btnImportaClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Importa schede"), QDir::homePath(),
        tr("Fogli di calcolo (*.csv *.txt *.xlsx *.ods);;Tutti i file (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    TableRead table = ReadTable(path);
    // A workbook of several sheets: the one the wines are on.
    if (table.error.isEmpty() && table.sheets.size() > 1) {
        bool ok = false;
        const QString sheet = QInputDialog::getItem(
            this, tr("Importa schede"), tr("Il file ha più fogli: da quale si importa?"),
            table.sheets, 0, false, &ok);
        if (!ok)
            return;
        table = ReadTable(path, int(table.sheets.indexOf(sheet)));
    }
    if (!table.error.isEmpty()) {
        ShowMessage(this, MessageKind::Error,
                    tr("Errore: il file %1 non si legge (%2).")
                        .arg(QDir::toNativeSeparators(path), table.error));
        return;
    }
    // Fewer than two rows means there is nothing but the header, or nothing at all.
    if (table.rows.size() < 2) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il file %1 non ha righe da importare dopo la prima, che nomina "
                       "le colonne.")
                        .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The table is moved into the import dialog and is not used here afterwards.
    ImportaSchede frmImporta(orientation_, programFolder_, path, std::move(table), this);
    // The grid is reloaded only when cards were actually added. A successful reload clears
    // unreadable_, which lets the export run again; a failed one records the new error in its
    // place.
    if (frmImporta.exec() == QDialog::Accepted && frmImporta.added() > 0) {
        // The grid shows the archive as it now is, the cells changed in it kept.
        try {
            Archive archive = OpenArchive(programFolder_, orientation_, ArchiveAccess::ReadOnly);
            const WithdrawnCards withdrawn = ReadWithdrawn(programFolder_, orientation_);
            damagedBytes_ = grid_->ReloadArchive(archive, withdrawn);
            unreadable_.reset();
        } catch (const FileError& error) {
            unreadable_ = error;
        }
    }
}

// Opens the export topic of the guide.
void ExpEtichette::cmdGuidaClick() {
    ShowHelp(HelpTopic::Export, programFolder_, this);
}

// Closes the dialog as rejected, the same as cancelling it.
void ExpEtichette::cmdEsciClick() {
    reject();
}
