#pragma once

#include "ModalBoxes.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <functional>

/// Closes a window that a step leaves open (a failed check returns early), so no test hangs.
struct CloseWhenDone {
    QPointer<QWidget> window;
    ~CloseWhenDone();
};

/// The OK (print) or Cancel button of a dialog's button box, or null.
QPushButton* DialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which);

/// Chooses the print dialog's "Print to File (PDF)" entry from the keyboard and types `path`.
void ChoosePrintToFile(QPrintDialog* dialog, const QString& path);

/// The next modal window must be the program's print dialog ("dlgStampa"); `user` answers it.
/// It is closed afterwards whatever `user` did.
void OnPrintDialog(ModalBoxes& modal, const std::function<void(QPrintDialog*)>& user);
