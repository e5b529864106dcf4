#include "Pubblica.h"

#include "Keyring.h"
#include "labelcheck/ELabelSite.h"
#include "widgets/FixedDialog.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QSize PasswordSize{520, 190};
constexpr QSize WindowSize{780, 560};

QString FileList(const QStringList& files) {
    return files.join(QStringLiteral(", "));
}

} // namespace

PasswordPubblicazione::PasswordPubblicazione(const PublishTarget& target, bool keyring,
                                             QWidget* parent)
    : QDialog(parent) {
    MakeFixedDialog(this, QStringLiteral("frmPasswordPubblicazione"), tr(" Password del sito"),
                    PasswordSize);
    auto* intro = new QLabel(tr("La password di %1 per pubblicare le pagine in %2:")
                                 .arg(target.url.userName(), target.address),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    chkRicorda_ = new QCheckBox(tr("Ricorda la password nel portachiavi del desktop"), this);
    chkRicorda_->setObjectName(QStringLiteral("chkRicorda"));
    chkRicorda_->setEnabled(keyring);
    if (!keyring)
        chkRicorda_->setToolTip(tr("Non c'è un portachiavi in funzione: la password servirà "
                                   "solo questa volta."));
    auto* btnAnnulla = new QPushButton(tr("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    auto* btnPubblica = new QPushButton(tr("Pubblica"), this);
    btnPubblica->setObjectName(QStringLiteral("btnPubblica"));
    for (QPushButton* button : {btnAnnulla, btnPubblica}) {
        button->setAutoDefault(false);
        button->setMinimumSize(120, 28);
    }
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPubblica, &QPushButton::clicked, this, &QDialog::accept);
    connect(txtPassword_, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnPubblica);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(txtPassword_);
    layout->addWidget(chkRicorda_);
    layout->addStretch();
    layout->addLayout(buttons);
    txtPassword_->setFocus(Qt::OtherFocusReason);
}

QString PasswordPubblicazione::password() const {
    return txtPassword_->text();
}

bool PasswordPubblicazione::remember() const {
    return chkRicorda_->isEnabled() && chkRicorda_->isChecked();
}

PubblicaDialog::PubblicaDialog(PublishSettings settings, const QStringList& notes, QWidget* parent)
    : QDialog(parent)
    , settings_(std::move(settings)) {
    MakeFixedDialog(this, QStringLiteral("frmPubblica"), tr(" Pubblica le pagine"), WindowSize);
    auto* intro = new QLabel(tr("Le pagine della cartella E-label vanno in %1 e si leggono "
                                "all'indirizzo %2.")
                                 .arg(settings_.target.address, settings_.base),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStato_ = new QLabel(this);
    lblStato_->setObjectName(QStringLiteral("lblStato"));
    lblStato_->setWordWrap(true);
    lblStato_->setTextFormat(Qt::PlainText);
    barAvanzamento_ = new QProgressBar(this);
    barAvanzamento_->setObjectName(QStringLiteral("barAvanzamento"));
    barAvanzamento_->setRange(0, 1000);
    barAvanzamento_->setTextVisible(false);
    lstRisultati_ = new QListWidget(this);
    lstRisultati_->setObjectName(QStringLiteral("lstRisultati"));
    lstRisultati_->setWordWrap(true);
    lstRisultati_->addItems(notes);
    auto* lblNonElencate =
        new QLabel(tr("Pagine non più nell'indice: restano nel sito per le bottiglie che ne "
                      "portano il QR code."),
                   this);
    lblNonElencate->setWordWrap(true);
    lstNonElencate_ = new QListWidget(this);
    lstNonElencate_->setObjectName(QStringLiteral("lstNonElencate"));
    lstNonElencate_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstNonElencate_->setMaximumHeight(110);
    btnTogli_ = new QPushButton(tr("Togli dal sito..."), this);
    btnTogli_->setObjectName(QStringLiteral("btnTogli"));
    btnAnnulla_ = new QPushButton(tr("Annulla"), this);
    btnAnnulla_->setObjectName(QStringLiteral("btnAnnulla"));
    btnChiudi_ = new QPushButton(tr("Chiudi"), this);
    btnChiudi_->setObjectName(QStringLiteral("btnChiudi"));
    for (QPushButton* button : {btnTogli_, btnAnnulla_, btnChiudi_}) {
        button->setAutoDefault(false);
        button->setMinimumSize(120, 28);
    }
    connect(btnAnnulla_, &QPushButton::clicked, this, &PubblicaDialog::reject);
    connect(btnChiudi_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnTogli_, &QPushButton::clicked, this, &PubblicaDialog::btnTogliClick);
    connect(lstNonElencate_, &QListWidget::itemSelectionChanged, this, &PubblicaDialog::Refresh);

    auto* unlisted = new QHBoxLayout;
    unlisted->addWidget(lstNonElencate_, 1);
    unlisted->addWidget(btnTogli_, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnnulla_);
    buttons->addWidget(btnChiudi_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(lblStato_);
    layout->addWidget(barAvanzamento_);
    layout->addWidget(lstRisultati_, 1);
    layout->addWidget(lblNonElencate);
    layout->addLayout(unlisted);
    layout->addLayout(buttons);
    ShowUnlisted();
    Refresh();
}

PubblicaDialog::~PubblicaDialog() {
    // Only when the window goes with its parent in the middle of a run: the run waits for the
    // steps it shows here, so the events go on until it has stopped.
    if (thread_ && thread_->isRunning()) {
        publisher_->Cancel();
        while (!thread_->wait(10))
            QCoreApplication::processEvents();
    }
}

void PubblicaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // Once the window is up: whoever watches it has seen it before the first step.
    QTimer::singleShot(0, this, [this] { Run(Work::Publish); });
}

void PubblicaDialog::reject() {
    if (thread_) {
        if (!cancelling_) {
            cancelling_ = true;
            publisher_->Cancel();
            lblStato_->setText(tr("Annullamento in corso: la pubblicazione si ferma appena "
                                  "possibile..."));
            Refresh();
        }
        return;
    }
    QDialog::reject();
}

void PubblicaDialog::Run(Work work, const QStringList& files) {
    publisher_ = std::make_unique<Publisher>(settings_);
    cancelling_ = false;
    shownPermille_ = -1;
    barAvanzamento_->setValue(0);
    lblStato_->setText(work == Work::Publish
                           ? tr("Collegamento al sito...")
                           : tr("Collegamento al sito per togliere le pagine..."));
    // Each step waits until the screen has shown it, so a step never overtakes another and
    // "Annulla" pressed on a step holds before the next file.
    publisher_->onStep([this](const PublishStep& step) {
        QMetaObject::invokeMethod(
            this, [this, step] { ShowStep(step); }, Qt::BlockingQueuedConnection);
    });
    publisher_->onBytes([this](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { ShowBytes(done, total); }, Qt::QueuedConnection);
    });
    auto outcome = std::make_shared<PublishOutcome>();
    Publisher* publisher = publisher_.get();
    thread_ = QThread::create([publisher, outcome, work, files] {
        *outcome = work == Work::Publish ? publisher->Publish() : publisher->Remove(files);
    });
    connect(thread_, &QThread::finished, this, [this, outcome, work] {
        thread_->deleteLater();
        thread_ = nullptr;
        ShowOutcome(work, *outcome);
    });
    Refresh();
    thread_->start();
}

void PubblicaDialog::ShowStep(const PublishStep& step) {
    step_ = step;
    const QString text = step.kind == PublishStep::Sending    ? tr("Invio di %1 (%2 di %3)...")
                         : step.kind == PublishStep::Checking ? tr("Verifica di %1 (%2 di %3)...")
                                                              : tr("Rimozione di %1 (%2 di %3)...");
    if (!cancelling_)
        lblStato_->setText(text.arg(step.file).arg(step.index + 1).arg(step.count));
    ShowBytes(0, 0);
    emit stepShown(step);
}

void PubblicaDialog::ShowBytes(qint64 done, qint64 total) {
    if (step_.count <= 0)
        return;
    const double part = total > 0 ? double(done) / double(total) : 0.0;
    const int permille = int((step_.index + part) * 1000.0 / step_.count);
    if (permille != shownPermille_) {
        shownPermille_ = permille;
        barAvanzamento_->setValue(permille);
    }
}

void PubblicaDialog::ShowOutcome(Work work, const PublishOutcome& outcome) {
    passwordTaken_ = passwordTaken_ || outcome.passwordTaken;
    passwordRefused_ = passwordRefused_ || outcome.passwordRefused;
    QStringList lines;
    if (work == Work::Publish) {
        lines << (outcome.sent.isEmpty()
                      ? tr("Nessun file inviato; già nel sito come qui: %1.").arg(outcome.unchanged)
                      : tr("File inviati: %1 (%2); già nel sito come qui: %3.")
                            .arg(outcome.sent.size())
                            .arg(FileList(outcome.sent))
                            .arg(outcome.unchanged));
    } else if (!outcome.removed.isEmpty()) {
        lines << tr("Pagine tolte dal sito e dalla cartella E-label: %1.")
                     .arg(FileList(outcome.removed));
    }
    if (outcome.failure)
        lines << tr("Errore: %1 → %2: %3")
                     .arg(outcome.failure->file, outcome.failure->address, outcome.failure->reason);
    for (const PageFetched& page : outcome.checked) {
        lines << (page.online ? tr("Nel sito come generata: %1").arg(page.file)
                              : tr("NON nel sito come generata: %1 (%2): %3")
                                    .arg(page.file, page.address, page.reason));
    }
    lstRisultati_->addItems(lines);
    lstRisultati_->scrollToBottom();

    int notOnline = 0;
    for (const PageFetched& page : outcome.checked)
        notOnline += page.online ? 0 : 1;
    if (outcome.cancelled)
        lblStato_->setText(
            work == Work::Publish
                ? tr("Pubblicazione annullata: il sito ha solo una parte delle pagine nuove "
                     "(file inviati: %1), e l'indice non è stato aggiornato se non è tra questi.")
                      .arg(outcome.sent.size())
                : tr("Rimozione annullata: pagine tolte %1.").arg(outcome.removed.size()));
    else if (outcome.failure)
        lblStato_->setText(work == Work::Publish
                               ? tr("La pubblicazione non è riuscita: %1 non è stato inviato.")
                                     .arg(outcome.failure->file)
                               : tr("La rimozione non è riuscita: %1 non è stata tolta.")
                                     .arg(outcome.failure->file));
    else if (work == Work::Remove)
        lblStato_->setText(tr("Pagine tolte dal sito: %1.").arg(outcome.removed.size()));
    else if (notOnline > 0)
        lblStato_->setText(tr("Le pagine sono state inviate, ma %1 di %2 non si leggono nel sito "
                              "come generate: vedi l'elenco.")
                               .arg(notOnline)
                               .arg(outcome.checked.size()));
    else
        lblStato_->setText(tr("Pubblicazione riuscita: ogni pagina è nel sito come generata."));
    if (!outcome.cancelled && !outcome.failure)
        barAvanzamento_->setValue(barAvanzamento_->maximum());
    cancelling_ = false;
    ShowUnlisted();
    Refresh();
    emit runEnded();
}

void PubblicaDialog::ShowUnlisted() {
    lstNonElencate_->clear();
    lstNonElencate_->addItems(Publisher::UnlistedPages(settings_.programFolder));
}

void PubblicaDialog::Refresh() {
    const bool running = thread_ != nullptr;
    btnAnnulla_->setVisible(running);
    btnAnnulla_->setEnabled(!cancelling_);
    btnChiudi_->setVisible(!running);
    btnTogli_->setEnabled(!running && !lstNonElencate_->selectedItems().isEmpty());
}

void PubblicaDialog::btnTogliClick() {
    QStringList files;
    for (const QListWidgetItem* item : lstNonElencate_->selectedItems())
        files << item->text();
    files.sort();
    if (files.isEmpty())
        return;
    const QString question =
        files.size() == 1
            ? tr("Togliere dal sito la pagina %1?\n\r\n\rLe bottiglie stampate con il suo QR code "
                 "non mostreranno più nulla a chi lo legge: toglila solo se nessuna di quelle "
                 "bottiglie è più in circolazione.")
                  .arg(files.front())
            : tr("Togliere dal sito le %1 pagine %2?\n\r\n\rLe bottiglie stampate con i loro QR "
                 "code non mostreranno più nulla a chi li legge: toglile solo se nessuna di "
                 "quelle bottiglie è più in circolazione.")
                  .arg(files.size())
                  .arg(FileList(files));
    if (!AskConfirmation(this, question, Preselect::No))
        return;
    Run(Work::Remove, files);
}

void PublishFromScreen(QWidget* parent, const QDir& programFolder, const QStringList& notes) {
    QString why;
    std::optional<PublishSettings> settings = SettingsToPublish(programFolder, &why);
    if (!settings) {
        ShowMessage(parent, MessageKind::Warning, why);
        return;
    }
    const ELabelPagesMade made = GenerateELabelPages(programFolder);
    if (!made.written.ok()) {
        ShowMessage(parent, MessageKind::Warning,
                    QCoreApplication::translate(
                        "Pubblica", "Attenzione: non è stato possibile scrivere %1 (%2), e non "
                                    "è stato pubblicato nulla.\n\r\n\rAccertarsi di possedere i "
                                    "privilegi di scrittura nella cartella di installazione del "
                                    "programma.")
                        .arg(QDir::toNativeSeparators(made.written.failed), made.written.reason));
        return;
    }
    QStringList lines = notes;
    if (!made.leftOut.isEmpty())
        lines << QCoreApplication::translate("Pubblica", "Senza pagina: %1.")
                     .arg(made.leftOut.join(QStringLiteral("; ")));
    if (!made.cleaned.isEmpty())
        lines << QCoreApplication::translate(
                     "Pubblica", "Tolti dalle pagine i caratteri di controllo, che non si vedono "
                                 "e possono stravolgere il testo: %1. Correggi i testi di queste "
                                 "schede.")
                     .arg(made.cleaned.join(QStringLiteral("; ")));

    bool fromKeyring = false;
    bool remember = false;
    if (settings->target.protocol == PublishProtocol::WebDav &&
        !settings->target.url.userName().isEmpty()) {
        const KeyringAnswer kept = KeyringPassword(settings->target.address);
        if (kept.password) {
            settings->password = *kept.password;
            fromKeyring = true;
        } else {
            PasswordPubblicazione asked(settings->target, kept.reached, parent);
            if (asked.exec() != QDialog::Accepted)
                return;
            settings->password = asked.password();
            remember = asked.remember();
        }
    }
    const QString password = settings->password;
    const QString target = settings->target.address;
    PubblicaDialog frmPubblica(std::move(*settings), lines, parent);
    frmPubblica.exec();
    if (frmPubblica.passwordRefused() && fromKeyring)
        ForgetFromKeyring(target);
    else if (remember && frmPubblica.passwordTaken() && !frmPubblica.passwordRefused())
        KeepInKeyring(target, password);
}
