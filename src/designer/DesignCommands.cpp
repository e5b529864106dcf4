/*
 * Builds the design screen's two toolbars and carries out their commands: the design files, undo
 * and redo, zoom, grid, lining up and drawing order, and adding, removing and restoring boxes.
 * Each command that edits the design builds a whole new Design from design_ and the canvas
 * selection, then hands it to Change with a step name, so each edit is one undo step. The file
 * commands keep builtIn_, savedName_, chosen_ and moved_ in step with what is on disk. Save and
 * SaveAs call each other: Save on a built-in design goes through SaveAs, which clears builtIn_
 * before calling Save back. CreateCommands needs ui_->canvas to exist and the screen's layout to
 * be a box layout, because it sets the canvas grid at once and appends the toolbars to that
 * layout.
 */
#include "DesignScreen.h"

#include "DesignCanvas.h"
#include "DesignScreenControls.h"
#include "design/DesignCards.h"
#include "design/DesignEdits.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

// The design screen's commands: its files, the boxes added, removed, lined up and restored,
// undo and redo, the zoom and the grid.

namespace {

// Makes an action that belongs to `owner` and is added to it, so its shortcut works even where no
// toolbar shows it. An empty key sequence leaves the action without a shortcut. Callers reach the
// new action through actions().back(), which relies on this append being the last one.
QAction* Command(QWidget* owner, const char* name, const QString& text,
                 const QKeySequence& keys = {}) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    if (!keys.isEmpty())
        action->setShortcut(keys);
    // The screen's keys work wherever the focus is on it.
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

} // namespace

// The files bar holds the design combo, the file actions, undo and redo, zoom and grid. The
// arrange bar holds lining up, order, add, remove and restore. The actions listed in
// ui_->chosenActions are enabled by ShowProperties only while some box is chosen.
void DesignScreen::CreateCommands() {
    auto* files = new QToolBar(this);
    files->setObjectName(QStringLiteral("tlbModello"));
    files->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* arrange = new QToolBar(this);
    arrange->setObjectName(QStringLiteral("tlbDisponi"));
    arrange->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* lblModelli = new QLabel(tr("Modello:"), files);
    files->addWidget(lblModelli);
    ui_->cboModelli = new QComboBox(files);
    ui_->cboModelli->setObjectName(QStringLiteral("cboModelli"));
    ui_->cboModelli->setMinimumWidth(180);
    ui_->cboModelli->setToolTip(tr("Il modello che si disegna: un altro si apre scegliendolo"));
    files->addWidget(ui_->cboModelli);
    // activated fires only on the user's pick. If the open design is picked again, or the user
    // won't leave unsaved changes, the designs are listed again and nothing is opened.
    connect(ui_->cboModelli, &QComboBox::activated, this, [this](int index) {
        const QString name = ui_->cboModelli->itemText(index);
        if (name == design_.name || !MayLeaveDesign()) {
            ListDesigns();
            return;
        }
        Open(name);
    });

    files->addAction(Command(this, "actNuovo", tr("Nuovo"), QKeySequence::New));
    // actions().back() is the action Command has just added to the screen, since Command appends
    // it last.
    connect(actions().back(), &QAction::triggered, this, &DesignScreen::cmdNuovoClick);
    ui_->actSalva = Command(this, "actSalva", tr("Salva"), QKeySequence::Save);
    files->addAction(ui_->actSalva);
    connect(ui_->actSalva, &QAction::triggered, this, &DesignScreen::cmdSalvaClick);
    files->addAction(Command(this, "actSalvaCome", tr("Salva come…"), QKeySequence::SaveAs));
    connect(actions().back(), &QAction::triggered, this, &DesignScreen::SaveAs);
    ui_->actRinomina = Command(this, "actRinomina", tr("Rinomina…"));
    files->addAction(ui_->actRinomina);
    connect(ui_->actRinomina, &QAction::triggered, this, &DesignScreen::cmdRinominaClick);
    ui_->actElimina = Command(this, "actElimina", tr("Elimina…"));
    files->addAction(ui_->actElimina);
    connect(ui_->actElimina, &QAction::triggered, this, &DesignScreen::cmdEliminaClick);
    files->addSeparator();

    // The undo stack makes these actions and keeps their text and enabled state up to date. They
    // are also added to the screen, so the keys work wherever the focus is on it.
    QAction* undo = ui_->undo.createUndoAction(this, tr("Annulla"));
    undo->setObjectName(QStringLiteral("actAnnulla"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    files->addAction(undo);
    QAction* redo = ui_->undo.createRedoAction(this, tr("Ripeti"));
    redo->setObjectName(QStringLiteral("actRipeti"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redo->setShortcutContext(Qt::WindowShortcut);
    addAction(redo);
    files->addAction(redo);
    files->addSeparator();

    files->addWidget(new QLabel(tr("Zoom:"), files));
    ui_->cboZoom = new QComboBox(files);
    ui_->cboZoom->setObjectName(QStringLiteral("cboZoom"));
    ui_->cboZoom->addItems({tr("Adatta"), tr("100 %"), tr("200 %"), tr("400 %")});
    ui_->cboZoom->setToolTip(tr("Anche Ctrl e la rotella del mouse"));
    files->addWidget(ui_->cboZoom);
    // currentIndexChanged also fires when code sets the index, so ApplyZoom runs then as well.
    connect(ui_->cboZoom, &QComboBox::currentIndexChanged, this, &DesignScreen::ApplyZoom);
    ui_->chkGriglia = new QCheckBox(tr("Griglia"), files);
    ui_->chkGriglia->setObjectName(QStringLiteral("chkGriglia"));
    ui_->chkGriglia->setChecked(true);
    files->addWidget(ui_->chkGriglia);
    ui_->cboPasso = new QComboBox(files);
    ui_->cboPasso->setObjectName(QStringLiteral("cboPasso"));
    ui_->cboPasso->addItems({tr("1 mm"), tr("5 mm")});
    ui_->cboPasso->setToolTip(tr("Il passo della griglia, a cui si agganciano gli oggetti"));
    files->addWidget(ui_->cboPasso);
    // With the grid off the canvas gets 0, which its header defines as no grid. Otherwise the step
    // is 1 mm for the first entry and 5 mm for the second. The step combo is greyed while the grid
    // is off.
    const auto grid = [this] {
        ui_->cboPasso->setEnabled(ui_->chkGriglia->isChecked());
        ui_->canvas->SetGrid(!ui_->chkGriglia->isChecked()        ? 0
                             : ui_->cboPasso->currentIndex() == 0 ? 1.0
                                                                  : 5.0);
    };
    connect(ui_->chkGriglia, &QCheckBox::toggled, this, grid);
    connect(ui_->cboPasso, &QComboBox::currentIndexChanged, this, grid);
    // setChecked(true) ran before these connections. Without this call, the canvas would keep its
    // own grid of 0 until the user touched the controls.
    grid();

    // Lining up and the drawing order, for the boxes chosen.
    const auto chosenCommand = [this, arrange](const char* name, const QString& text,
                                               const QString& tip,
                                               const std::function<Design()>& after,
                                               const QKeySequence& keys = {}) {
        QAction* action = Command(this, name, text, keys);
        action->setToolTip(tip);
        arrange->addAction(action);
        // Listed so that ShowProperties can disable it while nothing is chosen.
        ui_->chosenActions.append(action);
        // `after` runs when the action fires, not when it is made, so it reads the design and
        // selection of that moment. `text` also names the undo step.
        connect(action, &QAction::triggered, this, [this, after, text] { Change(after(), text); });
    };
    // QT_TR_NOOP only marks the texts for translation. The tr() calls in the loop translate them
    // at run time.
    const struct {
        const char* name;
        const char* text;
        const char* tip;
        Alignment how;
    } alignments[] = {
        {"actAllineaSinistra", QT_TR_NOOP("Sinistra"), QT_TR_NOOP("Allinea a sinistra"),
         Alignment::Left},
        {"actAllineaCentro", QT_TR_NOOP("Centro"), QT_TR_NOOP("Allinea al centro"),
         Alignment::Centre},
        {"actAllineaDestra", QT_TR_NOOP("Destra"), QT_TR_NOOP("Allinea a destra"),
         Alignment::Right},
        {"actAllineaAlto", QT_TR_NOOP("Alto"), QT_TR_NOOP("Allinea in alto"), Alignment::Top},
        {"actAllineaMezzo", QT_TR_NOOP("Mezzo"), QT_TR_NOOP("Allinea a metà altezza"),
         Alignment::Middle},
        {"actAllineaBasso", QT_TR_NOOP("Basso"), QT_TR_NOOP("Allinea in basso"), Alignment::Bottom},
    };
    arrange->addWidget(new QLabel(tr("Allinea:"), arrange));
    for (const auto& each : alignments) {
        // Copied to a local because a lambda captures variables, not members of `each`; the copy
        // outlives the loop.
        const Alignment how = each.how;
        // Each translated tip is wrapped in a sentence that says how it works: several boxes line
        // up among themselves, a single one lines up on the label.
        chosenCommand(each.name, tr(each.text),
                      tr("%1: più oggetti tra loro, uno solo sull'etichetta").arg(tr(each.tip)),
                      [this, how] { return Aligned(design_, Chosen(), how); });
    }
    // A change made to each chosen box in turn.
    const auto eachChosen = [this](Design (*edit)(const Design&, const QString&)) {
        // Turns a per-box edit into a whole-design change. Each chosen name is applied, in
        // selection order, to the result of the one before. So with several boxes chosen, that
        // order decides how bring-forward and send-back stack up.
        return [this, edit] {
            Design after = design_;
            for (const QString& name : Chosen())
                after = edit(after, name);
            return after;
        };
    };
    chosenCommand("actCentra", tr("Centra sull'etichetta"),
                  tr("Centra l'oggetto scelto sull'etichetta, in larghezza e in altezza"),
                  eachChosen(&CentredOnLabel));
    arrange->addSeparator();
    chosenCommand("actAvanti", tr("Porta avanti"),
                  tr("Disegna l'oggetto sopra quello che gli sta sopra (Ctrl+])"),
                  eachChosen(&BroughtForward), QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    chosenCommand("actIndietro", tr("Porta indietro"),
                  tr("Disegna l'oggetto sotto quello che gli sta sotto (Ctrl+[)"),
                  eachChosen(&SentBack), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    arrange->addSeparator();

    arrange->addAction(Command(this, "actAggiungiTesto", tr("+ Testo")));
    // arrange->actions().back() is the action just added to the toolbar. The actions().back() in
    // the connect below is the same action reached through the screen, where Command added it.
    arrange->actions().back()->setToolTip(
        tr("Aggiunge un testo fisso, uguale su ogni etichetta del modello"));
    connect(actions().back(), &QAction::triggered, this, &DesignScreen::cmdAggiungiTestoClick);
    arrange->addAction(Command(this, "actAggiungiImmagine", tr("+ Immagine…")));
    arrange->actions().back()->setToolTip(tr("Aggiunge un'immagine fissa, da un file"));
    connect(actions().back(), &QAction::triggered, this, &DesignScreen::cmdAggiungiImmagineClick);
    // Rimuovi is also in chosenActions, but ShowProperties enables it only for selections that
    // hold a fixed or a visible box.
    ui_->actRimuovi = Command(this, "actRimuovi", tr("Rimuovi"));
    ui_->actRimuovi->setToolTip(tr("Rimuove i testi e le immagini aggiunti; un testo della "
                                   "scheda si nasconde (Canc)"));
    arrange->addAction(ui_->actRimuovi);
    ui_->chosenActions.append(ui_->actRimuovi);
    connect(ui_->actRimuovi, &QAction::triggered, this, &DesignScreen::cmdRimuoviClick);
    arrange->addSeparator();
    QAction* restore = Command(this, "actRipristina", tr("Ripristina standard"));
    restore->setToolTip(tr("Rimette gli oggetti scelti come nel modello Standard"));
    arrange->addAction(restore);
    ui_->chosenActions.append(restore);
    connect(restore, &QAction::triggered, this, &DesignScreen::cmdRipristinaClick);
    // Not in chosenActions: it works on the whole design even with nothing chosen.
    QAction* restoreAll = Command(this, "actRipristinaTutto", tr("Ripristina tutto"));
    restoreAll->setToolTip(tr("Rimette tutto il modello come lo Standard"));
    arrange->addAction(restoreAll);
    connect(restoreAll, &QAction::triggered, this, &DesignScreen::cmdRipristinaTuttoClick);

    auto* bars = new QVBoxLayout();
    bars->setSpacing(0);
    bars->addWidget(files);
    bars->addWidget(arrange);
    // Assumes the screen's layout is a QBoxLayout. The bars go after whatever it already holds.
    static_cast<QBoxLayout*>(layout())->addLayout(bars);
}

// The canvas owns the selection; the panel and the commands read it from there.
QStringList DesignScreen::Chosen() const {
    return ui_->canvas->selection();
}

// Accepts a name only if IsDesignName passes and it is not a built-in design's name. Otherwise it
// shows a warning that states the rule and returns false. Callers trim the name and reject empty
// ones before this.
bool DesignScreen::AcceptableName(const QString& name) {
    if (IsDesignName(name) && !IsBuiltInDesignName(name))
        return true;
    ShowMessage(this, MessageKind::Warning,
                tr("Attenzione: \"%1\" non può essere il nome di un modello: non può essere "
                   "quello di un modello Standard, né contenere / \\ : o cominciare con un "
                   "punto.")
                    .arg(name));
    return false;
}

void DesignScreen::cmdNuovoClick() {
    if (!MayLeaveDesign())
        return;
    bool given = false;
    const QString name =
        QInputDialog::getText(this, tr("Nuovo modello"), tr("Il nome del nuovo modello:"),
                              QLineEdit::Normal, QString(), &given)
            .trimmed();
    // Cancel, or a name made only of blanks, does nothing.
    if (!given || name.isEmpty())
        return;
    const QStringList names = DesignNames(card_.programFolder, card_.orientation);
    if (!AcceptableName(name))
        return;
    // Names are compared ignoring case, so "vino" is refused when "Vino" exists. The warning shows
    // the existing spelling.
    for (const QString& other : names) {
        if (other.compare(name, Qt::CaseInsensitive) == 0) {
            ShowMessage(this, MessageKind::Warning,
                        tr("Attenzione: il modello \"%1\" esiste già.").arg(other));
            return;
        }
    }
    // A new design starts as the standard, under its own name, and is written by Salva.
    Design design = Restored(StandardDesign(card_.orientation));
    design.name = name;
    design.builtIn = false;
    design.folder = DesignFolder(card_.programFolder, card_.orientation);
    // The design's files are loaded before Show draws it.
    LoadDesignFiles(design);
    // builtIn_ false with an empty savedName_ means Salva writes under design_.name and nothing is
    // on disk yet, so Rinomina and Elimina do nothing.
    builtIn_ = false;
    savedName_.clear();
    // Steps of the design left behind must not be undone into this one.
    ui_->undo.clear();
    Show(design);
    // Nothing saved yet: leaving asks.
    ui_->undo.resetClean();
    ShowTitle();
    ListDesigns();
    OrderFonts();
}

void DesignScreen::cmdSalvaClick() {
    Save();
}

// A built-in design is never written over: Save asks for a name through SaveAs instead.
bool DesignScreen::Save() {
    if (builtIn_)
        return SaveAs();
    QString error;
    if (!WriteDesign(card_.programFolder, design_, &error)) {
        ShowMessage(this, MessageKind::Error,
                    tr("Errore: il modello \"%1\" non è stato salvato nella cartella %2 (%3).\n\r"
                       "\n\rAccertarsi di possedere i privilegi di scrittura nella cartella di "
                       "installazione del programma.")
                        .arg(design_.name, DesignFolderName(card_.orientation), error));
        return false;
    }
    // savedName_ now names the file on disk, which Rinomina and Elimina act on.
    savedName_ = design_.name;
    // Saving under the standard's name leaves chosen_ empty; any other name becomes chosen_.
    chosen_ = design_.name == StandardDesignName() ? QString() : design_.name;
    // Marks the current undo step as the saved one. The stack counts as clean again if undo and
    // redo bring it back to this step.
    ui_->undo.setClean();
    ShowTitle();
    ListDesigns();
    return true;
}

// Returns true only if the design was written.
bool DesignScreen::SaveAs() {
    bool given = false;
    // A built-in design proposes no name, so pressing OK at once gives an empty name and saves
    // nothing.
    const QString proposed = builtIn_ ? QString() : design_.name;
    const QString name =
        QInputDialog::getText(this, tr("Salva come"), tr("Il nome con cui salvare il modello:"),
                              QLineEdit::Normal, proposed, &given)
            .trimmed();
    if (!given || name.isEmpty())
        return false;
    if (!AcceptableName(name))
        return false;
    QString existing;
    // Looks for an existing design of the same name, ignoring case; if several match, the last one
    // wins.
    for (const QString& other : DesignNames(card_.programFolder, card_.orientation)) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            existing = other;
    }
    // Replacing asks first, unless the match is this design's own file, as when saving again under
    // the same name.
    if (!existing.isEmpty() && existing != savedName_ &&
        !AskConfirmation(
            this,
            tr("Il modello \"%1\" esiste già. Sostituirlo con quello sullo schermo?").arg(existing),
            Preselect::No))
        return false;
    const QString before = design_.name;
    // The existing spelling is kept, so saving as "VINO" over "Vino" keeps the name "Vino".
    design_.name = existing.isEmpty() ? name : existing;
    const bool wasBuiltIn = builtIn_;
    // Cleared before Save, so that Save writes the file instead of coming back here.
    builtIn_ = false;
    // On failure the old name and built-in flag come back, so the screen is as it was before the
    // dialog. Save has already shown the error.
    if (!Save()) {
        design_.name = before;
        builtIn_ = wasBuiltIn;
        ShowTitle();
        return false;
    }
    return true;
}

void DesignScreen::cmdRinominaClick() {
    // Only a design on disk under savedName_ can be renamed; built-in or never-saved designs make
    // this do nothing.
    if (builtIn_ || savedName_.isEmpty())
        return;
    bool given = false;
    const QString name =
        QInputDialog::getText(this, tr("Rinomina"), tr("Il nuovo nome del modello:"),
                              QLineEdit::Normal, savedName_, &given)
            .trimmed();
    // An empty or unchanged name does nothing. The comparison keeps case, so a change of case
    // alone does reach RenameDesign.
    if (!given || name.isEmpty() || name == savedName_)
        return;
    QString error;
    if (!RenameDesign(card_.programFolder, card_.orientation, savedName_, name, &error)) {
        ShowMessage(
            this, MessageKind::Warning,
            tr("Attenzione: il modello \"%1\" non è stato rinominato: %2").arg(savedName_, error));
        return;
    }
    // The steps to undo keep their boxes; the name is the file's.
    moved_.append({savedName_, name});
    // If chosen_ named the old file, it follows to the new name.
    if (chosen_ == savedName_)
        chosen_ = name;
    savedName_ = name;
    design_.name = name;
    // The canvas gets the renamed design directly, without going through Change, so no undo step
    // is made.
    ui_->canvas->SetDesign(design_);
    ShowTitle();
    ListDesigns();
}

void DesignScreen::cmdEliminaClick() {
    // Only a design on disk can be deleted. The cards that use it are found first; if that fails,
    // nothing is deleted.
    if (builtIn_ || savedName_.isEmpty())
        return;
    const QString name = savedName_;
    QString error;
    const QList<DesignUser> users =
        CardsInDesign(card_.programFolder, card_.orientation, name, &error);
    if (!error.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il modello \"%1\" non è stato eliminato: %2").arg(name, error));
        return;
    }
    QString moveTo;
    // An unused design only needs a confirmation, with No preselected.
    if (users.isEmpty()) {
        if (!AskConfirmation(this,
                             tr("Eliminare il modello \"%1\"? Le immagini e i caratteri della "
                                "cartella %2 restano.")
                                 .arg(name, DesignFolderName(card_.orientation)),
                             Preselect::No))
            return;
    } else {
        // A used design lists its cards by position and product. The user picks the design they
        // move to from the others of this orientation; cancelling keeps everything as it is.
        QStringList cards;
        for (const DesignUser& user : users)
            cards.append(tr("N. %1 %2").arg(user.position).arg(user.product));
        QStringList others = DesignNames(card_.programFolder, card_.orientation);
        others.removeAll(name);
        bool given = false;
        const QString usedBy =
            users.size() == 1
                ? tr("Il modello \"%1\" è usato da una scheda:").arg(name)
                : tr("Il modello \"%1\" è usato da %2 schede:").arg(name).arg(users.size());
        moveTo = QInputDialog::getItem(this, tr("Elimina"),
                                       tr("%1\n%2\n\nPrima di eliminarlo, a quale modello passano?")
                                           .arg(usedBy, cards.join(u'\n')),
                                       others, 0, false, &given);
        if (!given)
            return;
    }
    // Moving the cards to the standard design is passed on as an empty name.
    if (!DeleteDesign(card_.programFolder, card_.orientation, name,
                      moveTo == StandardDesignName() ? QString() : moveTo, &error)) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il modello \"%1\" non è stato eliminato: %2").arg(name, error));
        return;
    }
    // With no cards to move, the standard design opens next.
    const QString next = moveTo.isEmpty() ? StandardDesignName() : moveTo;
    // moved_ records the deleted name and where its cards went, left empty for the standard.
    moved_.append({name, next == StandardDesignName() ? QString() : next});
    // The undo steps belong to a design that no longer exists, so they are dropped.
    ui_->undo.clear();
    Open(next);
}

void DesignScreen::cmdAggiungiTestoClick() {
    QString name;
    // WithFixedText returns the new box's name through `name`.
    Design after = WithFixedText(design_, tr("Testo"), &name);
    Change(after, tr("Aggiungi testo"));
    // The box is chosen after Change, because the canvas lets go of chosen names its design does
    // not have. The text field then takes focus with its words selected, ready to be typed over.
    ui_->canvas->SetSelection({name});
    ui_->txtTesto->setFocus(Qt::OtherFocusReason);
    ui_->txtTesto->selectAll();
}

void DesignScreen::cmdAggiungiImmagineClick() {
    const QString file =
        ChooseDesignFile(tr("Aggiungi immagine"), PictureFiles(),
                         tr("Errore: l'immagine non è stata copiata nella cartella %1 (%2)."));
    // Empty means the dialog was cancelled or the copy into the design's folder failed;
    // ChooseDesignFile has already reported a failure.
    if (file.isEmpty())
        return;
    QString name;
    ChangeWithFiles(WithPicture(design_, file, &name), tr("Aggiungi immagine"));
    // ChangeWithFiles refuses the change when files are lacking, so the box is chosen only if it
    // made it into design_.
    if (design_.box(name))
        ui_->canvas->SetSelection({name});
}

void DesignScreen::cmdRimuoviClick() {
    // Each chosen box goes through Without in turn, and the whole result is one undo step.
    Design after = design_;
    for (const QString& name : Chosen())
        after = Without(after, name);
    Change(after, tr("Rimuovi"));
}

void DesignScreen::cmdRipristinaClick() {
    // RestoredBox resets each chosen box on its own, leaving the others as they are.
    Design after = design_;
    for (const QString& name : Chosen())
        after = RestoredBox(after, name);
    Change(after, tr("Ripristina standard"));
}

void DesignScreen::cmdRipristinaTuttoClick() {
    // Asks first, with No preselected, even though the change can be undone like any other.
    if (!AskConfirmation(this,
                         tr("Rimettere tutto il modello \"%1\" come lo Standard? Si può annullare "
                            "con Annulla.")
                             .arg(design_.name),
                         Preselect::No))
        return;
    Change(Restored(design_), tr("Ripristina tutto"));
}
