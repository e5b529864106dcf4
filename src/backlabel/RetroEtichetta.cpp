#include "RetroEtichetta.h"

#include "ELabel.h"
#include "Ean.h"
#include "IndirizzoELabel.h"
#include "IngredientsEditor.h"
#include "Nutrition.h"
#include "Packaging.h"
#include "widgets/FixedDialog.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

namespace {

constexpr QSize WindowSize{1100, 680};
const QColor Warning(0xB0, 0x00, 0x00);

// Figures are Italian: a period typed (the keypad's decimal key) is the comma. Nothing typed is
// refused; a text that is no figure is shown as such and stops "Applica e chiudi".
class FigureInput : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input.replace(u'.', u',');
        return Acceptable;
    }
};

struct AnalyteRow {
    const char* name;
    const char* caption;
    const char* unit;
};
const AnalyteRow AnalyteRows[AnalyteCount] = {
    {"txtAlcol", QT_TRANSLATE_NOOP("RetroEtichetta", "Titolo alcolometrico"), "% vol"},
    {"txtZuccheriResidui", QT_TRANSLATE_NOOP("RetroEtichetta", "Zuccheri residui"), "g/l"},
    {"txtAcidita", QT_TRANSLATE_NOOP("RetroEtichetta", "Acidità totale (facoltativa)"), "g/l"},
    {"txtGlicerolo", QT_TRANSLATE_NOOP("RetroEtichetta", "Glicerolo (facoltativo)"), "g/l"},
};

struct NutrientRow {
    const char* key; // the file's key, and the controls' names after their prefix
    const char* caption;
    const char* unit;
};
const NutrientRow NutrientRows[NutrientCount] = {
    {"EnergiaKJ", QT_TRANSLATE_NOOP("RetroEtichetta", "Energia"), "kJ"},
    {"EnergiaKcal", QT_TRANSLATE_NOOP("RetroEtichetta", "Energia"), "kcal"},
    {"Grassi", QT_TRANSLATE_NOOP("RetroEtichetta", "Grassi"), "g"},
    {"Saturi", QT_TRANSLATE_NOOP("RetroEtichetta", "di cui acidi grassi saturi"), "g"},
    {"Carboidrati", QT_TRANSLATE_NOOP("RetroEtichetta", "Carboidrati"), "g"},
    {"Zuccheri", QT_TRANSLATE_NOOP("RetroEtichetta", "di cui zuccheri"), "g"},
    {"Proteine", QT_TRANSLATE_NOOP("RetroEtichetta", "Proteine"), "g"},
    {"Sale", QT_TRANSLATE_NOOP("RetroEtichetta", "Sale"), "g"},
};

const char* const ComponentBoxes[ComponentCount] = {"cmbBottiglia", "cmbTappo", "cmbCapsula",
                                                    "cmbGabbietta", "cmbEtichetta"};

QString Tr(const char* text) {
    return QCoreApplication::translate("RetroEtichetta", text);
}

QString MaterialEntry(const PackagingMaterial& material) {
    return QStringLiteral("%1 — %2 — %3")
        .arg(QCoreApplication::translate("Packaging", material.name), QLatin1String(material.code),
             QCoreApplication::translate("Packaging", material.collection));
}

QString OneDecimal(double value) {
    QLocale italian(QLocale::Italian, QLocale::Italy);
    italian.setNumberOptions(QLocale::OmitGroupSeparator);
    return italian.toString(value, 'f', 1);
}

} // namespace

RetroEtichetta::RetroEtichetta(const BackLabel& backLabel, const RetroContext& context,
                               QWidget* parent)
    : QDialog(parent)
    , original_(backLabel)
    , context_(context)
    , eLabelBase_(ReadELabelBase(context.programFolder)) {
    MakeFixedDialog(this, QStringLiteral("frmRetroEtichetta"), tr(" Retro-etichetta"), WindowSize);

    // Ingredients, the packaging and the codes: the left column.
    auto* ingredients = new QGroupBox(tr("Ingredienti"), this);
    ingredients_ = new IngredientsEditor(ingredients);
    lblLettura_ = new QLabel(ingredients);
    lblLettura_->setObjectName(QStringLiteral("lblLettura"));
    lblLettura_->setWordWrap(true);
    lblLettura_->setTextFormat(Qt::PlainText);
    {
        QPalette palette = lblLettura_->palette();
        palette.setColor(QPalette::WindowText, Warning);
        lblLettura_->setPalette(palette);
    }
    lblAllergeni_ = new QLabel(ingredients);
    lblAllergeni_->setObjectName(QStringLiteral("lblAllergeni"));
    lblAllergeni_->setWordWrap(true);
    lblAllergeni_->setTextFormat(Qt::RichText);
    auto* ingredientsLayout = new QVBoxLayout(ingredients);
    ingredientsLayout->addWidget(ingredients_, 1);
    ingredientsLayout->addWidget(lblLettura_);
    ingredientsLayout->addWidget(lblAllergeni_);

    auto* words = new QGroupBox(tr("Testo libero della retro-etichetta"), this);
    txtTestoLibero_ = new QPlainTextEdit(words);
    txtTestoLibero_->setObjectName(QStringLiteral("txtTestoLibero"));
    txtTestoLibero_->setPlaceholderText(
        tr("es. Da uve Nebbiolo raccolte a mano. Servire a 16-18 °C."));
    txtTestoLibero_->setTabChangesFocus(true);
    (new QVBoxLayout(words))->addWidget(txtTestoLibero_);

    auto* packaging = new QGroupBox(tr("Imballaggio: materiali e raccolta"), this);
    auto* packagingGrid = new QGridLayout(packaging);
    for (std::size_t i = 0; i < ComponentCount; ++i) {
        const auto component = Component(i);
        auto* box = new QComboBox(packaging);
        box->setObjectName(QLatin1String(ComponentBoxes[i]));
        box->addItem(tr("— nessuno —"), QString());
        for (const PackagingMaterial* material : MaterialsFor(component))
            box->addItem(MaterialEntry(*material), QString::fromLatin1(material->code));
        packaging_[i] = box;
        packagingGrid->addWidget(new QLabel(ComponentName(component), packaging), int(i), 0);
        packagingGrid->addWidget(box, int(i), 1);
        connect(box, &QComboBox::currentIndexChanged, this, &RetroEtichetta::Refresh);
    }
    packaging_[std::size_t(Component::Label)]->setToolTip(
        tr("Un'etichetta incollata che non si stacca segue la bottiglia: lasciala vuota."));
    auto* comune = new QLabel(
        tr("In stampa, sotto la tabella: \"%1\"").arg(CheckWithYourMunicipality()), packaging);
    comune->setObjectName(QStringLiteral("lblComune"));
    comune->setWordWrap(true);
    packagingGrid->addWidget(comune, int(ComponentCount), 0, 1, 2);
    packagingGrid->setColumnStretch(1, 1);

    // The analysis, the nutrition declaration and the winery's words: the right column.
    auto* analysis = new QGroupBox(tr("Calcolo dell'energia dall'analisi"), this);
    auto* analysisGrid = new QGridLayout(analysis);
    const auto figureBox = [this](QWidget* parent, const char* name) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QLatin1String(name));
        box->setValidator(new FigureInput(box));
        box->setMaxLength(12);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(108);
        connect(box, &QLineEdit::textChanged, this, &RetroEtichetta::Refresh);
        return box;
    };
    for (std::size_t i = 0; i < AnalyteCount; ++i) {
        const AnalyteRow& row = AnalyteRows[i];
        analysis_[i] = figureBox(analysis, row.name);
        analysisGrid->addWidget(new QLabel(Tr(row.caption), analysis), int(i), 0);
        analysisGrid->addWidget(analysis_[i], int(i), 1);
        analysisGrid->addWidget(new QLabel(QLatin1String(row.unit), analysis), int(i), 2);
    }
    lblCalcolo_ = new QLabel(analysis);
    lblCalcolo_->setObjectName(QStringLiteral("lblCalcolo"));
    lblCalcolo_->setWordWrap(true);
    analysisGrid->addWidget(lblCalcolo_, int(AnalyteCount), 0, 1, 4);
    auto* factors = new QLabel(tr("Fattori del Reg. (UE) 1169/2011, allegato XIV: alcol 29 kJ / "
                                  "7 kcal per grammo (0,789 g/ml), zuccheri 17 / 4, acidi "
                                  "organici 13 / 3, glicerolo 10 / 2,4."),
                               analysis);
    factors->setWordWrap(true);
    QFont small = factors->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    factors->setFont(small);
    analysisGrid->addWidget(factors, int(AnalyteCount) + 1, 0, 1, 4);
    analysisGrid->setColumnStretch(3, 1);

    auto* nutrition = new QGroupBox(tr("Dichiarazione nutrizionale per 100 ml"), this);
    auto* nutritionGrid = new QGridLayout(nutrition);
    auto* heading = new QLabel(tr("In etichetta"), nutrition);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    nutritionGrid->addWidget(heading, 0, 4);
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const NutrientRow& row = NutrientRows[i];
        const int line = int(i) + 1;
        nutrition_[i] = figureBox(nutrition, qPrintable(QStringLiteral("txt") + row.key));
        nutritionGrid->addWidget(new QLabel(Tr(row.caption), nutrition), line, 0);
        nutritionGrid->addWidget(nutrition_[i], line, 1);
        nutritionGrid->addWidget(new QLabel(QLatin1String(row.unit), nutrition), line, 2);
        if (MayBeNegligible(Nutrient(i))) {
            auto* check = new QCheckBox(tr("quantità trascurabili"), nutrition);
            check->setObjectName(QStringLiteral("chk") + QLatin1String(row.key));
            negligible_[i] = check;
            nutritionGrid->addWidget(check, line, 3);
            QLineEdit* box = nutrition_[i];
            connect(check, &QCheckBox::toggled, this, [this, box](bool on) {
                // The figure gives way to the sentence; the box shows it is not used.
                if (on)
                    box->clear();
                box->setEnabled(!on);
                Refresh();
            });
        }
        printed_[i] = new QLabel(nutrition);
        printed_[i]->setObjectName(QStringLiteral("lblEtichetta") + QLatin1String(row.key));
        printed_[i]->setMinimumWidth(90);
        nutritionGrid->addWidget(printed_[i], line, 4);
    }
    auto* note = new QLabel(tr("Energia, carboidrati e zuccheri lasciati vuoti prendono i valori "
                               "calcolati. \"Quantità trascurabili\" va nella frase sotto la "
                               "tabella."),
                            nutrition);
    note->setWordWrap(true);
    nutritionGrid->addWidget(note, int(NutrientCount) + 1, 0, 1, 5);

    // The codes: the EAN-13 and the electronic label.
    auto* codes = new QGroupBox(tr("Codice a barre ed etichetta elettronica"), this);
    auto* codesGrid = new QGridLayout(codes);
    txtEAN_ = new QLineEdit(codes);
    txtEAN_->setObjectName(QStringLiteral("txtEAN"));
    txtEAN_->setPlaceholderText(tr("12 o 13 cifre"));
    // No length limit: a code typed or pasted too long is shown whole and told, not cut.
    txtEAN_->setFixedWidth(140);
    lblEAN_ = new QLabel(codes);
    lblEAN_->setObjectName(QStringLiteral("lblEAN"));
    lblEAN_->setWordWrap(true);
    lblEAN_->setTextFormat(Qt::PlainText);
    chkStampaEAN_ = new QCheckBox(tr("Stampa il codice a barre"), codes);
    chkStampaEAN_->setObjectName(QStringLiteral("chkStampaEAN"));
    chkELabel_ = new QCheckBox(tr("Etichetta elettronica (QR code)"), codes);
    chkELabel_->setObjectName(QStringLiteral("chkELabel"));
    chkELabel_->setToolTip(tr("Un QR code sulla retro-etichetta porta a una pagina con gli "
                              "ingredienti e i valori nutrizionali, che Genera pagine scrive."));
    lblELabel_ = new QLabel(codes);
    lblELabel_->setObjectName(QStringLiteral("lblELabel"));
    lblELabel_->setWordWrap(true);
    lblELabel_->setTextFormat(Qt::PlainText);
    lblELabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* btnIndirizzo = new QPushButton(tr("Indirizzo delle pagine..."), codes);
    btnIndirizzo->setObjectName(QStringLiteral("btnIndirizzoELabel"));
    auto* btnGenera = new QPushButton(tr("Genera pagine"), codes);
    btnGenera->setObjectName(QStringLiteral("btnGeneraPagine"));
    btnGenera->setToolTip(tr("Scrive nella cartella E-label del programma una pagina per ogni "
                             "scheda in archivio con l'etichetta elettronica, e l'indice."));
    btnGenera->setVisible(bool(context_.generatePages));
    auto* btnPubblica = new QPushButton(tr("Pubblica"), codes);
    btnPubblica->setObjectName(QStringLiteral("btnPubblica"));
    btnPubblica->setToolTip(tr("Genera le pagine e le mette nel sito all'indirizzo di "
                               "pubblicazione, poi controlla che ogni pagina si legga come è "
                               "stata generata."));
    btnPubblica->setVisible(bool(context_.publishPages));
    connect(btnPubblica, &QPushButton::clicked, this, &RetroEtichetta::btnPubblicaClick);
    for (QPushButton* button : {btnIndirizzo, btnGenera, btnPubblica})
        button->setAutoDefault(false);
    connect(btnIndirizzo, &QPushButton::clicked, this, &RetroEtichetta::btnIndirizzoELabelClick);
    connect(btnGenera, &QPushButton::clicked, this, &RetroEtichetta::btnGeneraPagineClick);
    connect(txtEAN_, &QLineEdit::textChanged, this, &RetroEtichetta::RefreshCodes);
    // Leaving the box completes twelve digits with their check digit, as the label says.
    connect(txtEAN_, &QLineEdit::editingFinished, this, [this] {
        if (const EanCheck check = CheckEan(txtEAN_->text()); check.completed)
            txtEAN_->setText(check.digits);
    });
    connect(chkStampaEAN_, &QCheckBox::toggled, this, &RetroEtichetta::RefreshCodes);
    connect(chkELabel_, &QCheckBox::toggled, this, &RetroEtichetta::RefreshCodes);
    codesGrid->addWidget(new QLabel(tr("Codice EAN"), codes), 0, 0);
    codesGrid->addWidget(txtEAN_, 0, 1);
    codesGrid->addWidget(chkStampaEAN_, 0, 2);
    codesGrid->addWidget(lblEAN_, 1, 0, 1, 3);
    codesGrid->addWidget(chkELabel_, 2, 0, 1, 3, Qt::AlignLeft);
    // Two lines at least: the layout does not grow a wrapped label by itself.
    lblELabel_->setMinimumHeight(lblELabel_->fontMetrics().lineSpacing() * 2 + 4);
    codesGrid->addWidget(lblELabel_, 3, 0, 1, 3);
    auto* eLabelButtons = new QHBoxLayout;
    eLabelButtons->addWidget(btnIndirizzo);
    eLabelButtons->addWidget(btnGenera);
    eLabelButtons->addWidget(btnPubblica);
    eLabelButtons->addStretch();
    codesGrid->addLayout(eLabelButtons, 4, 0, 1, 3);
    // What numbered labels write for {totale}: "Bottiglia N. 0153 di 3.000".
    spnBottiglie_ = new QSpinBox(codes);
    spnBottiglie_->setObjectName(QStringLiteral("spnBottiglie"));
    spnBottiglie_->setRange(0, 9999999);
    spnBottiglie_->setSpecialValueText(tr("non dette"));
    spnBottiglie_->setGroupSeparatorShown(true);
    spnBottiglie_->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    spnBottiglie_->setFixedWidth(140);
    spnBottiglie_->setToolTip(tr("Le bottiglie del lotto, che le etichette numerate scrivono al "
                                 "posto di {totale} (\"Bottiglia N. 0153 di 3.000\")."));
    codesGrid->addWidget(new QLabel(tr("Bottiglie del lotto"), codes), 5, 0);
    codesGrid->addWidget(spnBottiglie_, 5, 1);
    codesGrid->setColumnStretch(2, 1);

    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    auto* btnAnnulla = new QPushButton(tr("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    auto* btnApplica = new QPushButton(tr("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    for (QPushButton* button : {btnAnnulla, btnApplica}) {
        button->setFont(verdana);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumSize(160, 28);
    }
    connect(btnAnnulla, &QPushButton::clicked, this, &RetroEtichetta::btnAnnullaClick);
    connect(btnApplica, &QPushButton::clicked, this, &RetroEtichetta::btnApplicaClick);

    auto* left = new QVBoxLayout;
    left->addWidget(ingredients, 1);
    left->addWidget(packaging);
    left->addWidget(codes);
    // The figures keep their room; the winery's words take what is left.
    for (QGroupBox* group : {analysis, nutrition})
        group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    txtTestoLibero_->setMinimumHeight(40);
    auto* right = new QVBoxLayout;
    right->addWidget(analysis);
    right->addWidget(nutrition);
    right->addWidget(words, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnApplica);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(ingredients_, &IngredientsEditor::changed, this, &RetroEtichetta::Refresh);
    ShowBackLabel(backLabel);
}

void RetroEtichetta::ShowBackLabel(const BackLabel& backLabel) {
    ingredients_->setList(backLabel.ingredients);
    // A list an earlier version kept as typed: what was made of it is said until applied.
    lblLettura_->setVisible(!backLabel.ingredientsTyped.isEmpty());
    if (!backLabel.ingredientsTyped.isEmpty()) {
        const IngredientsImport read = ImportIngredients(backLabel.ingredientsTyped);
        QString about = tr("Ingredienti letti dal testo scritto a mano \"%1\": controlla "
                           "l'elenco, con Applica e chiudi resta così.")
                            .arg(backLabel.ingredientsTyped);
        if (!read.free.isEmpty())
            about += u' ' + tr("Restano testo libero, che non è mai trattato come allergene: "
                               "\"%1\".")
                                .arg(read.free.join(QStringLiteral("\", \"")));
        if (!read.dropped.isEmpty())
            about += u' ' + tr("Tolto, perché non è una categoria della norma: \"%1\".")
                                .arg(read.dropped.join(QStringLiteral("\", \"")));
        lblLettura_->setText(about);
    }
    txtTestoLibero_->setPlainText(backLabel.freeText);
    for (std::size_t i = 0; i < AnalyteCount; ++i)
        analysis_[i]->setText(TypedAmount(backLabel.analysis[i]));
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const NutrientValue& value = backLabel.nutrition[i];
        if (negligible_[i])
            negligible_[i]->setChecked(value.negligible);
        if (!value.negligible)
            nutrition_[i]->setText(TypedAmount(value.amount));
    }
    for (std::size_t i = 0; i < ComponentCount; ++i) {
        QComboBox* box = packaging_[i];
        const QString& code = backLabel.packaging[i];
        const PackagingMaterial* material = MaterialOf(code);
        const QString known = material ? QString::fromLatin1(material->code) : code;
        int index = box->findData(known);
        if (index < 0) {
            // A code the table does not offer for this part is kept, and shown as it is.
            box->addItem(material ? MaterialEntry(*material)
                                  : tr("%1 (codice non in tabella)").arg(code),
                         known);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    }
    txtEAN_->setText(backLabel.ean);
    chkStampaEAN_->setChecked(backLabel.printEan);
    chkELabel_->setChecked(backLabel.eLabel);
    spnBottiglie_->setValue(backLabel.bottles);
    Refresh();
    RefreshCodes();
}

BackLabel RetroEtichetta::backLabel() const {
    BackLabel back = original_;
    back.ingredients = ingredients_->list();
    back.ingredientsTyped.clear(); // the user has seen the list the screen shows
    back.freeText = txtTestoLibero_->toPlainText().trimmed();
    for (std::size_t i = 0; i < AnalyteCount; ++i)
        back.analysis[i] = ReadTypedAmount(analysis_[i]->text());
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const bool negligible = negligible_[i] && negligible_[i]->isChecked();
        back.nutrition[i] = {negligible ? Amount() : ReadTypedAmount(nutrition_[i]->text()),
                             negligible};
    }
    for (std::size_t i = 0; i < ComponentCount; ++i)
        back.packaging[i] = packaging_[i]->currentData().toString();
    // Twelve valid digits are kept with their check digit, as the screen shows; anything else
    // as it was typed.
    const QString ean = txtEAN_->text().trimmed();
    const EanCheck check = CheckEan(ean);
    back.ean = ean.isEmpty() || !check.error.isEmpty() ? ean : check.digits;
    back.printEan = chkStampaEAN_->isChecked();
    back.eLabel = chkELabel_->isChecked();
    back.bottles = spnBottiglie_->value();
    return back;
}

void RetroEtichetta::RefreshCodes() {
    const auto paint = [](QLabel* label, bool warning) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, warning ? Warning : palette.color(QPalette::Text));
        label->setPalette(palette);
    };
    const QString ean = txtEAN_->text().trimmed();
    const EanCheck check = CheckEan(ean);
    if (ean.isEmpty()) {
        lblEAN_->setText(chkStampaEAN_->isChecked()
                             ? tr("Scrivi il codice EAN da stampare sotto le barre.")
                             : tr("Il codice EAN-13 che il negozio legge alla cassa, se ne "
                                  "hai uno."));
        paint(lblEAN_, chkStampaEAN_->isChecked());
    } else if (!check.error.isEmpty()) {
        lblEAN_->setText(check.error);
        paint(lblEAN_, true);
    } else if (check.completed) {
        lblEAN_->setText(tr("La cifra di controllo è %1: il codice completo è %2.")
                             .arg(check.digits.right(1), check.digits));
        paint(lblEAN_, false);
    } else {
        lblEAN_->setText(tr("Codice EAN-13 valido."));
        paint(lblEAN_, false);
    }

    const QString& base = eLabelBase_;
    const QString address =
        ELabelAddress(base, context_.orientation, context_.position, context_.lot);
    QString about;
    bool warning = false;
    if (!chkELabel_->isChecked()) {
        about = tr("Spenta: la retro-etichetta stampa ingredienti e tabella nutrizionale.");
    } else if (base.isEmpty()) {
        about = tr("Manca l'indirizzo delle pagine: finché manca, il QR code non si stampa e la "
                   "retro-etichetta stampa ingredienti e tabella.");
        warning = true;
    } else if (!CheckBaseAddress(base).error.isEmpty()) {
        about = tr("L'indirizzo delle pagine \"%1\" non va bene: %2")
                    .arg(base, CheckBaseAddress(base).error);
        warning = true;
    } else if (context_.position < 1) {
        about = tr("La pagina prende il nome dalla posizione della scheda in archivio: il QR "
                   "code si stampa dopo il salvataggio.");
        warning = true;
    } else {
        about = tr("Il QR code porta a %1. Ingredienti e tabella nutrizionale vanno nella "
                   "pagina; sulla retro-etichetta restano il valore energetico e gli allergeni.")
                    .arg(address);
    }
    lblELabel_->setText(about);
    paint(lblELabel_, warning);
}

void RetroEtichetta::btnIndirizzoELabelClick() {
    IndirizzoELabel frmIndirizzo(context_.programFolder, context_.orientation, context_.position,
                                 context_.lot, this);
    frmIndirizzo.exec();
    eLabelBase_ = ReadELabelBase(context_.programFolder);
    RefreshCodes();
}

void RetroEtichetta::btnGeneraPagineClick() {
    if (context_.generatePages)
        context_.generatePages(this, backLabel());
}

void RetroEtichetta::btnPubblicaClick() {
    if (context_.publishPages)
        context_.publishPages(this, backLabel());
}

void RetroEtichetta::Refresh() {
    const BackLabel back = backLabel();

    // The list as it prints, its allergens in bold, and the statement the label carries.
    QString printed;
    for (const IngredientRun& run : IngredientRuns(back.ingredients)) {
        printed += run.allergen ? QStringLiteral("<b>%1</b>").arg(run.text.toHtmlEscaped())
                                : run.text.toHtmlEscaped();
    }
    const QString statement = AllergenStatement(context_.frontAllergens, back.ingredients);
    lblAllergeni_->setText(
        back.ingredients.isEmpty()
            ? tr("Cerca gli ingredienti nell'elenco della norma e aggiungili: gli allergeni "
                 "vanno in grassetto da soli.")
        : statement.isEmpty() ? tr("In stampa: %1. Nessun allergene.").arg(printed)
                              : tr("In stampa: %1. Sulla retro-etichetta: \"%2\".")
                                    .arg(printed, statement.toHtmlEscaped()));

    const std::optional<ComputedNutrition> computed = ComputeNutrition(back);
    if (computed) {
        BackLabel fromAnalysis = back;
        fromAnalysis.nutrition = {};
        lblCalcolo_->setText(
            tr("Dall'analisi: %1; carboidrati %2, di cui zuccheri %3.")
                .arg(EnergyStatement(fromAnalysis),
                     NutrientFigure(Nutrient::Carbohydrate, computed->carbohydrate),
                     NutrientFigure(Nutrient::Sugars, computed->sugars)));
    } else {
        lblCalcolo_->setText(tr("Scrivi il titolo alcolometrico per calcolare il valore "
                                "energetico."));
    }

    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const auto nutrient = Nutrient(i);
        QLineEdit* box = nutrition_[i];
        // An empty box the analysis fills shows the figure it takes.
        QString placeholder;
        if (computed) {
            const double value = nutrient == Nutrient::EnergyKJ       ? computed->kJ
                                 : nutrient == Nutrient::EnergyKcal   ? computed->kcal
                                 : nutrient == Nutrient::Carbohydrate ? computed->carbohydrate
                                 : nutrient == Nutrient::Sugars       ? computed->sugars
                                                                      : -1;
            if (value >= 0)
                placeholder = tr("calcolato: %1").arg(OneDecimal(value));
        }
        box->setPlaceholderText(placeholder);

        QLabel* printed = printed_[i];
        QPalette palette = printed->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        if (!IsTypedAmount(box->text())) {
            printed->setText(tr("non è una cifra"));
            palette.setColor(QPalette::WindowText, Warning);
        } else if (back[nutrient].negligible) {
            printed->setText(tr("nella frase"));
        } else if (const Amount amount = AmountOnLabel(back, nutrient)) {
            printed->setText(NutrientFigure(nutrient, *amount));
        } else {
            printed->setText(QStringLiteral("—"));
        }
        printed->setPalette(palette);
    }
}

void RetroEtichetta::btnApplicaClick() {
    // A figure that reads as none is not dropped: the user is taken back to it.
    const auto check = [this](QLineEdit* box, const QString& caption) {
        if (IsTypedAmount(box->text()))
            return true;
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: \"%1\" in %2 non è una cifra.\n\r\n\rScrivi un numero con la "
                       "virgola, per esempio 13,5, oppure lascia la casella vuota.")
                        .arg(box->text(), caption));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    };
    for (std::size_t i = 0; i < AnalyteCount; ++i) {
        if (!check(analysis_[i], Tr(AnalyteRows[i].caption)))
            return;
    }
    for (std::size_t i = 0; i < NutrientCount; ++i) {
        const QString caption = QStringLiteral("%1 (%2)").arg(Tr(NutrientRows[i].caption),
                                                              QLatin1String(NutrientRows[i].unit));
        if (!check(nutrition_[i], caption))
            return;
    }
    // An EAN that is none is not kept as if it were: the user corrects it or empties the box.
    const QString ean = txtEAN_->text().trimmed();
    if (const EanCheck checked = CheckEan(ean); !ean.isEmpty() && !checked.error.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il codice EAN non va bene.\n\r\n\r%1\n\r\n\rCorreggilo, "
                       "oppure lascia la casella vuota.")
                        .arg(checked.error));
        txtEAN_->setFocus(Qt::OtherFocusReason);
        txtEAN_->selectAll();
        return;
    }
    accept();
}

void RetroEtichetta::btnAnnullaClick() {
    reject();
}
