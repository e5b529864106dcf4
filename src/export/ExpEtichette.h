#pragma once

#include "archive/FileError.h"
#include "archive/Orientation.h"

#include <QDialog>
#include <QDir>
#include <map>
#include <optional>
#include <set>

class ExportGrid;
class QComboBox;
class QLabel;
class QTableView;

/// The export screens `frmExpVerticali` and `frmExpOrizzontali`: every card of the orientation's
/// archive as a row of a grid, some of whose cells the user may change, and the command that
/// writes the grid as the orientation's spreadsheet file (the HTML .xls, or a real .xlsx
/// workbook with the back labels, as `cboFormato` says) and offers to open it; "Importa…"
/// (`btnImporta`) adds cards from a CSV file or a workbook (ImportaSchede).
class ExpEtichette : public QDialog {
    Q_OBJECT
public:
    ExpEtichette(Orientation orientation, const QDir& programFolder, QWidget* parent = nullptr);
    ~ExpEtichette() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void cmdEsportaClick();
    void btnImportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void SetHint(const QString& hint);

    Orientation orientation_;
    QDir programFolder_;
    ExportGrid* grid_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
    QComboBox* cboFormato_ = nullptr;
    std::optional<FileError> unreadable_; // why the archive could not be read, if it could not
    qint64 damagedBytes_ = 0;             // a damaged piece after the cards, left out
    std::map<QObject*, QString> hints_;
    std::set<QObject*> backgrounds_;
};
