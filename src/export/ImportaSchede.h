#pragma once

#include "CardImport.h"

#include <QDialog>
#include <QDir>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

/// The import of a table into an archive (`frmImporta`, "Importa schede - <file>"): each column
/// of the file with the field it goes to, as matched by its name and changed by the user
/// (`tblColonne`); the first 20 rows as cards would take them (`tblAnteprima`); what happens to
/// a text too long for its field and to a card already in the archive (`chkTaglia`,
/// `chkDoppioni`); and, before anything is written, the report of every row that cannot go in
/// as it is (`txtResoconto`). "Importa" (`btnImporta`) appends the cards in one go.
class ImportaSchede : public QDialog {
    Q_OBJECT
public:
    ImportaSchede(Orientation orientation, const QDir& programFolder, const QString& path,
                  TableRead table, QWidget* parent = nullptr);

    /// How many cards the import added; 0 until it did.
    int added() const { return added_; }

private:
    void Replan();
    void btnImportaClick();

    Orientation orientation_;
    QDir programFolder_;
    QString path_;
    TableRead table_;
    std::vector<TScheda> existing_;
    ImportPlan plan_;
    int added_ = 0;

    QTableWidget* tblColonne_ = nullptr;
    std::vector<QComboBox*> fields_;
    QTableWidget* tblAnteprima_ = nullptr;
    QCheckBox* chkTaglia_ = nullptr;
    QCheckBox* chkDoppioni_ = nullptr;
    QPlainTextEdit* txtResoconto_ = nullptr;
    QLabel* lblRiepilogo_ = nullptr;
    QPushButton* btnImporta_ = nullptr;
};
