#include "Editor.h"

#include "EditorControls.h"
#include "EditorLayout.h"
#include "LabelMockup.h"
#include "Price.h"
#include "archive/AnsiText.h"
#include "backlabel/BackLabel.h"
#include "labelcheck/CheckLine.h"
#include "labelcheck/ELabelSite.h"
#include "labelcheck/LabelCheck.h"
#include "printing/BackLabelTemplate.h"
#include "widgets/InputLimit.h"
#include "widgets/Picture.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <algorithm>

// The boxes of the card: what they hold, the mock-up and the check that follow them, the hint
// line, and the price box's keys.

void Editor::RefreshPreview(QLineEdit* box) {
    const auto field = static_cast<std::size_t>(
        std::find(ui_->boxes.begin(), ui_->boxes.end(), box) - ui_->boxes.begin());
    if (field < BoxCount && ui_->previewOf[field])
        ui_->previewOf[field]->setText(TrimText(box->text()));
    RefreshMockup();
}

void Editor::RefreshMockup() {
    ui_->mockup->ShowLabel([this](const QString& preview) { return PreviewText(preview); },
                           ui_->imgFoto->picture());
    ui_->checkPause->start();
}

void Editor::CheckCard() {
    const CardPlace place = Place();
    const std::unique_ptr<Report> back = FilledBack(ui_->mockup->label(), place);
    std::vector<Finding> findings = CheckLabel(ui_->mockup->label(), Card(), back.get(),
                                               back ? &ui_->backLabel : nullptr, &place);
    // A text the standard design cuts may print whole in the one whose texts shrink to fit.
    const bool cut = std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.cut && !BackLabelViews.contains(finding.view);
    });
    ui_->checkLine->SetRemedy(cut && ui_->backLabel.design.isEmpty()
                                  ? tr("Usa il modello con i testi adattati")
                                  : QString());
    ui_->checkLine->ShowFindings(std::move(findings));
}

void Editor::GoToLine(const QString& view) {
    // A finding about the back label opens its screen.
    if (BackLabelViews.contains(view)) {
        cmdRetroClick();
        return;
    }
    // A finding about a line puts the focus in its box; one about a particular the label
    // lacks, in the first line still empty, where it can be written.
    QLineEdit* target = ui_->panContainer->findChild<QLineEdit*>(view);
    if (!target || view.isEmpty()) {
        for (const EditBoxSpec& entry : EditBoxes) {
            QLineEdit* box = ui_->boxes[entry.Field];
            if (entry.Preview && TrimText(box->text()).isEmpty()) {
                target = box;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void Editor::SetHint(const QString& hint) {
    ui_->panInfo->setText(hint);
    ui_->panInfo->adjustSize();
}

QString Editor::FieldText(std::size_t field) const {
    return field < BoxCount ? ui_->boxes[field]->text() : ui_->hidden[field - BoxCount]->text();
}

void Editor::SetFieldText(std::size_t field, const QString& text) {
    if (field == PriceField) {
        // As stored: not cut, no period made a comma; marked if it is no amount.
        ui_->priceLimit->SetText(text);
        MarkPrice();
    } else if (field < BoxCount) {
        ui_->boxes[field]->setText(text);
    } else {
        ui_->hidden[field - BoxCount]->setText(text);
    }
}

void Editor::WarnUnstorable(std::size_t field) {
    const QStringList missing = Unstorable(FieldText(field));
    if (!missing.isEmpty())
        SetHint(tr("%1: il carattere %2 non può essere archiviato e diventerà \"?\".")
                    .arg(FieldCaption(field), missing.join(u' ')));
}

bool Editor::txtPrezzoKeyDown(const QKeyEvent* key) {
    // The box keeps out the characters no amount has; every other key (moving, selecting,
    // copying, pasting, undoing, Tab) does what it does in any box. A key types a character as
    // QLineEdit reads it: text that is no control character, and no Ctrl or Ctrl+Shift chord.
    const QString typed = key->text();
    const Qt::KeyboardModifiers chord =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (typed.isEmpty() || typed[0].category() == QChar::Other_Control ||
        chord == Qt::ControlModifier || chord == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // The box's PriceInput makes a period (from the keypad too) the comma, refuses a second
    // one, and stops typing at fifteen characters.
    if (typed.size() == 1 &&
        ((typed[0] >= u'0' && typed[0] <= u'9') || typed[0] == u',' || typed[0] == u'.'))
        return false;
    SetHint(PriceHint());
    return true;
}

bool Editor::PriceRefusesDrop(const QDropEvent& drop) const {
    const QLineEdit* box = ui_->boxes[PriceField];
    // Text moved within the box leaves its place first; the box's own check sees to that.
    if (drop.source() == box || !drop.mimeData()->hasText())
        return false;
    const qsizetype commas = box->text().count(u',');
    const qsizetype arriving = QString(drop.mimeData()->text()).replace(u'.', u',').count(u',');
    return commas + arriving > std::max<qsizetype>(commas, 1);
}

void Editor::txtPrezzoExit() {
    // An amount is written with two decimals; any other text stays as the user left it, marked,
    // for the user to mend: Salva refuses it.
    QLineEdit* box = ui_->boxes[PriceField];
    if (const QString normal = NormalisePrice(box->text()); normal != box->text())
        ui_->priceLimit->SetText(normal);
    MarkPrice();
    if (!IsAmount(box->text()))
        SetHint(NoAmountHint());
}

void Editor::MarkPrice() {
    QLineEdit* box = ui_->boxes[PriceField];
    const bool noAmount = !IsAmount(box->text());
    box->setToolTip(noAmount ? NoAmountHint() : QString());
    if (box->property("noAmount").toBool() == noAmount)
        return;
    box->setProperty("noAmount", noAmount);
    // The style sheet reads the mark only when the box is polished again.
    box->style()->unpolish(box);
    box->style()->polish(box);
    box->update();
}

QString Editor::PriceHint() const {
    return tr("Il prezzo accetta solo cifre e una virgola");
}

QString Editor::NoAmountHint() const {
    return tr("Il prezzo \"%1\" non è un importo: scriverlo in cifre, con la virgola per i "
              "decimali (ad esempio 12,50).")
        .arg(ui_->boxes[PriceField]->text());
}

QString Editor::PreviewText(const QString& previewLabel) const {
    const auto* label = ui_->panContainer->findChild<QLabel*>(previewLabel);
    return label ? label->text() : QString();
}

TScheda Editor::Card() const {
    TScheda card;
    for (std::size_t field = 0; field < FieldCount; ++field)
        StoreText(card, field, FieldText(field));
    return card;
}

QImage Editor::Logo() const {
    return ui_->imgFoto->picture();
}
