#include "ExportGrid.h"

#include "archive/Archive.h"
#include "archive/FileError.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

constexpr int TextColumns = int(ExportColumns.size());
constexpr int BoundsPerRow = TextColumns + 1;

// Blocks of 1 MB: large enough to hold many rows, small enough that none is ever grown (and
// copied) while the archive is read.
constexpr int BlockBits = 20;
constexpr qsizetype BlockBytes = qsizetype(1) << BlockBits;

// The longest row: every exported field full.
constexpr qsizetype MaxRowBytes = [] {
    qsizetype total = 0;
    for (const ExportColumn& column : ExportColumns)
        total += SchedaFields[column.Field].Capacity;
    return total;
}();
static_assert(MaxRowBytes < BlockBytes);

// The text bytes of field `index` of a card, without the bytes 0x00-0x20 (the characters
// U+0000-U+0020 in the code page) at either end, as LoadText reads them.
QByteArrayView FieldBytes(const TScheda& card, std::size_t index) {
    const SchedaField& field = SchedaFields[index];
    const auto* raw = reinterpret_cast<const char*>(&card) + field.Offset;
    const char* begin = raw + 1;
    const char* end = begin + std::min(int(static_cast<unsigned char>(raw[0])), field.Capacity);
    while (begin < end && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 0x20)
        --end;
    return QByteArrayView(begin, end);
}

} // namespace

ExportGrid::ExportGrid(QObject* parent)
    : QAbstractTableModel(parent) {
}

qint64 ExportGrid::LoadArchive(Archive& archive, const WithdrawnCards& withdrawn) {
    // However the reading ends, the view gets the rows read.
    beginResetModel();
    const auto resetEnds = qScopeGuard([this] { endResetModel(); });
    blocks_.clear();
    bounds_.clear();
    edits_.clear();
    positions_.clear();
    withdrawnLeftOut_ = 0;
    const qint64 damaged = archive.DamagedBytes();
    if (archive.CardCount() == 0 && damaged > 0)
        throw FileError(archive.Name(),
                        tr("l'archivio è danneggiato e non contiene nessuna scheda intera"));
    bounds_.reserve(std::size_t(archive.CardCount()) * BoundsPerRow);
    positions_.reserve(std::size_t(archive.CardCount()));
    archive.ReadWholeCards([this, &withdrawn](int position, const TScheda& card) {
        if (!withdrawn.empty() && withdrawn.count(position)) {
            ++withdrawnLeftOut_;
            return;
        }
        AppendCard(position, card);
    });
    return damaged;
}

qint64 ExportGrid::ReloadArchive(Archive& archive, const WithdrawnCards& withdrawn) {
    QHash<quint64, QString> edits = edits_;
    const qint64 damaged = LoadArchive(archive, withdrawn);
    const quint64 rows = quint64(RowCount());
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        if (it.key() / GridColumns.size() < rows)
            edits_.insert(it.key(), it.value());
    }
    return damaged;
}

void ExportGrid::AppendCard(int position, const TScheda& card) {
    positions_.push_back(position);
    if (blocks_.empty() || blocks_.back().size() + MaxRowBytes > BlockBytes) {
        blocks_.emplace_back();
        blocks_.back().reserve(BlockBytes);
    }
    QByteArray& block = blocks_.back();
    const qsizetype base = qsizetype(blocks_.size() - 1) << BlockBits;
    for (const ExportColumn& column : ExportColumns) {
        bounds_.push_back(base + block.size());
        block += FieldBytes(card, column.Field);
    }
    bounds_.push_back(base + block.size());
}

int ExportGrid::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int ExportGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(GridColumns.size());
}

QVariant ExportGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return QString::number(positions_[std::size_t(index.row())]);
    return Cell(index.row(), index.column());
}

bool ExportGrid::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    edits_.insert(Key(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ExportGrid::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!GridColumns[std::size_t(index.column())].ReadOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ExportGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(GridColumns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = GridColumns[std::size_t(section)];
    if (role == Qt::DisplayRole)
        return tr(column.Header);
    if (role == ColumnNameRole)
        return QString::fromLatin1(column.Name);
    return {};
}

int ExportGrid::RowCount() const {
    return int(bounds_.size() / BoundsPerRow);
}

QString ExportGrid::Text(int row, int column) const {
    return Cell(row, column + 1);
}

std::optional<QByteArrayView> ExportGrid::AnsiText(int row, int column) const {
    if (edits_.contains(Key(row, column + 1)))
        return std::nullopt;
    return CardBytes(row, column + 1);
}

QByteArrayView ExportGrid::CardBytes(int row, int column) const {
    const std::size_t cell = std::size_t(row) * BoundsPerRow + std::size_t(column - 1);
    const qsizetype begin = bounds_[cell];
    const qsizetype end = bounds_[cell + 1];
    return QByteArrayView(blocks_[std::size_t(begin >> BlockBits)])
        .sliced(begin & (BlockBytes - 1), end - begin);
}

QString ExportGrid::Cell(int row, int column) const {
    if (!edits_.isEmpty()) {
        if (const auto edited = edits_.constFind(Key(row, column)); edited != edits_.cend())
            return *edited;
    }
    const QByteArrayView bytes = CardBytes(row, column);
    return LoadText(bytes.data(), int(bytes.size()));
}
