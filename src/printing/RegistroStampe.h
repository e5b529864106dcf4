#pragma once

#include "archive/PrintRegister.h"

#include <QDialog>
#include <QDir>
#include <vector>

class PrintRecordModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

/// The screen "Registro stampe" (`frmRegistroStampe`): the lines of the print register,
/// newest first, narrowed by card, lot and dates, and exported as they are shown. It only reads
/// the register; an export is a file of its own, in the register's format.
class RegistroStampe : public QDialog {
    Q_OBJECT
public:
    RegistroStampe(const QDir& programFolder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillCards();
    /// Shows the lines the filters let through, and says how many.
    void ApplyFilter();
    void btnEsportaClick();

    QDir programFolder_;
    PrintRegisterRead read_;
    /// The register's lines (as indices into read_.records), newest first, and those shown.
    std::vector<std::size_t> newestFirst_;
    std::vector<std::size_t> shown_;
    bool warned_ = false;
    PrintRecordModel* lines_ = nullptr;
    QComboBox* cboScheda_ = nullptr;
    QLineEdit* txtLotto_ = nullptr;
    QDateEdit* dtpDal_ = nullptr;
    QDateEdit* dtpAl_ = nullptr;
    QTableView* tblRegistro_ = nullptr;
    QLabel* lblRighe_ = nullptr;
    QPushButton* btnEsporta_ = nullptr;
};
