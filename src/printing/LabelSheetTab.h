#pragma once

#include "SheetFormat.h"
#include "SheetLayout.h"

#include <QDir>
#include <QMap>
#include <QPointF>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrintDialog;
class QPushButton;
class QSpinBox;

/// The "Etichette" tab of a label's print dialog: the sheet the labels go on, the cell the
/// first one takes, and the correction of the printer chosen in the dialog, with a button that
/// prints a test sheet to measure it by. It starts from the program folder's settings; the
/// first position starts at 1 for every print. For a card with a back label it also asks which
/// labels to print: the front, the back, or each front followed by its back.
class LabelSheetTab : public QWidget {
    Q_OBJECT
public:
    LabelSheetTab(QPrintDialog* dialog, const QDir& programFolder, QSizeF labelMm,
                  bool hasBack = false);

    SheetFormat format() const;
    /// The labels chosen; the front alone for a card without a back label.
    LabelSide side() const;
    int firstPosition() const;
    /// The printer chosen in the dialog; empty when it writes a PDF file.
    QString printerName() const;
    /// The correction shown for that printer; none for a PDF file.
    QPointF correction() const;

    /// Whether the dialog was closed by "Stampa foglio di prova" rather than by its print button.
    bool testSheetAsked() const { return testSheetAsked_; }
    void clearTestSheetAsked() { testSheetAsked_ = false; }

private:
    void cmbSheetChange();
    void PrinterChange();
    void btnTestSheetClick();
    void UpdateCells();
    void UpdateCopies();

    QPrintDialog* dialog_;
    QDir programFolder_;
    QSizeF labelMm_;
    bool testSheetAsked_ = false;
    // Corrections typed for printers the user has since left, within this dialog.
    QMap<QString, QPointF> typed_;
    QString shownPrinter_;

    QComboBox* cmbSheet_ = nullptr;
    QSpinBox* spnColumns_ = nullptr;
    QSpinBox* spnRows_ = nullptr;
    QDoubleSpinBox* spnLeftMargin_ = nullptr;
    QDoubleSpinBox* spnTopMargin_ = nullptr;
    QDoubleSpinBox* spnHorizontalPitch_ = nullptr;
    QDoubleSpinBox* spnVerticalPitch_ = nullptr;
    QCheckBox* chkTurn_ = nullptr;
    QComboBox* cmbFeed_ = nullptr;
    QLabel* lblCells_ = nullptr;
    QSpinBox* spnFirstPosition_ = nullptr;
    QComboBox* cmbSide_ = nullptr;
    QLabel* lblCopies_ = nullptr;
    QLabel* lblPrinter_ = nullptr;
    QDoubleSpinBox* spnShiftX_ = nullptr;
    QDoubleSpinBox* spnShiftY_ = nullptr;
    QPushButton* btnTestSheet_ = nullptr;
};
