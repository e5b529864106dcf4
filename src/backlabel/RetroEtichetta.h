#pragma once

#include "BackLabel.h"

#include <QDialog>
#include <QDir>
#include <array>
#include <functional>

class IngredientsEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

/// What the back-label screen knows of the card and the program around it.
struct RetroContext {
    QDir programFolder; ///< where Brindora.ini keeps the base address of the pages
    Orientation orientation = Orientation::Verticale;
    int position = 0; ///< the card's position in its archive; 0 while it is not there
    /// "Genera pagine": writes the pages of every card with the electronic label and tells how
    /// it went, over `screen`; `shown` is the back label as the screen has it. None: no button.
    std::function<void(QWidget* screen, const BackLabel& shown)> generatePages;
    /// The allergen statement the front writes ("Contiene solfiti"), to which the back label
    /// adds the allergens of the ingredients.
    QString frontAllergens;
    /// The card's lot, which names its page with the position.
    QString lot;
    /// "Pubblica": writes the pages and puts them on the winery's site, over `screen`; `shown`
    /// as for generatePages. None: no button.
    std::function<void(QWidget* screen, const BackLabel& shown)> publishPages;
};

/// The back label of the card on the editor's screen (`frmRetroEtichetta`): ingredients, the
/// analysis the energy is computed from, the nutrition declaration per 100 ml with what each
/// figure prints as, the packaging's material codes, the winery's own words, and the codes: the
/// EAN-13 and the electronic label (its QR code, the base address of its pages, "Genera
/// pagine"). Figures are typed with a decimal comma; a figure left empty that the analysis
/// gives is computed, and the box shows it. "Applica e chiudi" hands the back label to the
/// card, which keeps it once the card is saved; "Annulla" changes nothing of the card.
class RetroEtichetta : public QDialog {
    Q_OBJECT
public:
    RetroEtichetta(const BackLabel& backLabel, const RetroContext& context,
                   QWidget* parent = nullptr);

    /// The back label as the screen shows it; texts trimmed.
    BackLabel backLabel() const;

private:
    void btnApplicaClick();
    void btnAnnullaClick();
    void btnIndirizzoELabelClick();
    void btnGeneraPagineClick();
    void btnPubblicaClick();
    /// Shows what the EAN typed is and what the electronic label's QR code will encode.
    void RefreshCodes();
    /// Shows anew what the figures print as and what the analysis computes.
    void Refresh();
    void ShowBackLabel(const BackLabel& backLabel);

    BackLabel original_; // kept for what the screen does not show (lines of later versions)
    IngredientsEditor* ingredients_ = nullptr;
    QLabel* lblLettura_ = nullptr; // what was read from a list typed by hand
    QLabel* lblAllergeni_ = nullptr;
    QPlainTextEdit* txtTestoLibero_ = nullptr;
    std::array<QLineEdit*, AnalyteCount> analysis_{};
    QLabel* lblCalcolo_ = nullptr;
    std::array<QLineEdit*, NutrientCount> nutrition_{};
    std::array<QCheckBox*, NutrientCount> negligible_{}; // null where not allowed
    std::array<QLabel*, NutrientCount> printed_{};
    std::array<QComboBox*, ComponentCount> packaging_{};
    RetroContext context_;
    QString eLabelBase_; // as Brindora.ini keeps it; read again when the user changes it
    QLineEdit* txtEAN_ = nullptr;
    QSpinBox* spnBottiglie_ = nullptr;
    QLabel* lblEAN_ = nullptr;
    QCheckBox* chkStampaEAN_ = nullptr;
    QCheckBox* chkELabel_ = nullptr;
    QLabel* lblELabel_ = nullptr;
};
