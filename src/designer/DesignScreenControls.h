#pragma once

// The design screen's controls, shared by the files its screen is written in.

#include "DesignScreen.h"

#include <QUndoStack>

class CheckLine;
class DesignCanvas;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;

struct DesignScreen::Controls {
    QUndoStack undo;
    DesignCanvas* canvas = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* rulerTop = nullptr;
    QWidget* rulerLeft = nullptr;
    CheckLine* checkLine = nullptr;
    QTimer* checkPause = nullptr;
    QLabel* lblPosizione = nullptr;
    QComboBox* cboZoom = nullptr;
    QCheckBox* chkGriglia = nullptr;
    QComboBox* cboPasso = nullptr;
    QComboBox* cboModelli = nullptr;

    // The panel of the chosen boxes.
    QListWidget* lstOggetti = nullptr;
    QLabel* lblOggetto = nullptr;
    QDoubleSpinBox* spnX = nullptr;
    QDoubleSpinBox* spnY = nullptr;
    QDoubleSpinBox* spnLarghezza = nullptr;
    QDoubleSpinBox* spnAltezza = nullptr;
    QCheckBox* chkVisibile = nullptr;
    QWidget* grpTesto = nullptr;
    QLineEdit* txtTesto = nullptr;
    QFontComboBox* cboCarattere = nullptr;
    QDoubleSpinBox* spnPunti = nullptr;
    QCheckBox* chkGrassetto = nullptr;
    QCheckBox* chkCorsivo = nullptr;
    QPushButton* btnColore = nullptr;
    QComboBox* cboAllineamento = nullptr;
    QComboBox* cboAdatta = nullptr;
    QDoubleSpinBox* spnPuntiMinimi = nullptr;
    QWidget* grpFascia = nullptr;
    QPushButton* btnRiempimento = nullptr;
    QPushButton* btnBordo = nullptr;
    QWidget* grpImmagine = nullptr;
    QLineEdit* txtImmagine = nullptr;
    QPushButton* btnImmagine = nullptr;
    QWidget* grpSfondo = nullptr;
    QLineEdit* txtSfondo = nullptr;
    QDoubleSpinBox* spnAbbondanza = nullptr;

    QAction* actSalva = nullptr;
    QAction* actRinomina = nullptr;
    QAction* actElimina = nullptr;
    QAction* actRimuovi = nullptr;
    QAction* actRimuoviSfondo = nullptr;
    QList<QAction*> chosenActions; // those that need a box chosen

    bool showing = false; // while the panel shows the design, its edits are not changes
};
