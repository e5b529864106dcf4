#include "Editor.h"

#include "EditorControls.h"
#include "EditorLayout.h"
#include "Price.h"
#include "archive/AnsiText.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Logo.h"
#include "archive/Withdrawn.h"
#include "backlabel/CardSave.h"
#include "search/Withdrawal.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

// The card on the screen and the archive: clearing, loading, paging through, saving, and the
// question before a changed card is left.

QString Editor::Position() const {
    return TrimText(ui_->lblPosizione->text());
}

void Editor::SetPosition(const QString& position) {
    // Another place is another card: a withdrawn one is marked once it is shown.
    if (TrimText(position) != Position())
        ShowWithdrawn(false);
    ui_->lblPosizione->setText(position);
}

void Editor::ClearScreen() {
    for (std::size_t field = 0; field < FieldCount; ++field)
        SetFieldText(field, field == PriceField ? QStringLiteral("0,00") : QString());
    for (QLabel* preview : ui_->previewOf) {
        if (preview)
            preview->clear();
    }
    ui_->imgFoto->setPicture(imgBianco_);
    ui_->logoAsRead.clear();
    ui_->backLabel = {};
    // A new card takes the design last chosen for the archive.
    ui_->backLabel.design = LastDesign(programFolder_, orientation_);
    ShowDesign();
    SetPosition(QString());
    ui_->boxes[0]->setFocus(Qt::OtherFocusReason);
    MarkUnchanged();
}

void Editor::ShowCard(const TScheda& card, int position) {
    for (std::size_t field = 0; field < FieldCount; ++field)
        SetFieldText(field, LoadText(card, field));
    SetPosition(QString::number(position));
}

void Editor::LoadCard(const TScheda& card, int position, bool withdrawn) {
    ShowCard(card, position);
    ShowWithdrawn(withdrawn);
    LoadLogoFor(position);
    LoadBackLabelFor(position);
    ShowDesign();
    MarkUnchanged();
    RefreshMockup();
}

void Editor::MarkUnchanged() {
    for (std::size_t field = 0; field < FieldCount; ++field)
        ui_->unchangedTexts[field] = TrimText(FieldText(field));
    ui_->unchangedTexts[PriceField] = NormalisePrice(FieldText(PriceField));
    ui_->unchangedLogo = ui_->imgFoto->picture();
    ui_->unchangedBackLabel = ui_->backLabel;
}

bool Editor::Modified() const {
    for (std::size_t field = 0; field < FieldCount; ++field) {
        const QString shown =
            field == PriceField ? NormalisePrice(FieldText(field)) : TrimText(FieldText(field));
        if (shown != ui_->unchangedTexts[field])
            return true;
    }
    return ui_->imgFoto->picture() != ui_->unchangedLogo ||
           ui_->backLabel != ui_->unchangedBackLabel;
}

bool Editor::MayLeaveCard() {
    if (!Modified())
        return true;
    switch (AskYesNoCancel(this, tr("La scheda è stata modificata. Salvare le modifiche?"))) {
    case Answer::Yes:
        return SaveCard();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool Editor::AcceptUnstorable() {
    QStringList listed;
    std::size_t first = FieldCount;
    for (std::size_t field = 0; field < FieldCount; ++field) {
        const QStringList missing = Unstorable(TrimText(FieldText(field)));
        if (missing.isEmpty())
            continue;
        first = std::min(first, field);
        listed.append(QStringLiteral("%1: %2").arg(FieldCaption(field), missing.join(u' ')));
    }
    if (listed.isEmpty())
        return true;
    if (AskConfirmation(this, tr("Alcuni caratteri non possono essere archiviati e diventeranno "
                                 "\"?\":\n\n%1\n\nSalvare comunque?")
                                  .arg(listed.join(u'\n'))))
        return true;
    if (first < BoxCount)
        ui_->boxes[first]->setFocus(Qt::OtherFocusReason);
    return false;
}

void Editor::ShowAccessError() {
    ShowMessage(
        this, MessageKind::Error,
        tr("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
           "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione "
           "del programma."));
}

void Editor::cmdNuovoClick() {
    if (MayLeaveCard())
        ClearScreen();
}

void Editor::cmdDuplicaClick() {
    if (Position().isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                       "questa è stata inserita in archivio."));
        return;
    }
    // The stored card keeps its changes only if the user saves them; the copy takes the
    // screen as it is.
    if (!MayLeaveCard())
        return;
    for (QLabel* hidden : ui_->hidden)
        hidden->clear();
    SetPosition(QString());
    // Nothing typed into the copy yet: leaving it at once loses nothing.
    MarkUnchanged();
    ui_->boxes[0]->setFocus(Qt::OtherFocusReason);
    ShowMessage(this, MessageKind::Information,
                tr("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                   "Al termine premere Salva per inserire la scheda in archivio."));
}

void Editor::cmdSalvaClick() {
    SaveCard();
}

bool Editor::SaveCard() {
    // The box being edited finishes its editing (and the price its normalisation) first.
    ui_->btnFocus->setFocus(Qt::OtherFocusReason);
    if (TrimText(ui_->boxes[0]->text()).isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: per salvare la scheda è necessario indicare il nome del "
                       "prodotto."));
        ui_->boxes[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A price that is no amount stays on the screen as typed, for the user to mend.
    if (!IsAmount(FieldText(PriceField))) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il prezzo indicato (\"%1\") non è un importo.\n\r\n\r"
                       "Scrivere il prezzo in cifre, con la virgola per i decimali (ad esempio "
                       "12,50).")
                        .arg(FieldText(PriceField)));
        ui_->boxes[PriceField]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A long amount normalises to more than the card holds; cut, it would come back as
    // another amount.
    if (!FitsField(PriceField, FieldText(PriceField))) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il prezzo indicato è troppo lungo per essere archiviato.\n\r"
                       "\n\rIl prezzo, virgola e decimali compresi, non può superare i %1 "
                       "caratteri.")
                        .arg(SchedaFields[PriceField].Capacity));
        ui_->boxes[PriceField]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!AcceptUnstorable())
        return false;

    // The card, its logo and its back label are stored as one: all of them, or nothing.
    const bool stored = !Position().isEmpty();
    CardToSave save;
    save.position = stored ? Position().toInt() : 0;
    save.card = Card();
    save.logo = ui_->imgFoto->picture();
    // A logo not changed keeps its file, unless another copy of the program changed it since.
    if (save.logo == ui_->unchangedLogo)
        save.logoAsRead = ui_->logoAsRead;
    save.backLabel = ui_->backLabel;
    CardSaved saved;
    try {
        saved = StoreCard(programFolder_, orientation_, save);
    } catch (const CardSaveError& error) {
        if (error.Part() == CardPart::Record) {
            ShowAccessError();
            return false;
        }
        // The screen keeps everything, so a later Save can still store it.
        const QString part =
            error.Part() == CardPart::Logo ? tr("il logo") : tr("la retro-etichetta");
        ShowMessage(this, MessageKind::Warning,
                    (stored ? tr("Attenzione: non è stato possibile salvare %1 della scheda, "
                                 "perciò la scheda non è stata salvata: in archivio è rimasta "
                                 "com'era.")
                            : tr("Attenzione: non è stato possibile salvare %1 della scheda, "
                                 "perciò la scheda non è stata inserita in archivio."))
                            .arg(part) +
                        tr("\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella "
                           "cartella di installazione del programma."));
        return false;
    }
    SetPosition(QString::number(saved.position));
    ui_->logoAsRead = saved.logoDigest;
    MarkUnchanged();
    // The check looks anew: the card has a position now, which names its e-label page.
    ui_->checkPause->start();
    if (stored)
        ShowMessage(
            this, MessageKind::Information,
            tr("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    else
        ShowMessage(this, MessageKind::Information,
                    tr("La scheda corrente è stata inserita in archivio."));
    return true;
}

namespace {

// The first card in use from `from` on, the last one up to `upTo`; 0 when there is none.
int FirstInUse(int from, int count, const WithdrawnCards& withdrawn) {
    for (int position = std::max(from, 1); position <= count; ++position) {
        if (!withdrawn.count(position))
            return position;
    }
    return 0;
}

int LastInUse(int upTo, int count, const WithdrawnCards& withdrawn) {
    for (int position = std::min(upTo, count); position >= 1; --position) {
        if (!withdrawn.count(position))
            return position;
    }
    return 0;
}

} // namespace

void Editor::Navigate(const std::function<int(int, const WithdrawnCards&)>& choose) {
    int target = Stay;
    try {
        const int count = OpenArchive(programFolder_, orientation_).CardCount();
        // The arrows pass over withdrawn cards: without their list they cannot tell them.
        WithdrawnCards withdrawn;
        try {
            withdrawn = ReadWithdrawn(programFolder_, orientation_);
        } catch (const FileError& error) {
            ShowWithdrawnUnreadable(this, error);
            return;
        }
        target = choose(count, withdrawn);
        // Asked only when another card is to be shown, with the archive closed again.
        if (target > 0 && MayLeaveCard())
            LoadCard(OpenArchive(programFolder_, orientation_).ReadCard(target), target);
    } catch (const FileError&) {
        ShowAccessError();
        return;
    }
    if (target == ArchiveEmpty)
        ShowMessage(this, MessageKind::Information, tr("L'archivio non contiene nessuna scheda."));
    else if (target == AllWithdrawn)
        ShowMessage(this, MessageKind::Information,
                    tr("L'archivio contiene soltanto schede ritirate.\n\r\n\rPer vederle o "
                       "ripristinarle: Trova, \"Mostra schede ritirate\"."));
}

void Editor::cmdPrimoClick() {
    Navigate([](int count, const WithdrawnCards& withdrawn) {
        if (count == 0)
            return ArchiveEmpty;
        const int first = FirstInUse(1, count, withdrawn);
        return first > 0 ? first : AllWithdrawn;
    });
}

void Editor::cmdUltimoClick() {
    Navigate([](int count, const WithdrawnCards& withdrawn) {
        if (count == 0)
            return ArchiveEmpty;
        const int last = LastInUse(count, count, withdrawn);
        return last > 0 ? last : AllWithdrawn;
    });
}

void Editor::cmdAvantiClick() {
    Navigate([this](int count, const WithdrawnCards& withdrawn) {
        // A new card counts as standing before card 1.
        const int position = Position().isEmpty() ? 0 : Position().toInt();
        if (count == 0) {
            SetPosition(QString());
            return ArchiveEmpty;
        }
        if (const int next = FirstInUse(position + 1, count, withdrawn))
            return next;
        // On the last card in use nothing happens, as on the last card.
        return FirstInUse(1, count, withdrawn) > 0 ? Stay : AllWithdrawn;
    });
}

void Editor::cmdIndietroClick() {
    Navigate([this](int count, const WithdrawnCards& withdrawn) {
        if (Position() == QStringLiteral("1"))
            return Stay;
        if (count == 0)
            return ArchiveEmpty;
        const int first = FirstInUse(1, count, withdrawn);
        if (first == 0)
            return AllWithdrawn;
        // A new card leads to the first card, not the last; on the first card in use nothing
        // happens, as on card 1.
        if (Position().isEmpty())
            return first;
        const int previous = LastInUse(Position().toInt() - 1, count, withdrawn);
        return previous > 0 ? previous : Stay;
    });
}

void Editor::cmdEsciClick() {
    close();
}
