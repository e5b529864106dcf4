#pragma once

#include "ModalBoxes.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <functional>

class QAbstractSpinBox;

/// Closes a window that a step leaves open (a failed check returns early), so no test hangs.
struct CloseWhenDone {
    QPointer<QWidget> window;
    ~CloseWhenDone();
};

/// The OK (print) or Cancel button of a dialog's button box, or null.
QPushButton* DialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which);

/// Opens the dialog's options ("Options >>") and its tab titled `title`, with clicks; the tab's
/// page, or null when there is no such tab.
QWidget* OpenTab(QPrintDialog* dialog, const QString& title);

/// Chooses the print dialog's "Print to File (PDF)" entry from the keyboard and types `path`.
void ChoosePrintToFile(QPrintDialog* dialog, const QString& path);

/// Chooses the printer `name` in the print dialog's list from the keyboard, as a user picks a
/// printer other than the default one.
void ChoosePrinter(QPrintDialog* dialog, const QString& name);

/// The next modal window must be the program's print dialog ("dlgStampa"); `user` answers it.
/// It is closed afterwards whatever `user` did.
void OnPrintDialog(ModalBoxes& modal, const std::function<void(QPrintDialog*)>& user);

/// Selects everything in a box and types `text`, as a user replacing a value.
void Retype(QAbstractSpinBox* box, const QString& text);

/// Opens the dialog's options ("Options >>") and its tab titled `title`; the tab's page, or
/// null.
QWidget* OpenTab(QPrintDialog* dialog, const QString& title);

/// What the user does in a label's print dialog before pressing its print button.
struct LabelChoices {
    int sheet = 0;  ///< entry of the sheet list: 0 one per sheet, 1 A4 4-up, ... 5 custom, 6 roll
    int feed = -1;  ///< for a roll, entry of "Alimentazione": 0 short edge, 1 long; -1 as it is
    int first = 1;  ///< typed into "Prima posizione" when not 1
    int copies = 1; ///< typed into the dialog's copies when not 1
    QString shiftX; ///< typed into the correction when given ("1,5")
    QString shiftY;
    QString pdf; ///< printed to this file; empty: the queue `printer`, chosen by name
    QString printer = QStringLiteral("BrindoraPDF");
};

/// Makes the choices in the dialog, as a user does: the file or the queue, the copies in the
/// dialog's own "Copies" tab, then the "Etichette" tab.
void ChooseLabels(QPrintDialog* dialog, const LabelChoices& choices);

/// Opens the print dialog of `editor`'s label as a user does (its Stampa command, then the print
/// screen's Stampa button) and hands it to `user`; the dialog and the print screen are closed
/// afterwards whatever `user` did. False when no print screen came.
bool OpenPrintDialog(ModalBoxes& modal, QWidget* editor,
                     const std::function<void(QPrintDialog*)>& user);

/// Prints the label of `editor` from its print screen as a user does: its Stampa command, the
/// print screen's Stampa button, then `user` makes the choices in the print dialog and its print
/// button is pressed (unless the test failed meanwhile). False when no print screen came.
bool PrintFromEditor(ModalBoxes& modal, QWidget* editor,
                     const std::function<void(QPrintDialog*)>& user);
