#include "Editor.h"

#include "EditorControls.h"
#include "LabelMockup.h"
#include "designer/DesignScreen.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

// The card's design: the box that chooses it, and the mock-up and print that follow it.

void Editor::CreateDesignBox(QWidget* panel, const QRect& place) {
    ui_->cboModello = new QComboBox(panel);
    ui_->cboModello->setObjectName(QStringLiteral("cboModello"));
    ui_->cboModello->setGeometry(place);
    ui_->cboModello->setAccessibleName(tr("Modello"));
    // The list may be wider than the box: a long name shows whole there.
    ui_->cboModello->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui_->cboModello->setFixedSize(place.size());
    ui_->cboModello->view()->setMinimumWidth(place.width() * 3 / 2);
    // Outside the ring of the card's boxes, which Tab and Enter go round as the screen has
    // always done.
    ui_->cboModello->setFocusPolicy(Qt::ClickFocus);
    ui_->cboModello->setMouseTracking(true);
    ui_->cboModello->installEventFilter(this);
    ui_->hints[ui_->cboModello] =
        tr("Il modello con cui si stampa l'etichetta di questa scheda: lo Standard, lo Standard "
           "con i testi adattati o un modello della cantina.");
    connect(ui_->cboModello, &QComboBox::activated, this, &Editor::cboModelloChange);
}

void Editor::FillDesignBox() {
    const QSignalBlocker quiet(ui_->cboModello);
    ui_->cboModello->clear();
    QStringList names = DesignNames(programFolder_, orientation_);
    const QString chosen =
        ui_->backLabel.design.isEmpty() ? StandardDesignName() : ui_->backLabel.design;
    // A design gone from the folder stays the card's own until another is chosen.
    if (!names.contains(chosen))
        names.append(chosen);
    ui_->cboModello->addItems(names);
    ui_->cboModello->setCurrentIndex(int(names.indexOf(chosen)));
}

void Editor::cboModelloChange(int index) {
    const QString name = ui_->cboModello->itemText(index);
    ui_->backLabel.design = name == StandardDesignName() ? QString() : name;
    // The next new card takes it; a setting that cannot be written leaves it as it was.
    KeepLastDesign(programFolder_, orientation_, ui_->backLabel.design);
    // Chosen anew, anything wrong with it is said again.
    ui_->toldDesigns.erase(name);
    ShowDesign();
}

void Editor::cmdModelloClick() {
    DesignScreen frmModello({programFolder_, orientation_, ui_->backLabel.design,
                             [this](const QString& preview) { return PreviewText(preview); },
                             ui_->imgFoto->picture(), Card()},
                            this);
    frmModello.exec();
    // A design renamed or deleted there has moved its cards' files already: the card on the
    // screen, as stored and as shown, moves with them.
    for (const auto& [from, to] : frmModello.movedDesigns()) {
        if (ui_->unchangedBackLabel.design == from)
            ui_->unchangedBackLabel.design = to;
        if (ui_->backLabel.design == from)
            ui_->backLabel.design = to;
    }
    const QString chosen = frmModello.chosenDesign();
    if (chosen != ui_->backLabel.design) {
        ui_->backLabel.design = chosen;
        // The next new card takes it, as when chosen in the box.
        KeepLastDesign(programFolder_, orientation_, chosen);
        ui_->toldDesigns.erase(chosen);
    }
    // Saved there, the design's file is new: read again.
    ui_->designStamp.clear();
    ShowDesign();
}

void Editor::UseAdaptedDesign() {
    const int index = ui_->cboModello->findText(AdaptedStandardDesignName());
    ui_->cboModello->setCurrentIndex(index);
    cboModelloChange(index);
}

void Editor::ShowDesign() {
    const QString name = ui_->backLabel.design;
    // Going from card to card of one design reads it once, unless its file changed since.
    const QFileInfo file(
        DesignFolder(programFolder_, orientation_).filePath(name + QStringLiteral(".ini")));
    const QString stamp = name + u'\n' +
                          (file.exists() ? file.lastModified().toString(Qt::ISODateWithMs) + u'\n' +
                                               QString::number(file.size())
                                         : QString());
    FillDesignBox();
    if (ui_->design && stamp == ui_->designStamp)
        return;
    ui_->designStamp = stamp;
    DesignRead read = LoadDesign(programFolder_, orientation_, name);
    ui_->design = std::make_shared<const Design>(std::move(read.design));
    ui_->mockup->SetDesign(*ui_->design);
    RefreshMockup();
    if (name.isEmpty() || ui_->toldDesigns.count(name))
        return;
    const QString folder = QDir::toNativeSeparators(DesignFolderName(orientation_));
    QString told;
    if (read.file == DesignFile::Missing)
        told = tr("Attenzione: il modello \"%1\" di questa scheda non è nella cartella %2: "
                  "l'etichetta si stampa con il modello Standard.\n\r\n\rLa scheda conserva "
                  "il nome del suo modello: rimesso il file %1.ini nella cartella, l'etichetta "
                  "torna a stamparsi con esso.")
                   .arg(name, folder);
    else if (read.file == DesignFile::Damaged)
        told = tr("Attenzione: il file %1.ini del modello \"%1\", nella cartella %2, è "
                  "danneggiato (%3): l'etichetta si stampa con il modello Standard.\n\r\n\r"
                  "Il file non è stato modificato.")
                   .arg(name, folder, read.error);
    else if (!read.lacking.isEmpty())
        told = tr("Attenzione: nel modello \"%1\" %2.")
                   .arg(name, read.lacking.join(QStringLiteral("; ")));
    if (told.isEmpty())
        return;
    ui_->toldDesigns.insert(name);
    ShowMessage(this, MessageKind::Warning, told);
}
