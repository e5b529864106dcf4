#include "Editor.h"
#include "EditorControls.h"
#include "LabelMockup.h"
#include "backlabel/ELabel.h"
#include "backlabel/RetroEtichetta.h"
#include "labelcheck/ELabelSite.h"
#include "labelcheck/LabelCheck.h"
#include "publish/Pubblica.h"
#include "widgets/MessageBox.h"

// The card's back label: its file, its screen and the pages of its electronic label.

CardPlace Editor::Place() const {
    // Brindora.ini is read each time: its address may have changed since, in the back label's
    // screen or on another workstation.
    return {programFolder_, orientation_, Position().toInt(), ReadELabelBase(programFolder_),
            ReadELabelLanguages(programFolder_)};
}

std::unique_ptr<Report> Editor::FilledBack(const Report& label, const CardPlace& place) const {
    if (ui_->backLabel.isEmpty())
        return nullptr;
    return FilledBackLabel(
        orientation_, ui_->backLabel, label, Card(),
        ELabelAddress(place.eLabelBase, orientation_, place.position, LoadText(Card().Lotto)));
}

const BackLabel& Editor::CardBackLabel() const {
    return ui_->backLabel;
}

void Editor::cmdRetroClick() {
    RetroContext context{
        programFolder_,
        orientation_,
        Position().toInt(),
        [this](QWidget* screen, const BackLabel& shown) { GeneratePages(screen, shown); },
        TakeFromFront(ui_->mockup->label(), Card()).allergens,
        LoadText(Card().Lotto),
        [this](QWidget* screen, const BackLabel& shown) {
            PublishPages(screen, shown);
        }};
    RetroEtichetta frmRetro(ui_->backLabel, context, this);
    const bool applied = frmRetro.exec() == QDialog::Accepted;
    if (applied)
        ui_->backLabel = frmRetro.backLabel();
    // The check follows, with the base address as it may have been changed there, whether
    // applied or not.
    RefreshMockup();
}

void Editor::GeneratePages(QWidget* screen, const BackLabel& shown) {
    const ELabelPagesMade made = GenerateELabelPages(programFolder_);
    const ELabelPagesWritten& written = made.written;
    const QString folder = QLatin1String(ELabelFolderName);
    QStringList paragraphs;
    if (!written.ok()) {
        paragraphs << tr("Attenzione: non è stato possibile scrivere %1 (%2). Pagine scritte "
                         "prima dell'errore: %3.")
                          .arg(QDir::toNativeSeparators(written.failed), written.reason)
                          .arg(written.written)
                   << tr("Accertarsi di possedere i privilegi di scrittura nella cartella di "
                         "installazione del programma.");
    } else {
        paragraphs << (written.written == 0
                           ? tr("Nessuna scheda in archivio ha l'etichetta elettronica: nella "
                                "cartella %1 è stato scritto solo l'indice index.html.")
                                 .arg(folder)
                       : written.written == 1
                           ? tr("È stata scritta 1 pagina dell'etichetta elettronica nella "
                                "cartella %1 del programma, con l'indice index.html.")
                                 .arg(folder)
                           : tr("Sono state scritte %1 pagine dell'etichetta elettronica nella "
                                "cartella %2 del programma, con l'indice index.html.")
                                 .arg(written.written)
                                 .arg(folder));
        // As Brindora.ini has it now: the address may have been set a moment ago.
        const BaseAddress base = CheckBaseAddress(ReadELabelBase(programFolder_));
        paragraphs << (base.address.isEmpty()
                           ? tr("Manca ancora l'indirizzo delle pagine (Indirizzo delle "
                                "pagine...): senza, il QR code non si stampa.")
                           : tr("Copia la cartella %1 così com'è nel sito, all'indirizzo %2.")
                                 .arg(folder, base.address));
    }
    if (!made.leftOut.isEmpty())
        paragraphs << tr("Senza pagina: %1.").arg(made.leftOut.join(QStringLiteral("; ")));
    if (!made.cleaned.isEmpty())
        paragraphs << tr("Tolti dalle pagine i caratteri di controllo, che non si vedono e "
                         "possono stravolgere il testo: %1. Correggi i testi di queste schede.")
                          .arg(made.cleaned.join(QStringLiteral("; ")));
    paragraphs << UnsavedCardNotes(shown, tr("Genera pagine"));
    ShowMessage(screen,
                written.ok() && made.leftOut.isEmpty() ? MessageKind::Information
                                                       : MessageKind::Warning,
                paragraphs.join(QStringLiteral("\n\r\n\r")));
}

void Editor::LoadBackLabelFor(int position) {
    const BackLabelRead read = ReadBackLabel(BackLabelPath(programFolder_, orientation_, position));
    ui_->backLabel = read.backLabel;
    if (read.file == BackLabelFile::Damaged)
        ShowMessage(
            this, MessageKind::Warning,
            tr("Attenzione: il file %1 della retro-etichetta di questa scheda è "
               "danneggiato e non è stato letto: la retro-etichetta risulta vuota.\n\r\n\r"
               "Salvando la scheda il file verrà sostituito.")
                .arg(QDir::toNativeSeparators(BackLabelFolder(orientation_) +
                                              QStringLiteral("/Retro_%1.ini").arg(position))));
}

QStringList Editor::UnsavedCardNotes(const BackLabel& shown, const QString& button) const {
    // The pages are made from the archives: the card on the screen counts as it was saved.
    if (!shown.eLabel && !ui_->unchangedBackLabel.eLabel)
        return {};
    if (Position().isEmpty())
        return {tr("La scheda sullo schermo non è ancora in archivio: avrà la sua pagina quando "
                   "la salvi e premi di nuovo %1.")
                    .arg(button)};
    if (Modified() || shown != ui_->backLabel)
        return {tr("La scheda sullo schermo ha modifiche non salvate: la sua pagina è fatta "
                   "dalla scheda in archivio. Salvala e premi di nuovo %1.")
                    .arg(button)};
    return {};
}

void Editor::PublishPages(QWidget* screen, const BackLabel& shown) {
    PublishFromScreen(screen, programFolder_, UnsavedCardNotes(shown, tr("Pubblica")));
}
