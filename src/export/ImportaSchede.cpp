#include "ImportaSchede.h"

#include "archive/Archive.h"
#include "archive/FileError.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace {

constexpr int PreviewRows = 20;

// The number the spreadsheet gives the table's row `index`.
int RowNumber(const TableRead& table, int index) {
    return std::size_t(index) < table.rowNumbers.size() ? table.rowNumbers[std::size_t(index)]
                                                        : index + 1;
}

} // namespace

ImportaSchede::ImportaSchede(Orientation orientation, const QDir& programFolder,
                             const QString& path, TableRead table, QWidget* parent)
    : QDialog(parent)
    , orientation_(orientation)
    , programFolder_(programFolder)
    , path_(path)
    , table_(std::move(table)) {
    setObjectName(QStringLiteral("frmImporta"));
    setWindowTitle(tr("Importa schede - %1").arg(QFileInfo(path).fileName()));
    resize(980, 720);

    // The archive's cards, for duplicates; one that cannot be read is said by the import.
    try {
        if (QFileInfo::exists(ArchivePath(programFolder, orientation))) {
            Archive archive =
                OpenArchive(ArchivePath(programFolder, orientation), ArchiveAccess::ReadOnly);
            archive.ReadAllCards([this](int, const TScheda& card) { existing_.push_back(card); });
        }
    } catch (const FileError&) {
    }

    auto* lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    const int rows = std::max(0, int(table_.rows.size()) - 1);
    QString about = (rows == 1 ? tr("%1 (%2): 1 riga dopo quella dei nomi")
                               : tr("%1 (%2): %3 righe dopo quella dei nomi"))
                        .arg(QDir::toNativeSeparators(path), table_.kind)
                        .arg(rows);
    if (table_.sheets.size() > 1)
        about += tr(", foglio \"%1\"").arg(table_.sheets.value(table_.sheet));
    lblFile->setText(about);
    lblFile->setWordWrap(true);

    const QStringList header = table_.rows.empty() ? QStringList() : table_.rows.front();
    const std::vector<ImportField> matched = MatchColumns(header);
    tblColonne_ = new QTableWidget(int(header.size()), 2, this);
    tblColonne_->setObjectName(QStringLiteral("tblColonne"));
    tblColonne_->setHorizontalHeaderLabels({tr("Colonna del file"), tr("Va nel campo")});
    tblColonne_->verticalHeader()->hide();
    tblColonne_->horizontalHeader()->setStretchLastSection(true);
    tblColonne_->setColumnWidth(0, 320);
    tblColonne_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (qsizetype i = 0; i < header.size(); ++i) {
        tblColonne_->setItem(int(i), 0, new QTableWidgetItem(header[i]));
        auto* field = new QComboBox(tblColonne_);
        field->setObjectName(QStringLiteral("cboCampo%1").arg(i + 1));
        field->addItem(ImportFieldCaption(ImportField::None), int(ImportField::None));
        for (int f = 0; f < ImportFieldCount; ++f)
            field->addItem(ImportFieldCaption(ImportField(f)), f);
        field->setCurrentIndex(field->findData(int(matched[std::size_t(i)])));
        tblColonne_->setCellWidget(int(i), 1, field);
        fields_.push_back(field);
        connect(field, &QComboBox::currentIndexChanged, this, &ImportaSchede::Replan);
    }

    tblAnteprima_ = new QTableWidget(this);
    tblAnteprima_->setObjectName(QStringLiteral("tblAnteprima"));
    tblAnteprima_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAnteprima_->verticalHeader()->setDefaultSectionSize(22);

    chkTaglia_ = new QCheckBox(
        tr("Testi troppo lunghi per il loro campo: tagliali (altrimenti la riga resta fuori)"),
        this);
    chkTaglia_->setObjectName(QStringLiteral("chkTaglia"));
    chkTaglia_->setChecked(ImportChoices().cutTooLong);
    chkDoppioni_ =
        new QCheckBox(tr("Aggiungi anche le schede con prodotto e lotto già in archivio"), this);
    chkDoppioni_->setObjectName(QStringLiteral("chkDoppioni"));
    chkDoppioni_->setChecked(ImportChoices().addDuplicates);
    connect(chkTaglia_, &QCheckBox::toggled, this, &ImportaSchede::Replan);
    connect(chkDoppioni_, &QCheckBox::toggled, this, &ImportaSchede::Replan);

    txtResoconto_ = new QPlainTextEdit(this);
    txtResoconto_->setObjectName(QStringLiteral("txtResoconto"));
    txtResoconto_->setReadOnly(true);

    lblRiepilogo_ = new QLabel(this);
    lblRiepilogo_->setObjectName(QStringLiteral("lblRiepilogo"));
    auto* btnAnnulla = new QPushButton(tr("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setAutoDefault(false);
    btnImporta_ = new QPushButton(this);
    btnImporta_->setObjectName(QStringLiteral("btnImporta"));
    btnImporta_->setAutoDefault(false);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImporta_, &QPushButton::clicked, this, &ImportaSchede::btnImportaClick);

    const auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(caption(tr("Le colonne del file e i campi della scheda")));
    layout->addWidget(tblColonne_, 2);
    layout->addWidget(caption(tr("Le prime %1 righe come entrano nelle schede").arg(PreviewRows)));
    layout->addWidget(tblAnteprima_, 3);
    layout->addWidget(chkTaglia_);
    layout->addWidget(chkDoppioni_);
    layout->addWidget(caption(tr("Che cosa succede, prima di scrivere")));
    layout->addWidget(txtResoconto_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblRiepilogo_, 1);
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnImporta_);
    layout->addLayout(buttons);

    Replan();
}

void ImportaSchede::Replan() {
    std::vector<ImportField> columns;
    for (QComboBox* field : fields_)
        columns.push_back(ImportField(field->currentData().toInt()));
    // A field taken by two columns takes the first: the later one is said, not silently lost.
    std::set<int> taken;
    QStringList twice;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == ImportField::None)
            continue;
        if (!taken.insert(int(columns[i])).second) {
            twice << tr("la colonna \"%1\" va anch'essa in %2: non si importa")
                         .arg(tblColonne_->item(int(i), 0)->text(), ImportFieldCaption(columns[i]));
            columns[i] = ImportField::None;
        }
    }
    ImportChoices choices;
    choices.cutTooLong = chkTaglia_->isChecked();
    choices.addDuplicates = chkDoppioni_->isChecked();
    plan_ = PlanImport(table_, columns, existing_, choices);

    // The preview: the fields the columns fill, for the first rows, and what happens to each.
    std::vector<ImportField> shown;
    for (int f = 0; f < ImportFieldCount; ++f) {
        if (taken.count(f))
            shown.push_back(ImportField(f));
    }
    const int rows = std::min(PreviewRows, std::max(0, int(table_.rows.size()) - 1));
    tblAnteprima_->clear();
    tblAnteprima_->setRowCount(rows);
    tblAnteprima_->setColumnCount(int(shown.size()) + 1);
    QStringList headers{tr("Esito")};
    for (ImportField field : shown)
        headers << ImportFieldCaption(field);
    tblAnteprima_->setHorizontalHeaderLabels(headers);
    QStringList rowNumbers;
    for (int r = 0; r < rows; ++r)
        rowNumbers << QString::number(RowNumber(table_, r + 1));
    tblAnteprima_->setVerticalHeaderLabels(rowNumbers);
    for (int r = 0; r < rows; ++r) {
        const int row = RowNumber(table_, r + 1);
        const auto card = std::find_if(plan_.cards.begin(), plan_.cards.end(),
                                       [row](const ImportedCard& c) { return c.row == row; });
        auto* outcome =
            new QTableWidgetItem(card != plan_.cards.end() ? tr("entra") : tr("resta fuori"));
        if (card == plan_.cards.end())
            outcome->setForeground(QColor(0xB0, 0x20, 0x20));
        tblAnteprima_->setItem(r, 0, outcome);
        for (std::size_t c = 0; c < shown.size() && card != plan_.cards.end(); ++c)
            tblAnteprima_->setItem(
                r, int(c) + 1,
                new QTableWidgetItem(ImportFieldText(card->card, card->backLabel, shown[c])));
    }
    tblAnteprima_->resizeColumnsToContents();

    const QString archiveFile = Info(orientation_).ArchiveFile;
    QStringList report = ImportReport(plan_, archiveFile);
    for (const QString& line : twice)
        report << tr("Attenzione: %1.").arg(line);
    txtResoconto_->setPlainText(report.join(u'\n'));
    lblRiepilogo_->setText(report.front());
    const int count = int(plan_.cards.size());
    btnImporta_->setText(count == 1 ? tr("Importa 1 scheda") : tr("Importa %1 schede").arg(count));
    btnImporta_->setEnabled(count > 0);
}

void ImportaSchede::btnImportaClick() {
    const int count = int(plan_.cards.size());
    int first = 0;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        first = ApplyImport(programFolder_, orientation_, plan_);
    } catch (const FileError& error) {
        ShowMessage(this, MessageKind::Error,
                    tr("Errore: l'importazione non è riuscita (%1: %2).\n\r\n\rL'archivio è "
                       "rimasto com'era, senza nessuna delle nuove schede.")
                        .arg(QDir::toNativeSeparators(error.Path()), error.Reason()));
        return;
    }
    added_ = count;
    ShowMessage(this, MessageKind::Information,
                count == 1 ? tr("È stata aggiunta la scheda %1 all'archivio.").arg(first)
                           : tr("Sono state aggiunte %1 schede all'archivio, dalla %2 alla %3.")
                                 .arg(count)
                                 .arg(first)
                                 .arg(first + count - 1));
    accept();
}
