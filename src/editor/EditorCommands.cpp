#include "Editor.h"

#include "EditorControls.h"
#include "attachments/AllegaCartella.h"
#include "export/ExpEtichette.h"
#include "help/Guida.h"
#include "labelcheck/CheckPanel.h"
#include "labelcheck/ELabelSite.h"
#include "labelcheck/LabelCheck.h"
#include "printing/StampaEtichetta.h"
#include "search/TrovaEtichette.h"
#include "widgets/Picture.h"

// The commands that open another screen on the card: print, preview, search, attachments,
// help and export.

LabelToPrint Editor::Label() const {
    LabelToPrint label;
    label.orientation = orientation_;
    label.programFolder = programFolder_;
    label.text = [this](const QString& view) {
        return PreviewText(view);
    };
    label.logo = Logo();
    label.design = ui_->design;
    const CardPlace place = Place();
    label.backLabel = [this, place](const Report& filled) {
        return FilledBack(filled, place);
    };
    // The card as the print register keeps it: numbers go on by card and lot.
    label.card = [this, card = Card(), back = ui_->backLabel, place](const Report& filled,
                                                                     const Report* filledBack) {
        PrintedCard printed;
        printed.archive = Info(orientation_).ArchiveFile;
        printed.position = place.position;
        printed.product = LoadText(card.Prodotto);
        printed.lot = LoadText(card.Lotto);
        printed.vintage = CardVintage(card);
        printed.bottles = back.bottles;
        printed.findings =
            !CheckLabel(filled, card, filledBack, filledBack ? &back : nullptr, &place).empty();
        return printed;
    };
    // The preview checks the card as a save would store it, beside the labels it shows.
    label.previewPanel = [card = Card(), back = ui_->backLabel, place](const Report& filled,
                                                                       const Report* filledBack) {
        return std::make_unique<CheckPanel>(
            CheckLabel(filled, card, filledBack, filledBack ? &back : nullptr, &place));
    };
    return label;
}

void Editor::cmdStampaClick() {
    StampaEtichetta frmStampa(StampaEtichetta::Mode::Print, Label(), this);
    frmStampa.exec();
}

void Editor::cmdAnteprimaClick() {
    StampaEtichetta frmAnteprima(StampaEtichetta::Mode::Preview, Label(), this);
    frmAnteprima.exec();
}

void Editor::cmdTrovaClick() {
    TrovaEtichette frmTrova(orientation_, programFolder_, this);
    if (frmTrova.exec() == QDialog::Accepted) {
        if (const std::optional<ChosenCard> chosen = frmTrova.Chosen(); chosen && MayLeaveCard()) {
            LoadCard(chosen->card, chosen->position, chosen->withdrawn);
            return;
        }
    }
    // The list may have put the card on the screen back in use.
    RefreshWithdrawn();
}

void Editor::cmdAllegaClick() {
    AllegaCartella frmAllegaCartella(ui_->hidden, Info(orientation_).AttachmentsMarker,
                                     programFolder_, this);
    frmAllegaCartella.exec();
}

void Editor::cmdGuidaClick() {
    ShowHelp(HelpTopic::Editor, programFolder_, this);
}

void Editor::cmdEsportaClick() {
    ExpEtichette frmEsporta(orientation_, programFolder_, this);
    frmEsporta.exec();
}
