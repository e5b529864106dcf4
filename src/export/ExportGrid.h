#pragma once

#include "Spreadsheet.h"
#include "archive/Withdrawn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

class Archive;
struct TScheda;

/// One column of the export grid: its control name, header, width in pixels, and whether the
/// user may edit its cells.
struct GridColumn {
    const char* Name;
    const char* Header;
    int Width;
    bool ReadOnly;
};

/// The fifteen columns of the export grid: the card position, then the spreadsheet's columns.
inline constexpr std::array<GridColumn, 15> GridColumns = {{
    {"colNum", QT_TRANSLATE_NOOP("ExportGrid", "N."), 60, true},
    {"colProdotto", QT_TRANSLATE_NOOP("ExportGrid", "Prodotto"), 250, true},
    {"colImbottigliatore", QT_TRANSLATE_NOOP("ExportGrid", "Imbottigliatore"), 250, true},
    {"colLotto", QT_TRANSLATE_NOOP("ExportGrid", "Lotto"), 200, true},
    {"colPrezzo", QT_TRANSLATE_NOOP("ExportGrid", "Prezzo"), 160, false},
    {"colEti01", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 1"), 250, false},
    {"colEti02", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 2"), 250, false},
    {"colEti03", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 3"), 250, false},
    {"colEti04", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 4"), 250, true},
    {"colEti05", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 5"), 250, true},
    {"colEti06", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 6"), 250, false},
    {"colEti07", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 7"), 250, true},
    {"colEti08", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 8"), 250, true},
    {"colEti09", QT_TRANSLATE_NOOP("ExportGrid", "Etichetta rigo 9"), 250, true},
    {"colNote", QT_TRANSLATE_NOOP("ExportGrid", "Note"), 350, false},
}};

/// The rows of the export screen: one per card of an archive in use (withdrawn cards are left
/// out), in archive order, with the card's position and the texts of the spreadsheet's
/// columns. The user may change the cells of the editable columns; the changes are kept here,
/// for the export, and never reach the archive. The texts of the cards are kept as the archive
/// holds them, in the code page, one after the other in large blocks, so a large archive costs
/// little more memory than its texts.
class ExportGrid : public QAbstractTableModel, public ExportRows {
    Q_OBJECT
public:
    /// headerData() of this role gives a column's control name ("colNum").
    static constexpr int ColumnNameRole = Qt::UserRole;

    explicit ExportGrid(QObject* parent = nullptr);

    /// Replaces the rows with the whole cards of `archive` but the `withdrawn` ones, read from
    /// the first to the last, and returns the length of a damaged piece after them, which is
    /// left out (0 for a sound archive). A card that cannot be read throws FileError, the rows
    /// read until then staying; so does an archive that is nothing but a damaged piece, which
    /// holds nothing to export.
    qint64 LoadArchive(Archive& archive, const WithdrawnCards& withdrawn = {});
    /// The same, keeping the cells the user changed in the rows that were there: for an
    /// archive that has only grown (an import appends its cards).
    qint64 ReloadArchive(Archive& archive, const WithdrawnCards& withdrawn = {});
    /// The card position of `row`.
    int Position(int row) const { return positions_[std::size_t(row)]; }
    /// How many withdrawn cards the last LoadArchive left out.
    int WithdrawnLeftOut() const { return withdrawnLeftOut_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int RowCount() const override;
    QString Text(int row, int column) const override;
    std::optional<QByteArrayView> AnsiText(int row, int column) const override;

private:
    /// The bytes of grid column `column` (1-14) in `row` as read from the archive, trimmed.
    QByteArrayView CardBytes(int row, int column) const;
    /// The text of grid column `column` in `row`, as edited.
    QString Cell(int row, int column) const;
    static quint64 Key(int row, int column) {
        return quint64(row) * GridColumns.size() + quint64(column);
    }

    void AppendCard(int position, const TScheda& card);

    std::vector<QByteArray> blocks_; // the texts, one after the other; a row never spans two
    // Per row, where each of its texts starts and where the last one ends: the block's number
    // in the high bits, the place in the block in the low ones.
    std::vector<qsizetype> bounds_;
    QHash<quint64, QString> edits_;
    std::vector<int> positions_; // the card of each row
    int withdrawnLeftOut_ = 0;
};
