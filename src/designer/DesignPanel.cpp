/*
 * Builds the panel beside the label: a list of the design's boxes in drawing order, and the
 * property fields for the boxes chosen. Each edit made in the panel becomes a new design passed to
 * Change. ShowList and ShowProperties copy design_ and the canvas selection into the widgets.
 * While they run, ui_->showing is true and the handlers return at once, so filling a field is
 * never read back as a user edit. Most property handlers go through EditChosen, which edits the
 * chosen boxes of a copy of design_, reloads files if a picture's size changed, and calls Change.
 * Values that differ across the selection show as a dash, a partial check or an empty entry until
 * the user sets one.
 */
#include "DesignScreen.h"

#include "DesignCanvas.h"
#include "DesignScreenControls.h"
#include "design/LabelTemplate.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// The panel beside the label: the design's boxes in drawing order, and the properties of those
// chosen, each edit one step to undo.

namespace {

// The panel's least width; it may grow by 120 pixels. The font combo is kept 90 narrower so the
// form fits.
constexpr int PanelWidth = 320;

// A millimetre field in [least, most] with one decimal and steps of 0.1; QDoubleSpinBox clamps
// typed values to the range.
QDoubleSpinBox* MmBox(QWidget* parent, const char* name, double least, double most) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // The program speaks Italian, whatever the machine: a decimal comma.
    box->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    box->setDecimals(1);
    box->setRange(least, most);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setAccelerated(true);
    // A value counts once typed out (Enter, or leaving the box), not at each figure.
    box->setKeyboardTracking(false);
    return box;
}

// A colour's button shows the colour (or none) and its code.
void ShowColour(QPushButton* button, const std::optional<QColor>& colour) {
    // nullopt means the chosen boxes differ and shows a dash. An invalid or fully clear colour
    // shows as none.
    if (!colour) {
        button->setText(QStringLiteral("—"));
        button->setStyleSheet({});
        return;
    }
    if (!colour->isValid() || colour->alpha() == 0) {
        button->setText(DesignScreen::tr("nessuno"));
        button->setStyleSheet({});
        return;
    }
    // The text is the hex RGB code in capitals, such as #1A2B3C. On colours with lightness under
    // 0.5 the text turns white so it stays readable.
    button->setText(colour->name(QColor::HexRgb).toUpper());
    const bool dark = colour->lightnessF() < 0.5;
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; }")
            .arg(colour->name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
}

// What every box of `boxes` has alike, or none when they differ.
template <class T, class Get>
std::optional<T> Shared(const QList<const DesignBox*>& boxes, Get get) {
    // With no boxes there is nothing shared: nullopt, which callers show as mixed.
    if (boxes.isEmpty())
        return std::nullopt;
    const T first = get(*boxes.front());
    for (const DesignBox* box : boxes) {
        // Only operator== is used, so T needs no operator!=.
        if (!(get(*box) == first))
            return std::nullopt;
    }
    return first;
}

void SetChecked(QCheckBox* box, const std::optional<bool>& value) {
    // A mixed value turns on tristate and shows the partial mark. A definite value turns tristate
    // off, so a click can only check or uncheck.
    box->setTristate(!value.has_value());
    box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
}

// A spin box shows a value the boxes share; when they differ, a dash until one is typed.
void SetValue(QDoubleSpinBox* box, const std::optional<double>& value) {
    // QDoubleSpinBox shows the special text only while the value equals the minimum, so a mixed
    // value is parked at the minimum. The handlers ignore that value while the dash is set, and
    // clear the dash once a real value comes in.
    box->setSpecialValueText(value ? QString() : QStringLiteral("—"));
    box->setValue(value ? *value : box->minimum());
}

} // namespace

void DesignScreen::CreatePanel(QWidget* panel) {
    panel->setObjectName(QStringLiteral("panProprieta"));
    panel->setMinimumWidth(PanelWidth);
    panel->setMaximumWidth(PanelWidth + 120);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);

    outer->addWidget(new QLabel(tr("Oggetti, dal fondo in su:"), panel));
    ui_->lstOggetti = new QListWidget(panel);
    ui_->lstOggetti->setObjectName(QStringLiteral("lstOggetti"));
    // Extended selection lets Ctrl and Shift choose several boxes.
    ui_->lstOggetti->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui_->lstOggetti->setMinimumHeight(150);
    ui_->lstOggetti->setToolTip(tr("Si sceglie un oggetto anche qui, pure se nascosto; la "
                                   "casella lo mostra o lo nasconde"));
    outer->addWidget(ui_->lstOggetti, 1);
    // The list's selection goes to the canvas, which owns it. Names come from each item's UserRole
    // data, not from its caption.
    connect(ui_->lstOggetti, &QListWidget::itemSelectionChanged, this, [this] {
        if (ui_->showing)
            return;
        QStringList names;
        for (const QListWidgetItem* item : ui_->lstOggetti->selectedItems())
            names.append(item->data(Qt::UserRole).toString());
        ui_->canvas->SetSelection(names);
    });
    // Outside ShowList the only change to an item is its check box. It shows or hides that one
    // box, whether or not it is chosen.
    connect(ui_->lstOggetti, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (ui_->showing)
            return;
        const QString name = item->data(Qt::UserRole).toString();
        const bool shown = item->checkState() == Qt::Checked;
        Design after = design_;
        if (DesignBox* box = after.box(name))
            box->visible = shown;
        Change(after, shown ? tr("Mostra") : tr("Nascondi"));
    });

    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 4, 0);
    ui_->lblOggetto = new QLabel(inner);
    ui_->lblOggetto->setObjectName(QStringLiteral("lblOggetto"));
    ui_->lblOggetto->setWordWrap(true);
    QFont bold = ui_->lblOggetto->font();
    bold.setBold(true);
    ui_->lblOggetto->setFont(bold);
    column->addWidget(ui_->lblOggetto);

    auto* place = new QFormLayout();
    // Positions may reach 20 mm past the label's top-left corner. The fields won't let a size go
    // below 0.9 mm.
    ui_->spnX = MmBox(inner, "spnX", -20, 200);
    ui_->spnY = MmBox(inner, "spnY", -20, 200);
    ui_->spnLarghezza = MmBox(inner, "spnLarghezza", 0.9, 200);
    ui_->spnAltezza = MmBox(inner, "spnAltezza", 0.9, 200);
    place->addRow(tr("X:"), ui_->spnX);
    place->addRow(tr("Y:"), ui_->spnY);
    place->addRow(tr("Larghezza:"), ui_->spnLarghezza);
    place->addRow(tr("Altezza:"), ui_->spnAltezza);
    ui_->chkVisibile = new QCheckBox(tr("Si stampa"), inner);
    ui_->chkVisibile->setObjectName(QStringLiteral("chkVisibile"));
    place->addRow(QString(), ui_->chkVisibile);
    column->addLayout(place);

    // X and Y move the chosen boxes together; width and height size each.
    const auto placeEdit = [this](QDoubleSpinBox* box, int which) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, which](double value) {
            // which is 0 for X, 1 for Y, 2 for width and 3 for height. A value equal to the
            // minimum while the dash shows is the value SetValue parked there, not an edit.
            if (ui_->showing || (!box->specialValueText().isEmpty() && value == box->minimum()))
                return;
            box->setSpecialValueText({});
            // X and Y refer to the union of the chosen boxes, so the group moves by one shift and
            // keeps its layout. Example: boxes at x 10 and 25, with X set to 12, give a shift of
            // 2, and they go to 12 and 27.
            QRectF all;
            for (const QString& name : Chosen()) {
                if (const DesignBox* each = design_.box(name))
                    all = all.isNull() ? each->mm : all.united(each->mm);
            }
            const QPointF shift(which == 0 ? value - all.left() : 0,
                                which == 1 ? value - all.top() : 0);
            // All four fields name their undo step Sposta.
            EditChosen(tr("Sposta"), [which, value, shift](DesignBox& each) {
                if (which == 0 || which == 1)
                    each.mm.translate(shift);
                else if (which == 2)
                    each.mm.setWidth(value);
                else
                    each.mm.setHeight(value);
            });
        });
    };
    placeEdit(ui_->spnX, 0);
    placeEdit(ui_->spnY, 1);
    placeEdit(ui_->spnLarghezza, 2);
    placeEdit(ui_->spnAltezza, 3);
    // clicked fires only for the user's click, not when ShowProperties sets the state. Tristate is
    // dropped so the next click is a plain on or off.
    connect(ui_->chkVisibile, &QCheckBox::clicked, this, [this](bool shown) {
        ui_->chkVisibile->setTristate(false);
        EditChosen(shown ? tr("Mostra") : tr("Nascondi"),
                   [shown](DesignBox& each) { each.visible = shown; });
    });

    // Texts.
    auto* text = new QGroupBox(tr("Testo"), inner);
    text->setObjectName(QStringLiteral("grpTesto"));
    ui_->grpTesto = text;
    auto* textForm = new QFormLayout(text);
    ui_->txtTesto = new QLineEdit(text);
    ui_->txtTesto->setObjectName(QStringLiteral("txtTesto"));
    textForm->addRow(tr("Testo:"), ui_->txtTesto);
    ui_->cboCarattere = new QFontComboBox(text);
    ui_->cboCarattere->setObjectName(QStringLiteral("cboCarattere"));
    ui_->cboCarattere->setMaximumWidth(PanelWidth - 90);
    textForm->addRow(tr("Carattere:"), ui_->cboCarattere);
    ui_->spnPunti = new QDoubleSpinBox(text);
    ui_->spnPunti->setObjectName(QStringLiteral("spnPunti"));
    // Same Italian locale as the millimetre fields, so point sizes take a decimal comma too.
    ui_->spnPunti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui_->spnPunti->setDecimals(1);
    ui_->spnPunti->setRange(3, 200);
    ui_->spnPunti->setSingleStep(0.5);
    ui_->spnPunti->setSuffix(QStringLiteral(" pt"));
    ui_->spnPunti->setKeyboardTracking(false);
    textForm->addRow(tr("Dimensione:"), ui_->spnPunti);
    auto* style = new QHBoxLayout();
    ui_->chkGrassetto = new QCheckBox(tr("Grassetto"), text);
    ui_->chkGrassetto->setObjectName(QStringLiteral("chkGrassetto"));
    ui_->chkCorsivo = new QCheckBox(tr("Corsivo"), text);
    ui_->chkCorsivo->setObjectName(QStringLiteral("chkCorsivo"));
    style->addWidget(ui_->chkGrassetto);
    style->addWidget(ui_->chkCorsivo);
    textForm->addRow(QString(), style);
    ui_->btnColore = new QPushButton(text);
    ui_->btnColore->setObjectName(QStringLiteral("btnColore"));
    textForm->addRow(tr("Colore:"), ui_->btnColore);
    ui_->cboAllineamento = new QComboBox(text);
    ui_->cboAllineamento->setObjectName(QStringLiteral("cboAllineamento"));
    ui_->cboAllineamento->addItems({tr("a sinistra"), tr("al centro"), tr("a destra")});
    textForm->addRow(tr("Allineamento:"), ui_->cboAllineamento);
    ui_->cboAdatta = new QComboBox(text);
    ui_->cboAdatta->setObjectName(QStringLiteral("cboAdatta"));
    ui_->cboAdatta->addItems({tr("si taglia"), tr("si riduce")});
    ui_->cboAdatta->setToolTip(tr("Che cosa fa un testo più lungo del suo riquadro"));
    textForm->addRow(tr("Se non entra:"), ui_->cboAdatta);
    ui_->spnPuntiMinimi = new QDoubleSpinBox(text);
    ui_->spnPuntiMinimi->setObjectName(QStringLiteral("spnPuntiMinimi"));
    ui_->spnPuntiMinimi->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui_->spnPuntiMinimi->setDecimals(1);
    // At 0 the field shows its special text instead of a number. ShowProperties greys it unless
    // every chosen text shrinks.
    ui_->spnPuntiMinimi->setRange(0, 200);
    ui_->spnPuntiMinimi->setSingleStep(0.5);
    ui_->spnPuntiMinimi->setSuffix(QStringLiteral(" pt"));
    ui_->spnPuntiMinimi->setSpecialValueText(tr("il più piccolo leggibile"));
    ui_->spnPuntiMinimi->setKeyboardTracking(false);
    textForm->addRow(tr("Riduce fino a:"), ui_->spnPuntiMinimi);
    column->addWidget(text);

    // editingFinished fires on Enter and on leaving the field, even with no change. isModified
    // tells a real edit apart; it is reset so a second loss of focus makes no new step. Only text
    // boxes among those chosen take the words.
    connect(ui_->txtTesto, &QLineEdit::editingFinished, this, [this] {
        const QString words = ui_->txtTesto->text();
        if (ui_->showing || !ui_->txtTesto->isModified())
            return;
        ui_->txtTesto->setModified(false);
        EditChosen(tr("Testo"), [words](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.text = words;
        });
    });
    // currentFontChanged also fires when ShowProperties sets the font, which is why the showing
    // guard is needed.
    connect(ui_->cboCarattere, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (ui_->showing)
            return;
        const QString family = font.family();
        EditChosen(tr("Carattere"), [family](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.family = family;
        });
    });
    // The same dash handling as the place fields: the parked minimum is not an edit.
    connect(ui_->spnPunti, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (ui_->showing ||
            (!ui_->spnPunti->specialValueText().isEmpty() && value == ui_->spnPunti->minimum()))
            return;
        ui_->spnPunti->setSpecialValueText({});
        EditChosen(tr("Dimensione"), [value](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.points = value;
        });
    });
    // Bold and italic share one handler, through a pointer to the bool member each one sets.
    const auto styleEdit = [this](QCheckBox* box, bool DesignBox::*member, const QString& what) {
        connect(box, &QCheckBox::clicked, this, [this, box, member, what](bool on) {
            box->setTristate(false);
            EditChosen(what, [member, on](DesignBox& each) {
                if (each.kind == BoxKind::Text)
                    each.*member = on;
            });
        });
    };
    styleEdit(ui_->chkGrassetto, &DesignBox::bold, tr("Grassetto"));
    styleEdit(ui_->chkCorsivo, &DesignBox::italic, tr("Corsivo"));
    // A text's colour cannot be none, so allowNone is false.
    connect(ui_->btnColore, &QPushButton::clicked, this,
            [this] { ChooseColour(tr("Colore"), &DesignBox::colour, false); });
    // activated fires only on the user's choice. Index 0 is left, 1 is centre and 2 is right, the
    // reverse of the mapping in ShowProperties.
    connect(ui_->cboAllineamento, &QComboBox::activated, this, [this](int index) {
        const Qt::Alignment how = index == 0   ? Qt::AlignLeft
                                  : index == 1 ? Qt::AlignHCenter
                                               : Qt::AlignRight;
        EditChosen(tr("Allineamento"), [how](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.alignment = how;
        });
    });
    connect(ui_->cboAdatta, &QComboBox::activated, this, [this](int index) {
        const TextFit fit = index == 0 ? TextFit::Cut : TextFit::Shrink;
        EditChosen(tr("Adatta"), [fit](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.fit = fit;
        });
    });
    // valueChanged also fires for code, which the showing guard covers. There is no dash here:
    // mixed values show as 0.
    connect(ui_->spnPuntiMinimi, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (ui_->showing)
            return;
        EditChosen(tr("Riduce fino a"), [value](DesignBox& each) {
            if (each.kind == BoxKind::Text)
                each.minimumPoints = value;
        });
    });

    // Bands and the outline.
    auto* band = new QGroupBox(tr("Fascia"), inner);
    band->setObjectName(QStringLiteral("grpFascia"));
    ui_->grpFascia = band;
    auto* bandForm = new QFormLayout(band);
    ui_->btnRiempimento = new QPushButton(band);
    ui_->btnRiempimento->setObjectName(QStringLiteral("btnRiempimento"));
    bandForm->addRow(tr("Riempimento:"), ui_->btnRiempimento);
    ui_->btnBordo = new QPushButton(band);
    ui_->btnBordo->setObjectName(QStringLiteral("btnBordo"));
    bandForm->addRow(tr("Bordo:"), ui_->btnBordo);
    column->addWidget(band);
    // Fill and line may be none: allowNone lets a fully clear pick in the dialog remove them.
    connect(ui_->btnRiempimento, &QPushButton::clicked, this,
            [this] { ChooseColour(tr("Riempimento"), &DesignBox::fill, true); });
    connect(ui_->btnBordo, &QPushButton::clicked, this,
            [this] { ChooseColour(tr("Bordo"), &DesignBox::line, true); });

    // Pictures.
    auto* picture = new QGroupBox(tr("Immagine"), inner);
    picture->setObjectName(QStringLiteral("grpImmagine"));
    ui_->grpImmagine = picture;
    auto* pictureRow = new QHBoxLayout(picture);
    ui_->txtImmagine = new QLineEdit(picture);
    ui_->txtImmagine->setObjectName(QStringLiteral("txtImmagine"));
    // Read-only; only the Scegli button changes the picture.
    ui_->txtImmagine->setReadOnly(true);
    ui_->btnImmagine = new QPushButton(tr("Scegli…"), picture);
    ui_->btnImmagine->setObjectName(QStringLiteral("btnImmagine"));
    pictureRow->addWidget(ui_->txtImmagine, 1);
    pictureRow->addWidget(ui_->btnImmagine);
    column->addWidget(picture);
    connect(ui_->btnImmagine, &QPushButton::clicked, this, &DesignScreen::ChoosePicture);

    // The design's background artwork, whatever is chosen.
    auto* artwork = new QGroupBox(tr("Sfondo del modello"), inner);
    artwork->setObjectName(QStringLiteral("grpSfondo"));
    ui_->grpSfondo = artwork;
    auto* artworkForm = new QFormLayout(artwork);
    auto* artworkRow = new QHBoxLayout();
    ui_->txtSfondo = new QLineEdit(artwork);
    ui_->txtSfondo->setObjectName(QStringLiteral("txtSfondo"));
    ui_->txtSfondo->setReadOnly(true);
    ui_->txtSfondo->setPlaceholderText(tr("nessuno"));
    auto* load = new QPushButton(tr("Carica…"), artwork);
    load->setObjectName(QStringLiteral("btnCaricaSfondo"));
    auto* remove = new QPushButton(tr("Togli"), artwork);
    remove->setObjectName(QStringLiteral("btnTogliSfondo"));
    artworkRow->addWidget(ui_->txtSfondo, 1);
    artworkRow->addWidget(load);
    artworkRow->addWidget(remove);
    artworkForm->addRow(artworkRow);
    ui_->spnAbbondanza = MmBox(artwork, "spnAbbondanza", 0, 5);
    ui_->spnAbbondanza->setToolTip(tr("Quanto lo sfondo va oltre il bordo di taglio, per la "
                                      "tipografia: da 0 a 5 mm"));
    artworkForm->addRow(tr("Abbondanza:"), ui_->spnAbbondanza);
    column->addWidget(artwork);
    column->addStretch(1);
    connect(load, &QPushButton::clicked, this, &DesignScreen::ChooseBackground);
    // Clearing the background reloads the copy's files before Change. The bleed keeps its value,
    // but ShowProperties greys its field.
    connect(remove, &QPushButton::clicked, this, [this] {
        Design after = design_;
        after.background.clear();
        LoadDesignFiles(after);
        Change(after, tr("Togli lo sfondo"));
    });
    // Each bleed change calls LoadDesignFiles on the copy before Change, as removing the
    // background does.
    connect(ui_->spnAbbondanza, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (ui_->showing)
            return;
        Design after = design_;
        after.bleedMm = value;
        LoadDesignFiles(after);
        Change(after, tr("Abbondanza"));
    });

    // Enter in a box of the panel takes its value; it must not press a button of the dialog.
    for (QPushButton* button : inner->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    scroll->setWidget(inner);
    // The properties get three times the list's share of the extra height.
    outer->addWidget(scroll, 3);
}

// Puts the font families found in the design's folder first in the font combo, then the rest in
// their old order; families the combo doesn't know are skipped. Signals are blocked so the reorder
// is not read as a font choice, and the model is replaced only if the order changes. A combo whose
// model is not a QStringListModel is left as it is.
void DesignScreen::OrderFonts() {
    auto* model = qobject_cast<QStringListModel*>(ui_->cboCarattere->model());
    if (!model)
        return;
    const QSignalBlocker quiet(ui_->cboCarattere);
    const QStringList families = model->stringList();
    QStringList ordered;
    for (const QString& own : DesignFontFamilies(design_.folder)) {
        if (families.contains(own))
            ordered.append(own);
    }
    for (const QString& other : families) {
        if (!ordered.contains(other))
            ordered.append(other);
    }
    if (ordered != families)
        model->setStringList(ordered);
}

void DesignScreen::ShowList() {
    // The blocker silences the list's own signals; `showing` also stops handlers reached by other
    // routes.
    const QSignalBlocker quiet(ui_->lstOggetti);
    ui_->showing = true;
    const QStringList chosen = Chosen();
    const QList<DesignBox> boxes = design_.drawingOrder();
    // The list is made anew only when its lines change, not at each step of a drag.
    bool same = ui_->lstOggetti->count() == boxes.size();
    for (int i = 0; same && i < int(boxes.size()); ++i) {
        const QListWidgetItem* item = ui_->lstOggetti->item(i);
        same = item->data(Qt::UserRole).toString() == boxes[i].name &&
               item->text() == BoxCaption(boxes[i]) &&
               (item->checkState() == Qt::Checked) == boxes[i].visible;
    }
    if (!same) {
        ui_->lstOggetti->clear();
        for (const DesignBox& box : boxes) {
            auto* item = new QListWidgetItem(BoxCaption(box), ui_->lstOggetti);
            item->setData(Qt::UserRole, box.name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(box.visible ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The selection is always set again from the canvas, kept items included.
    for (int i = 0; i < ui_->lstOggetti->count(); ++i) {
        QListWidgetItem* item = ui_->lstOggetti->item(i);
        item->setSelected(chosen.contains(item->data(Qt::UserRole).toString()));
    }
    // Scrolls to the last chosen item in list order.
    if (!chosen.isEmpty()) {
        const QList<QListWidgetItem*> selected = ui_->lstOggetti->selectedItems();
        if (!selected.isEmpty())
            ui_->lstOggetti->scrollToItem(selected.back());
    }
    ui_->showing = false;
}

void DesignScreen::ShowProperties() {
    ui_->showing = true;
    // Chosen names the design lacks are skipped.
    QList<const DesignBox*> boxes;
    for (const QString& name : Chosen()) {
        if (const DesignBox* box = design_.box(name))
            boxes.append(box);
    }
    QList<const DesignBox*> texts;
    QList<const DesignBox*> bands;
    QList<const DesignBox*> pictures;
    // Boxes sort into three groups, each with its own group box. A kind that fits none of them
    // gets only the place fields.
    for (const DesignBox* box : boxes) {
        if (box->kind == BoxKind::Text)
            texts.append(box);
        else if (box->kind == BoxKind::Band || box->kind == BoxKind::Outline)
            bands.append(box);
        else if (box->kind == BoxKind::Picture || box->kind == BoxKind::Ornament)
            pictures.append(box);
    }
    ui_->lblOggetto->setText(boxes.isEmpty() ? tr("Nessun oggetto scelto: un clic su un oggetto "
                                                  "dell'etichetta, o Tab, lo sceglie.")
                             : boxes.size() == 1 ? BoxCaption(*boxes.front())
                                                 : tr("%1 oggetti scelti").arg(boxes.size()));
    for (QDoubleSpinBox* box : {ui_->spnX, ui_->spnY, ui_->spnLarghezza, ui_->spnAltezza})
        box->setEnabled(!boxes.isEmpty());
    ui_->chkVisibile->setEnabled(!boxes.isEmpty());
    // X and Y show the union's top-left corner, which exists whenever something is chosen. Width
    // and height show a value only when every chosen box shares it.
    QRectF all;
    for (const DesignBox* box : boxes)
        all = all.isNull() ? box->mm : all.united(box->mm);
    SetValue(ui_->spnX, boxes.isEmpty() ? std::nullopt : std::optional<double>(all.left()));
    SetValue(ui_->spnY, boxes.isEmpty() ? std::nullopt : std::optional<double>(all.top()));
    SetValue(ui_->spnLarghezza,
             Shared<double>(boxes, [](const DesignBox& box) { return box.mm.width(); }));
    SetValue(ui_->spnAltezza,
             Shared<double>(boxes, [](const DesignBox& box) { return box.mm.height(); }));
    // With nothing chosen, the box shows unchecked and greyed.
    SetChecked(ui_->chkVisibile, boxes.isEmpty() ? std::optional<bool>(false)
                                                 : Shared<bool>(boxes, [](const DesignBox& box) {
                                                       return box.visible;
                                                   }));

    ui_->grpTesto->setVisible(!texts.isEmpty());
    if (!texts.isEmpty()) {
        const std::optional<QString> words =
            Shared<QString>(texts, [](const DesignBox& box) { return box.text; });
        ui_->txtTesto->setText(words.value_or(QString()));
        // A text of the card shows these words only while the card leaves it empty.
        const bool example = std::none_of(texts.begin(), texts.end(),
                                          [](const DesignBox* box) { return box->isFixed(); });
        if (auto* caption = qobject_cast<QLabel*>(
                static_cast<QFormLayout*>(ui_->grpTesto->layout())->labelForField(ui_->txtTesto)))
            caption->setText(example ? tr("Esempio:") : tr("Testo:"));
        ui_->txtTesto->setToolTip(example ? tr("Si vede sullo schermo finché la scheda lascia "
                                               "vuoto il testo; non si stampa")
                                          : tr("Si stampa su ogni etichetta del modello"));
        // The example shows as a placeholder only for a single card text, taken from
        // LabelLineExample by the box's name.
        ui_->txtTesto->setPlaceholderText(
            texts.size() == 1 && example ? LabelLineExample(texts.front()->name) : QString());
        // Reset so that the editingFinished handler sees only edits made after this fill.
        ui_->txtTesto->setModified(false);
        const std::optional<QString> family =
            Shared<QString>(texts, [](const DesignBox& box) { return box.family; });
        // Mixed families show no font: index -1.
        if (family)
            ui_->cboCarattere->setCurrentFont(QFont(*family));
        else
            ui_->cboCarattere->setCurrentIndex(-1);
        SetValue(ui_->spnPunti,
                 Shared<double>(texts, [](const DesignBox& box) { return box.points; }));
        SetChecked(ui_->chkGrassetto,
                   Shared<bool>(texts, [](const DesignBox& box) { return box.bold; }));
        SetChecked(ui_->chkCorsivo,
                   Shared<bool>(texts, [](const DesignBox& box) { return box.italic; }));
        ShowColour(ui_->btnColore,
                   Shared<QColor>(texts, [](const DesignBox& box) { return box.colour; }));
        // Maps the alignment to the combo: the left flag gives 0, the right flag gives 2, and
        // anything else, centre included, gives 1.
        const std::optional<int> align = Shared<int>(texts, [](const DesignBox& box) {
            return box.alignment & Qt::AlignLeft ? 0 : box.alignment & Qt::AlignRight ? 2 : 1;
        });
        ui_->cboAllineamento->setCurrentIndex(align.value_or(-1));
        const std::optional<int> fit = Shared<int>(
            texts, [](const DesignBox& box) { return box.fit == TextFit::Cut ? 0 : 1; });
        ui_->cboAdatta->setCurrentIndex(fit.value_or(-1));
        // Mixed least sizes show 0, the field's special text.
        ui_->spnPuntiMinimi->setValue(Shared<double>(texts, [](const DesignBox& box) {
                                          return box.minimumPoints;
                                      }).value_or(0));
        // Enabled only when every chosen text shrinks. A mixed fit is nullopt, which is not equal
        // to 1, so it greys the field.
        ui_->spnPuntiMinimi->setEnabled(fit == 1);
    }
    ui_->grpFascia->setVisible(!bands.isEmpty());
    if (!bands.isEmpty()) {
        ShowColour(ui_->btnRiempimento,
                   Shared<QColor>(bands, [](const DesignBox& box) { return box.fill; }));
        ShowColour(ui_->btnBordo,
                   Shared<QColor>(bands, [](const DesignBox& box) { return box.line; }));
    }
    // The picture group shows only for exactly one picture or ornament, since it names one file.
    ui_->grpImmagine->setVisible(pictures.size() == 1);
    if (pictures.size() == 1) {
        const DesignBox& box = *pictures.front();
        // The name "standard" stands for the built-in ornament, which gets its own caption.
        ui_->txtImmagine->setText(box.picture == u"standard" ? tr("(ornamento di Brindora)")
                                                             : box.picture);
    }
    // The background fields are filled whatever is chosen; the bleed is greyed when there is no
    // background.
    ui_->txtSfondo->setText(design_.background);
    ui_->spnAbbondanza->setEnabled(!design_.background.isEmpty());
    ui_->spnAbbondanza->setValue(design_.bleedMm);

    // The chosen actions follow whether anything is chosen; Rimuovi is then narrowed further.
    for (QAction* action : ui_->chosenActions)
        action->setEnabled(!boxes.isEmpty());
    // Rimuovi is on when at least one chosen box is fixed or visible.
    bool removable = false;
    for (const DesignBox* box : boxes)
        removable = removable || box->isFixed() || box->visible;
    ui_->actRimuovi->setEnabled(removable);
    ui_->showing = false;
}

void DesignScreen::EditChosen(const QString& what, const std::function<void(DesignBox&)>& edit) {
    // Does nothing while fields are being filled. Edits go to a copy, and chosen names the design
    // lacks are skipped.
    if (ui_->showing)
        return;
    Design after = design_;
    for (const QString& name : Chosen()) {
        if (DesignBox* box = after.box(name))
            edit(*box);
    }
    // A picture's box resized is read again at the size it now prints.
    for (const DesignBox& box : after.boxes) {
        const DesignBox* was = design_.box(box.name);
        // One reload covers every picture, so the loop stops at the first picture whose size
        // changed. Moves that keep the size keep the loaded files.
        if (box.kind == BoxKind::Picture && was && was->mm.size() != box.mm.size()) {
            LoadDesignFiles(after);
            break;
        }
    }
    Change(after, what);
}

// `member` points at the colour field to set: colour, fill or line. allowNone lets a fully clear
// pick mean no colour.
void DesignScreen::ChooseColour(const QString& what, QColor DesignBox::*member, bool allowNone) {
    const QStringList chosen = Chosen();
    if (chosen.isEmpty())
        return;
    // The colours the design already uses come first among the dialog's own.
    QList<QColor> used;
    // Collects the colours of visible boxes in drawing order, skipping duplicates and clear ones:
    // the text colour for texts, then fill and line for bands and outlines.
    for (const DesignBox& box : design_.drawingOrder()) {
        const QList<QColor> colours = box.kind == BoxKind::Text ? QList<QColor>{box.colour}
                                      : box.kind == BoxKind::Band || box.kind == BoxKind::Outline
                                          ? QList<QColor>{box.fill, box.line}
                                          : QList<QColor>{};
        for (const QColor& colour : colours) {
            if (box.visible && colour.isValid() && colour.alpha() > 0 && !used.contains(colour))
                used.append(colour);
        }
    }
    // QColorDialog's custom colours are shared by the whole application. Slots beyond the colours
    // in use are reset to white.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, i < used.size() ? used[i] : QColor(Qt::white));
    // The dialog opens on the first chosen box's colour, or on white if it has none.
    const QColor current = design_.box(chosen.front())->*member;
    QColorDialog dialog(current.isValid() ? current : QColor(Qt::white), this);
    dialog.setObjectName(QStringLiteral("dlgColore"));
    dialog.setWindowTitle(what);
    // The alpha control shows only where none is allowed.
    if (allowNone)
        dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QColor colour = dialog.selectedColor();
    // A colour made wholly clear is none: a band with no fill or no line.
    if (allowNone && colour.alpha() == 0)
        colour = QColor();
    else
        colour.setAlpha(255);
    EditChosen(what, [member, colour](DesignBox& each) { each.*member = colour; });
}

// Lets the user pick a file and copies it into the design's folder with AdoptDesignFile, returning
// what that gives back. Cancel returns empty with no message. A failed copy returns empty after an
// error in which %1 is the folder's name and %2 the reason.
QString DesignScreen::ChooseDesignFile(const QString& title, const QString& filter,
                                       const QString& notCopied) {
    const QString file = QFileDialog::getOpenFileName(this, title, QString(), filter);
    if (file.isEmpty())
        return {};
    QString error;
    const QString adopted = AdoptDesignFile(design_.folder, file, &error);
    if (adopted.isEmpty())
        ShowMessage(this, MessageKind::Error,
                    notCopied.arg(DesignFolderName(card_.orientation), error));
    return adopted;
}

// Loads the files `after` refers to first. If any is lacking, the user is warned with the list
// joined by semicolons, and the design stays as it was.
void DesignScreen::ChangeWithFiles(Design after, const QString& what) {
    const QStringList lacking = LoadDesignFiles(after);
    if (!lacking.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: %1.").arg(lacking.join(QStringLiteral("; "))));
        return;
    }
    Change(after, what);
}

// Works only with exactly one box chosen; the picture goes to that box.
void DesignScreen::ChoosePicture() {
    const QStringList chosen = Chosen();
    if (chosen.size() != 1)
        return;
    const QString adopted =
        ChooseDesignFile(tr("Immagine"), PictureFiles(),
                         tr("Errore: l'immagine non è stata copiata nella cartella %1 (%2)."));
    if (adopted.isEmpty())
        return;
    Design after = design_;
    after.box(chosen.front())->picture = adopted;
    ChangeWithFiles(after, tr("Immagine"));
}

void DesignScreen::ChooseBackground() {
    const QString adopted =
        ChooseDesignFile(tr("Sfondo del modello"), PictureFiles(),
                         tr("Errore: lo sfondo non è stato copiato nella cartella %1 (%2)."));
    if (adopted.isEmpty())
        return;
    Design after = design_;
    after.background = adopted;
    ChangeWithFiles(after, tr("Sfondo"));
}

// The file dialog's filter: images and PDF first, then all files. QFileDialog expects ;; between
// filters.
QString DesignScreen::PictureFiles() {
    return tr("Immagini e PDF (*.png *.jpg *.jpeg *.tif *.tiff *.bmp *.svg *.pdf);;Tutti i file "
              "(*)");
}
