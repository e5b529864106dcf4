#pragma once

#include "archive/Orientation.h"

#include <QDialog>
#include <QDir>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;

/// The base address of the electronic labels' pages (`frmIndirizzoELabel`): where the winery
/// puts the folder E-label on its web site. Typed once for every card, checked as it is typed
/// (the page of the card at `position` and of its `lot` shown as its QR code will encode it),
/// and kept in
/// Brindora.ini by "Salva" with the languages the pages give besides Italian; "Annulla"
/// changes nothing. Below the address, where Pubblica puts the folder (`sftp://` or
/// `https://`), checked as it is typed too.
class IndirizzoELabel : public QDialog {
    Q_OBJECT
public:
    IndirizzoELabel(const QDir& programFolder, Orientation orientation, int position,
                    const QString& lot, QWidget* parent = nullptr);

private:
    void Refresh();
    void btnSalvaClick();
    /// Shows whether the publication address typed can be used (ELabelPublication).
    void RefreshPublication();

    QDir programFolder_;
    Orientation orientation_;
    int position_;
    QString lot_;
    QLineEdit* txtIndirizzoBase_ = nullptr;
    QLabel* lblPagina_ = nullptr;
    QLineEdit* txtPubblicazione_ = nullptr;
    QLabel* lblPubblicazione_ = nullptr;
    QList<QCheckBox*> languages_; // `chkLingua_de`…, one per language of the EU but Italian
};
