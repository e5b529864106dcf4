#include "IndirizzoELabel.h"

#include "ELabel.h"
#include "ELabelPages.h"
#include "ELabelPublication.h"
#include "widgets/FixedDialog.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize WindowSize{620, 580};

} // namespace

IndirizzoELabel::IndirizzoELabel(const QDir& programFolder, Orientation orientation, int position,
                                 const QString& lot, QWidget* parent)
    : QDialog(parent)
    , programFolder_(programFolder)
    , orientation_(orientation)
    , position_(position)
    , lot_(lot) {
    MakeFixedDialog(this, QStringLiteral("frmIndirizzoELabel"), tr(" Indirizzo delle pagine"),
                    WindowSize);

    auto* intro = new QLabel(
        tr("L'indirizzo del sito sotto cui metterai la cartella E-label con le pagine "
           "dell'etichetta elettronica. Vale per tutte le schede: ogni QR code aggiunge il nome "
           "della pagina della sua scheda e del suo lotto: un lotto nuovo ha una pagina nuova."),
        this);
    intro->setWordWrap(true);
    txtIndirizzoBase_ = new QLineEdit(this);
    txtIndirizzoBase_->setObjectName(QStringLiteral("txtIndirizzoBase"));
    txtIndirizzoBase_->setPlaceholderText(tr("es. https://www.cantinarossi.it/etichette/"));
    txtIndirizzoBase_->setText(ReadELabelBase(programFolder));
    lblPagina_ = new QLabel(this);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    lblPagina_->setWordWrap(true);
    lblPagina_->setTextFormat(Qt::PlainText);
    lblPagina_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Where Pubblica puts the folder: the server's own address, not the one the QR codes hold.
    auto* publication = new QLabel(
        tr("Indirizzo di pubblicazione, dove Pubblica mette la cartella E-label: sftp:// con la "
           "tua chiave SSH, oppure https:// con WebDAV (la password si chiede quando serve). "
           "Vuoto se copi la cartella da te."),
        this);
    publication->setWordWrap(true);
    txtPubblicazione_ = new QLineEdit(this);
    txtPubblicazione_->setObjectName(QStringLiteral("txtPubblicazione"));
    txtPubblicazione_->setPlaceholderText(
        tr("es. sftp://cantina@www.cantinarossi.it/var/www/etichette/"));
    txtPubblicazione_->setText(ReadPublishTarget(programFolder));
    lblPubblicazione_ = new QLabel(this);
    lblPubblicazione_->setObjectName(QStringLiteral("lblPubblicazione"));
    lblPubblicazione_->setWordWrap(true);
    lblPubblicazione_->setTextFormat(Qt::PlainText);
    connect(txtPubblicazione_, &QLineEdit::textChanged, this, &IndirizzoELabel::RefreshPublication);
    connect(txtPubblicazione_, &QLineEdit::returnPressed, this, &IndirizzoELabel::btnSalvaClick);
    // The languages of the pages: Italian always, the others as the winery sells abroad.
    auto* lingue = new QGroupBox(tr("Lingue delle pagine, oltre all'italiano"), this);
    auto* lingueGrid = new QGridLayout(lingue);
    const QStringList chosen = ReadELabelLanguages(programFolder);
    QStringList partial;
    for (const QString& code : ELabelLanguages()) {
        auto* box = new QCheckBox(LanguageName(code), lingue);
        box->setObjectName(QStringLiteral("chkLingua_") + code);
        box->setChecked(chosen.contains(code));
        if (!TranslatedInFull(code)) {
            partial << LanguageName(code);
            box->setToolTip(tr("Il programma non ha tutte le parole in questa lingua: quelle "
                               "che mancano restano in italiano, e il controllo le nomina."));
        }
        const int at = int(languages_.size());
        lingueGrid->addWidget(box, at / 6, at % 6);
        languages_.append(box);
    }
    auto* lblLingue = new QLabel(
        tr("Tradotte solo in parte (le parole che mancano restano in italiano e il controllo le "
           "nomina): %1.")
            .arg(partial.join(QStringLiteral(", "))),
        lingue);
    lblLingue->setObjectName(QStringLiteral("lblLingue"));
    lblLingue->setWordWrap(true);
    lingueGrid->addWidget(lblLingue, int(languages_.size() + 5) / 6, 0, 1, 6);

    auto* btnAnnulla = new QPushButton(tr("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    auto* btnSalva = new QPushButton(tr("Salva"), this);
    btnSalva->setObjectName(QStringLiteral("btnSalva"));
    for (QPushButton* button : {btnAnnulla, btnSalva}) {
        button->setAutoDefault(false);
        button->setMinimumSize(120, 28);
    }
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSalva, &QPushButton::clicked, this, &IndirizzoELabel::btnSalvaClick);
    connect(txtIndirizzoBase_, &QLineEdit::textChanged, this, &IndirizzoELabel::Refresh);
    connect(txtIndirizzoBase_, &QLineEdit::returnPressed, this, &IndirizzoELabel::btnSalvaClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnSalva);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(txtIndirizzoBase_);
    layout->addWidget(lblPagina_, 1);
    layout->addWidget(publication);
    layout->addWidget(txtPubblicazione_);
    layout->addWidget(lblPubblicazione_, 1);
    layout->addWidget(lingue);
    layout->addLayout(buttons);
    Refresh();
    RefreshPublication();
}

void IndirizzoELabel::RefreshPublication() {
    const PublishTarget target = CheckPublishTarget(txtPubblicazione_->text());
    QPalette palette = lblPubblicazione_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    if (!target.error.isEmpty()) {
        lblPubblicazione_->setText(target.error);
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    } else if (target.address.isEmpty()) {
        lblPubblicazione_->setText(tr("Senza indirizzo di pubblicazione, Pubblica non si può "
                                      "usare."));
    } else if (target.protocol == PublishProtocol::Sftp) {
        lblPubblicazione_->setText(tr("Le pagine andranno in %1 con SFTP, entrando come %2 con "
                                      "la chiave SSH di ~/.ssh.")
                                       .arg(target.address, target.url.userName()));
    } else {
        lblPubblicazione_->setText(tr("Le pagine andranno in %1 con WebDAV.").arg(target.address));
    }
    lblPubblicazione_->setPalette(palette);
}

void IndirizzoELabel::Refresh() {
    const BaseAddress base = CheckBaseAddress(txtIndirizzoBase_->text());
    QPalette palette = lblPagina_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    if (!base.error.isEmpty()) {
        lblPagina_->setText(base.error);
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    } else if (base.address.isEmpty()) {
        lblPagina_->setText(tr("Senza indirizzo il QR code dell'etichetta elettronica non si "
                               "stampa, e la retro-etichetta riporta ingredienti e tabella."));
    } else if (position_ > 0) {
        // What the QR code of this card will encode, the "/" added shown with it.
        lblPagina_->setText(tr("Il QR code di questa scheda porterà a:\n%1")
                                .arg(ELabelAddress(base.address, orientation_, position_, lot_)));
    } else {
        lblPagina_->setText(tr("Le pagine saranno, per esempio:\n%1")
                                .arg(ELabelAddress(base.address, orientation_, 1, lot_)));
    }
    lblPagina_->setPalette(palette);
}

void IndirizzoELabel::btnSalvaClick() {
    const BaseAddress base = CheckBaseAddress(txtIndirizzoBase_->text());
    if (!base.error.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: l'indirizzo non si può usare.\n\r\n\r%1").arg(base.error));
        txtIndirizzoBase_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const PublishTarget target = CheckPublishTarget(txtPubblicazione_->text());
    if (!target.error.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: l'indirizzo di pubblicazione non si può usare.\n\r\n\r%1")
                        .arg(target.error));
        txtPubblicazione_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QStringList languages;
    for (const QCheckBox* box : languages_) {
        if (box->isChecked())
            languages << box->objectName().section(u'_', 1);
    }
    // The languages are kept only once chosen, so that the default may follow the program.
    const bool languagesChanged = languages != ReadELabelLanguages(programFolder_);
    if (!WriteELabelAddresses(programFolder_, base.address, target.address) ||
        (languagesChanged && !WriteELabelLanguages(programFolder_, languages))) {
        ShowMessage(this, MessageKind::Error,
                    tr("Attenzione: non è stato possibile salvare l'indirizzo e le lingue nel file "
                       "Brindora.ini.\n\r\n\rAccertarsi di possedere i privilegi di scrittura "
                       "nella cartella di installazione del programma."));
        return;
    }
    accept();
}
