/*
 * A dialog that shows the print register, read once at construction, with filters for card, lot
 * text and date range. read_.records keeps the file's order. newestFirst_ holds indices into it
 * sorted newest first, and shown_ holds the indices that pass the current filter. The table model
 * holds raw pointers into read_.records, so the records must not change while they are shown.
 * FillCards builds the card list once. Every filter change reruns ApplyFilter, which resets the
 * model and the line count. Export writes the shown lines back in register order, and a register
 * that fails to read is reported once after the dialog first appears.
 */
#include "RegistroStampe.h"

#include "archive/WholeWrite.h"
#include "widgets/MessageBox.h"
#include "widgets/Shape.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <tuple>

namespace {

// The base colour of the gradient painted behind the whole dialog.
const QColor SteelBlue(0x46, 0x82, 0xB4);
const QColor Shaded(0xEC, 0xF1, 0xE9); // every other line of the table
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Display order of the table's columns; Columns is their count. headerData looks up names in
// PrintRegisterColumns() by this index, so the two orders must agree.
enum Column {
    Data,
    Ora,
    Archivio,
    Scheda,
    Prodotto,
    Lotto,
    Lato,
    Copie,
    DalNumero,
    AlNumero,
    Foglio,
    Uscita,
    Segnalazioni,
    Bottiglie,
    Columns
};

// Numeric columns are right-aligned, in both cells and headers.
bool IsNumber(int column) {
    return column == Scheda || column == Copie || column == DalNumero || column == AlNumero ||
           column == Bottiglie;
}

// Empty as in the register: no number is no number, not 0.
QString Number(int number) {
    // Zero or a negative value shows an empty cell.
    return number > 0 ? QString::number(number) : QString();
}

// "Etichette_Verticali.pro" is "Verticali" to the user.
QString ArchiveName(const QString& archive) {
    // completeBaseName drops only the last suffix, so "Etichette_Verticali.pro" becomes
    // "Etichette_Verticali".
    QString name = QFileInfo(archive).completeBaseName();
    const QString prefix = QStringLiteral("Etichette_");
    // The prefix is removed in any case, and only when something follows it, so a name of just
    // "Etichette_" is kept whole.
    if (name.startsWith(prefix, Qt::CaseInsensitive) && name.size() > prefix.size())
        name.remove(0, prefix.size());
    // If no base name is left, the raw archive string is shown instead.
    return name.isEmpty() ? archive : name;
}

// A card is the same card whatever case its archive's name was written in, as the numbering
// has it.
struct CardKey {
    QString archive; // lower case
    int position = 0;
    // Orders keys for std::map, by archive and then position.
    friend bool operator<(const CardKey& a, const CardKey& b) {
        return std::tie(a.archive, a.position) < std::tie(b.archive, b.position);
    }
};

// Lower-casing makes "Verticali.PRO" n. 3 and "verticali.pro" n. 3 one key.
CardKey KeyOf(const PrintRecord& record) {
    return {record.archive.toLower(), record.position};
}

} // namespace

/// The lines shown, as the table reads them.
class PrintRecordModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is reset instead of rows being inserted, since the whole list is replaced on every
    // filter change.
    void SetLines(std::vector<const PrintRecord*> lines) {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : int(lines_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Columns;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Guards against stale indices after a reset.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((IsNumber(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        // Only display and tooltip roles get text, and the two differ only for the product.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const PrintRecord& line = *lines_[std::size_t(index.row())];
        switch (index.column()) {
        case Data:
            return line.when.date().toString(DateFormat);
        case Ora:
            return line.when.time().toString(QStringLiteral("HH:mm:ss"));
        case Archivio:
            return line.archive;
        case Scheda:
            return Number(line.position);
        case Prodotto:
            // A product of several lines reads as one in its cell.
            return role == Qt::DisplayRole
                       ? QString(line.product)
                             .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                             .replace(u'\r', u' ')
                             .replace(u'\n', u' ')
                       : line.product;
        case Lotto:
            return line.lot;
        case Lato:
            return line.side;
        case Copie:
            // Copies always shows its number, 0 included, unlike the other numeric columns.
            return QString::number(line.copies);
        case DalNumero:
            return Number(line.firstNumber);
        case AlNumero:
            return Number(line.lastNumber);
        case Foglio:
            return line.sheet;
        case Uscita:
            return line.output;
        case Segnalazioni:
            // As the register writes it.
            return line.findings ? QStringLiteral("sì") : QStringLiteral("no");
        case Bottiglie:
            return Number(line.bottles);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Vertical headers and out-of-range sections fall back to the base class.
        if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return PrintRegisterColumns().value(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((IsNumber(section) ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        return {};
    }

private:
    std::vector<const PrintRecord*> lines_;
};

RegistroStampe::RegistroStampe(const QDir& programFolder, QWidget* parent)
    : QDialog(parent)
    , programFolder_(programFolder)
    , read_(ReadPrintRegister(programFolder)) {
    setObjectName(QStringLiteral("frmRegistroStampe"));
    setWindowTitle(tr("Registro stampe"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(900, 560);
    setMinimumSize(640, 360);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    setFont(verdana);

    // Newest first; lines of one second keep the order they were written in, last on top.
    for (std::size_t line = read_.records.size(); line-- > 0;)
        newestFirst_.push_back(line);
    // A descending comparison on when puts the newest first; stability preserves ties as pushed.
    std::stable_sort(newestFirst_.begin(), newestFirst_.end(),
                     [this](std::size_t a, std::size_t b) {
                         return read_.records[a].when > read_.records[b].when;
                     });

    // The filters' names in white on the window's blue top.
    QPalette white = palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // The buddy lets the & shortcut in each caption move focus to its field.
    const auto label = [this, &white](const char* name, const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QLatin1String(name));
        caption->setPalette(white);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setBuddy(buddy);
        return caption;
    };

    cboScheda_ = new QComboBox(this);
    cboScheda_->setObjectName(QStringLiteral("cboScheda"));
    // The combo is sized for 24 characters instead of its longest item, so long product names do
    // not widen the dialog.
    cboScheda_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboScheda_->setMinimumContentsLength(24);
    txtLotto_ = new QLineEdit(this);
    txtLotto_->setObjectName(QStringLiteral("txtLotto"));
    txtLotto_->setClearButtonEnabled(true);
    txtLotto_->setToolTip(tr("Mostra le stampe dei lotti che contengono questo testo."));
    // Builds each date field with the shared display format and a calendar popup.
    const auto dateEdit = [this](const char* name) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setDisplayFormat(DateFormat);
        edit->setCalendarPopup(true);
        // The calendar names months and days in Italian, whatever the system speaks.
        edit->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        return edit;
    };
    dtpDal_ = dateEdit("dtpDal");
    dtpAl_ = dateEdit("dtpAl");

    auto* filters = new QHBoxLayout;
    filters->setSpacing(6);
    filters->addWidget(label("lblScheda", tr("&Scheda:"), cboScheda_));
    filters->addWidget(cboScheda_, 3);
    filters->addSpacing(10);
    filters->addWidget(label("lblLotto", tr("&Lotto:"), txtLotto_));
    filters->addWidget(txtLotto_, 1);
    filters->addSpacing(10);
    filters->addWidget(label("lblDal", tr("&Dal:"), dtpDal_));
    filters->addWidget(dtpDal_);
    filters->addSpacing(4);
    filters->addWidget(label("lblAl", tr("&Al:"), dtpAl_));
    filters->addWidget(dtpAl_);

    // The model is parented to the dialog, so it is destroyed with it.
    lines_ = new PrintRecordModel(this);
    tblRegistro_ = new QTableView(this);
    tblRegistro_->setObjectName(QStringLiteral("tblRegistro"));
    tblRegistro_->setModel(lines_);
    // Read-only table that selects one whole row at a time.
    tblRegistro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRegistro_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRegistro_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblRegistro_->setWordWrap(false);
    tblRegistro_->setAlternatingRowColors(true);
    QPalette shading = tblRegistro_->palette();
    shading.setColor(QPalette::Base, Qt::white);
    shading.setColor(QPalette::AlternateBase, Shaded);
    tblRegistro_->setPalette(shading);
    QHeaderView* rows = tblRegistro_->verticalHeader();
    rows->hide();
    // Fixed 21-pixel rows; users cannot resize them.
    rows->setDefaultSectionSize(21);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* columns = tblRegistro_->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);

    lblRighe_ = new QLabel(this);
    lblRighe_->setObjectName(QStringLiteral("lblRighe"));
    const auto button = [this](const char* name, const QString& text) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setMinimumSize(150, 30);
        pushButton->setCursor(Qt::PointingHandCursor);
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    // Export starts disabled or enabled according to ApplyFilter's count.
    btnEsporta_ = button("btnEsporta", tr("Esporta…"));
    btnEsporta_->setToolTip(
        tr("Scrive le stampe mostrate in un file CSV, nel formato del registro."));
    QPushButton* btnChiudi = button("btnChiudi", tr("Chiudi"));

    auto* foot = new QHBoxLayout;
    foot->addWidget(lblRighe_, 1);
    foot->addWidget(btnEsporta_);
    foot->addSpacing(10);
    foot->addWidget(btnChiudi);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(filters);
    layout->addWidget(tblRegistro_, 1);
    layout->addLayout(foot);

    // FillCards needs newestFirst_, built above, to find each card's latest product.
    FillCards();
    // The dates the register spans, so that at first every line is shown.
    QDate first = QDate::currentDate(), last = first;
    if (!read_.records.empty()) {
        // One pass finds both the oldest and the newest timestamps.
        const auto [oldest, newest] = std::minmax_element(
            read_.records.begin(), read_.records.end(),
            [](const PrintRecord& a, const PrintRecord& b) { return a.when < b.when; });
        first = oldest->when.date();
        last = newest->when.date();
    }
    dtpDal_->setDate(first);
    dtpAl_->setDate(last);
    // The dates are set before the signals are connected, so ApplyFilter must be called here once
    // to fill the table.
    ApplyFilter();
    // Every column as wide as what it holds, but a long path no wider than a product: the cell's
    // tip shows it whole.
    tblRegistro_->resizeColumnsToContents();
    // Columns are first sized to their content, then capped at 240 pixels.
    for (int column = 0; column < Columns; ++column)
        tblRegistro_->setColumnWidth(column, std::min(tblRegistro_->columnWidth(column), 240));

    // Any filter change rescans every line of the register.
    connect(cboScheda_, &QComboBox::currentIndexChanged, this, &RegistroStampe::ApplyFilter);
    connect(txtLotto_, &QLineEdit::textChanged, this, &RegistroStampe::ApplyFilter);
    connect(dtpDal_, &QDateEdit::dateChanged, this, &RegistroStampe::ApplyFilter);
    connect(dtpAl_, &QDateEdit::dateChanged, this, &RegistroStampe::ApplyFilter);
    connect(btnEsporta_, &QPushButton::clicked, this, &RegistroStampe::btnEsportaClick);
    // Chiudi simply accepts the dialog; nothing is saved.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

// Walks newest first, so each key first gets its newest record. That record is replaced only while
// its product is blank and an older one has text. With newest "", then "Rosso", then "Bianco", the
// card reads "Rosso".
void RegistroStampe::FillCards() {
    // Each card once, under the product it was printed as last.
    std::map<CardKey, const PrintRecord*> latest;
    for (std::size_t line : newestFirst_) {
        const PrintRecord& record = read_.records[line];
        // operator[] inserts a null pointer for a key seen for the first time.
        const PrintRecord*& named = latest[KeyOf(record)];
        if (!named || (named->product.trimmed().isEmpty() && !record.product.trimmed().isEmpty()))
            named = &record;
    }
    std::vector<const PrintRecord*> cards;
    for (const auto& [key, record] : latest)
        cards.push_back(record);
    // Cards sort by the archive name users see, ignoring case, then by position.
    std::sort(cards.begin(), cards.end(), [](const PrintRecord* a, const PrintRecord* b) {
        const int byName =
            QString::compare(ArchiveName(a->archive), ArchiveName(b->archive), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a->position < b->position;
    });

    // This first item carries no data, which ApplyFilter reads as "no card filter".
    cboScheda_->addItem(tr("Tutte le schede"));
    for (const PrintRecord* card : cards) {
        QString text = ArchiveName(card->archive);
        // Position 0 or below is left out of the text.
        if (card->position > 0)
            text += tr(" n. %1").arg(card->position);
        const QString product = card->product.simplified();
        if (!product.isEmpty())
            text += QStringLiteral(" – ") + product;
        // The data mirrors KeyOf, lower-cased archive then position, as ApplyFilter compares it.
        cboScheda_->addItem(text, QVariantList{card->archive.toLower(), card->position});
    }
}

void RegistroStampe::ApplyFilter() {
    // Invalid data, from the first item, gives an empty list.
    const QVariantList card = cboScheda_->currentData().toList();
    const QString lot = txtLotto_->text().trimmed();
    const QDate from = dtpDal_->date();
    const QDate to = dtpAl_->date();
    shown_.clear();
    std::vector<const PrintRecord*> shown;
    for (std::size_t line : newestFirst_) {
        const PrintRecord& record = read_.records[line];
        // Only a two-element list filters, by exact lower-cased archive and position.
        if (card.size() == 2 &&
            (record.archive.toLower() != card[0].toString() || record.position != card[1].toInt()))
            continue;
        // Matches a substring ignoring case; a blank or whitespace-only field matches every lot.
        if (!lot.isEmpty() && !record.lot.contains(lot, Qt::CaseInsensitive))
            continue;
        const QDate date = record.when.date();
        // Both ends are inclusive; with Dal after Al, no line passes.
        if (date < from || date > to)
            continue;
        // shown_ keeps register indices for export, while shown keeps pointers for the model; both
        // follow the same newest-first order.
        shown_.push_back(line);
        shown.push_back(&record);
    }
    const int count = int(shown.size());
    lines_->SetLines(std::move(shown));

    const int all = int(newestFirst_.size());
    // Singular for exactly one line. The count is against all lines read, not lines in the date
    // range.
    QString text = (count == 1 ? tr("%1 stampa di %2") : tr("%1 stampe di %2")).arg(count).arg(all);
    // A whole-file read error takes precedence over a count of unreadable lines.
    if (!read_.error.isEmpty())
        text += tr("; il registro non si legge");
    else if (read_.unreadable == 1)
        text += tr("; 1 riga del registro non si legge");
    else if (read_.unreadable > 1)
        text += tr("; %1 righe del registro non si leggono").arg(read_.unreadable);
    lblRighe_->setText(text);
    // Nothing shown means nothing to export.
    btnEsporta_->setEnabled(count > 0);
}

void RegistroStampe::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints the blue gradient behind the filters; the captions are drawn white to stand out on
    // it.
    PaintGradient(painter, rect(), SteelBlue);
}

void RegistroStampe::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Said once the screen is up, over it: the table stays empty behind the box.
    if (!event->spontaneous() && !read_.error.isEmpty() && !warned_) {
        warned_ = true;
        // A zero timer defers the box until the event loop runs, when the dialog is already on
        // screen.
        QTimer::singleShot(0, this, [this] {
            ShowMessage(
                this, MessageKind::Warning,
                tr("Attenzione: il registro delle stampe %1 non si legge (%2).")
                    .arg(QDir::toNativeSeparators(PrintRegisterPath(programFolder_)), read_.error));
        });
    }
}

void RegistroStampe::btnEsportaClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Esporta il registro delle stampe"),
        QDir::home().filePath(tr("Registro_stampe_export.csv")), tr("File CSV (*.csv)"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // The lines shown, in the order the register has them, so the file reads as a register.
    std::vector<std::size_t> lines = shown_;
    // Ascending indices restore the file's own order.
    std::sort(lines.begin(), lines.end());
    QByteArray text = PrintRegisterHead();
    for (std::size_t line : lines)
        text += PrintRecordLine(read_.records[line]);
    QSaveFile file(path);
    // Nothing of the new file counts until it is whole: an old file stays as it was.
    const bool written =
        file.open(QIODevice::WriteOnly) && WriteWhole(file, text) && CommitWhole(file);
    if (!written) {
        ShowMessage(this, MessageKind::Error,
                    tr("Errore: il file %1 non è stato scritto (%2).")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // Reached only after a complete commit.
    ShowMessage(
        this, MessageKind::Information,
        tr("Il registro è stato esportato nel file %1.").arg(QDir::toNativeSeparators(path)));
}
