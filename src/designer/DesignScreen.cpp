/*
 * Edits a label's design in a dialog: it loads a named design, shows it on a zoomable canvas
 * framed by millimetre rulers, and runs a label check on it. The constructor fits the logo to
 * print size, builds the widgets, then calls Open. Open loads the design and passes it to Show,
 * which feeds the canvas, title, list and properties and restarts a short timer that runs
 * CheckDesign. Each edit the canvas reports reaches Change, which pushes a DesignChange onto the
 * undo stack; undoing or redoing it goes back through Show. The stack's clean state enables Salva
 * and decides whether closing must first ask to save.
 */
#include "DesignScreen.h"

#include "DesignCanvas.h"
#include "DesignScreenControls.h"
#include "design/DesignChange.h"
#include "design/LabelTemplate.h"
#include "labelcheck/CheckLine.h"
#include "labelcheck/LabelCheck.h"
#include "printing/BackLabelTemplate.h"
#include "report/Report.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The zoom's choices after "Adatta": real size and its multiples.
constexpr int ZoomPercents[] = {100, 200, 400};
// Thickness of each ruler and side of the blank corner square where they meet, so the canvas lines
// up with both rulers.
constexpr int RulerPixels = 22;
const QColor DeskColour(0x9A, 0x9A, 0x9A);

/// A ruler in millimetres along the top or the left of the label, following it as it scrolls.
class Ruler : public QWidget {
public:
    Ruler(Qt::Orientation orientation, DesignCanvas* canvas, QWidget* parent)
        : QWidget(parent)
        , orientation_(orientation)
        , canvas_(canvas) {
        setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulOrizzontale")
                                                    : QStringLiteral("rulVerticale"));
    }

protected:
    // The label's 0 mm is placed in this ruler's own pixels by adding the offset between canvas
    // and ruler in window coordinates to where the canvas draws the label's origin; scale is
    // pixels per millimetre, so millimetre mm falls at origin + mm * scale.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        const bool across = orientation_ == Qt::Horizontal;
        painter.drawLine(across ? QLineF(0, height() - 0.5, width(), height() - 0.5)
                                : QLineF(width() - 0.5, 0, width() - 0.5, height()));
        // Where the label's corner lies on this ruler.
        const QPointF corner =
            QPointF(canvas_->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0))) +
            canvas_->ToWidget(QPointF(0, 0));
        const double origin = across ? corner.x() : corner.y();
        const double scale = canvas_->scale();
        const int length = across ? width() : height();
        const int thickness = across ? height() : width();
        // Ticks every millimetre where they stand apart, else every 5 or 10.
        const int step = scale >= 3 ? 1 : scale >= 0.8 ? 5 : 10;
        const int labelled = scale >= 8 ? 5 : scale >= 1.5 ? 10 : 50;
        QFont small = font();
        small.setPixelSize(9);
        painter.setFont(small);
        // The first multiple of step at or left of the ruler's start: with origin 30 and scale 2,
        // step 5 gives floor(-3) * 5 = -15 mm, drawn at pixel 0, so ticks before the label's edge
        // show negative millimetres.
        const int first = int(std::floor(-origin / scale / step)) * step;
        for (int mm = first; origin + mm * scale <= length; mm += step) {
            const double at = origin + mm * scale;
            if (at < 0)
                continue;
            // Numbered ticks reach half the ruler's thickness, other multiples of 5 a third, the
            // rest a fifth; the modulo is 0 for negative multiples too.
            const int tick = mm % labelled == 0 ? thickness / 2
                             : mm % 5 == 0      ? thickness / 3
                                                : thickness / 5;
            if (across)
                painter.drawLine(QLineF(at, thickness - tick, at, thickness));
            else
                painter.drawLine(QLineF(thickness - tick, at, thickness, at));
            if (mm % labelled == 0) {
                const QString number = QString::number(mm);
                if (across) {
                    painter.drawText(QPointF(at + 2, 10), number);
                } else {
                    // Vertical numbers are turned a quarter so they read along the ruler, 10 px in
                    // from its left edge and 2 px past the tick.
                    painter.save();
                    painter.translate(10, at + 2);
                    painter.rotate(90);
                    painter.drawText(QPointF(0, 0), number);
                    painter.restore();
                }
            }
        }
    }

private:
    Qt::Orientation orientation_;
    DesignCanvas* canvas_;
};

} // namespace

// chosen_ starts as the card's design, so it is what chosenDesign returns unless a later Open
// reads another design from its file.
DesignScreen::DesignScreen(DesignScreenCard card, QWidget* parent)
    : QDialog(parent)
    , card_(std::move(card))
    , ui_(std::make_unique<Controls>())
    , chosen_(card_.design) {
    if (!card_.previewText)
        card_.previewText = [](const QString&) {
            return QString();
        };
    // A camera's photo is read down once to what the label prints of it.
    const QSize print = LogoPrintPixels(card_.orientation);
    // Only a logo wider or taller than its printed size is reduced, keeping its proportions so
    // both sides fit; a smaller one stays as it is.
    if (card_.logo.width() > print.width() || card_.logo.height() > print.height())
        card_.logo = card_.logo.scaled(print, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    FormCreate();
    // A card with no design opens the standard one.
    Open(card_.design.isEmpty() ? StandardDesignName() : card_.design);
}

DesignScreen::~DesignScreen() {
    // The steps hold the screen in their callbacks: gone before it.
    ui_->undo.clear();
}

// Builds every widget Open and Show use, so it must run before the first Open.
void DesignScreen::FormCreate() {
    setObjectName(QStringLiteral("frmModello"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // For a 1280 x 800 screen and up, within the screen it opens on.
    QSize size(1240, 760);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableSize() - QSize(20, 40));
    resize(size);
    setMinimumSize(900, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("splModello"));
    body->setChildrenCollapsible(false);

    // The label with its rulers, its check line and where the mouse is.
    auto* left = new QWidget(body);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    auto* drawing = new QWidget(left);
    auto* grid = new QGridLayout(drawing);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    ui_->scroll = new QScrollArea(drawing);
    ui_->scroll->setObjectName(QStringLiteral("scrModello"));
    ui_->scroll->setAlignment(Qt::AlignCenter);
    // The desk around the label, one grey whatever the scale.
    QPalette desk = ui_->scroll->viewport()->palette();
    desk.setColor(QPalette::Window, DeskColour);
    ui_->scroll->viewport()->setPalette(desk);
    ui_->scroll->viewport()->setAutoFillBackground(true);
    ui_->canvas = new DesignCanvas();
    ui_->scroll->setWidget(ui_->canvas);
    // The canvas keeps the size its scale gives it, so scroll bars appear once the label is larger
    // than the view.
    ui_->scroll->setWidgetResizable(false);
    ui_->rulerTop = new Ruler(Qt::Horizontal, ui_->canvas, drawing);
    ui_->rulerTop->setFixedHeight(RulerPixels);
    ui_->rulerLeft = new Ruler(Qt::Vertical, ui_->canvas, drawing);
    ui_->rulerLeft->setFixedWidth(RulerPixels);
    auto* corner = new QWidget(drawing);
    corner->setFixedSize(RulerPixels, RulerPixels);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(ui_->rulerTop, 0, 1);
    grid->addWidget(ui_->rulerLeft, 1, 0);
    grid->addWidget(ui_->scroll, 1, 1);
    leftLayout->addWidget(drawing, 1);
    auto* foot = new QHBoxLayout();
    ui_->checkLine = new CheckLine(left);
    foot->addWidget(ui_->checkLine, 1);
    ui_->lblPosizione = new QLabel(left);
    ui_->lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    ui_->lblPosizione->setMinimumWidth(300);
    ui_->lblPosizione->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    foot->addWidget(ui_->lblPosizione);
    leftLayout->addLayout(foot);

    auto* panel = new QWidget(body);
    CreatePanel(panel);
    body->addWidget(left);
    body->addWidget(panel);
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 0);

    CreateCommands();
    layout->addWidget(body, 1);

    // Rulers read the canvas's position relative to themselves, so they must repaint when the view
    // scrolls or its scroll range changes.
    const auto followScroll = [this] {
        ui_->rulerTop->update();
        ui_->rulerLeft->update();
    };
    connect(ui_->scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, followScroll);
    connect(ui_->scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, followScroll);
    connect(ui_->scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, followScroll);
    connect(ui_->scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, followScroll);

    connect(
        ui_->canvas, &DesignCanvas::changed, this,
        [this](const Design& after, const QString& what, int drag) { Change(after, what, drag); });
    connect(ui_->canvas, &DesignCanvas::selectionChanged, this, [this] {
        ShowProperties();
        ShowList();
    });
    connect(ui_->canvas, &DesignCanvas::zoomStep, this, &DesignScreen::ZoomStep);
    connect(ui_->canvas, &DesignCanvas::removeAsked, this, &DesignScreen::cmdRimuoviClick);
    connect(ui_->canvas, &DesignCanvas::pointed, ui_->lblPosizione, &QLabel::setText);

    // A finding chosen from the check's list chooses the box it is about.
    connect(ui_->checkLine, &CheckLine::findingChosen, this, [this](const QString& view) {
        if (design_.box(view)) {
            ui_->canvas->SetSelection({view});
            ui_->canvas->setFocus(Qt::OtherFocusReason);
        }
    });
    // Single-shot and restarted by every Show, so a burst of edits runs one check, 150 ms after
    // the last.
    ui_->checkPause = new QTimer(this);
    ui_->checkPause->setSingleShot(true);
    ui_->checkPause->setInterval(150);
    connect(ui_->checkPause, &QTimer::timeout, this, &DesignScreen::CheckDesign);
    // Reaching or leaving the saved state changes whether Salva is enabled.
    connect(&ui_->undo, &QUndoStack::cleanChanged, this, &DesignScreen::ShowTitle);

    ui_->canvas->SetCard(card_.previewText, card_.logo);
}

QString DesignScreen::chosenDesign() const {
    return chosen_;
}

// The one path by which a design enters the screen, from Open and from undo or redo; design_ is
// set first because the list and properties are drawn from it.
void DesignScreen::Show(const Design& design) {
    design_ = design;
    ui_->canvas->SetDesign(design_);
    ShowTitle();
    ShowList();
    ShowProperties();
    ui_->checkPause->start();
    ui_->rulerTop->update();
    ui_->rulerLeft->update();
}

// When the file was not read and the name is not the standard one, the problems are shown and
// builtIn_ is forced true, so what was loaded is handled as a built-in design.
void DesignScreen::Open(const QString& name) {
    DesignRead read = LoadDesign(card_.programFolder, card_.orientation, name);
    builtIn_ = read.design.builtIn;
    if (read.file != DesignFile::Read && name != StandardDesignName()) {
        const QStringList problems = DesignProblems(name, card_.orientation, read);
        ShowMessage(
            this, MessageKind::Warning,
            tr("Attenzione: %1\n\r\n\rSi apre il modello Standard.").arg(problems.join(u' ')));
        builtIn_ = true;
    } else if (!read.lacking.isEmpty()) {
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: nel modello \"%1\" %2.")
                        .arg(name, read.lacking.join(QStringLiteral("; "))));
    }
    // Opened as it is, it is the one the card takes.
    if (read.file == DesignFile::Read)
        chosen_ = name == StandardDesignName() ? QString() : name;
    Design design = std::move(read.design);
    // builtIn_ stays true even though the copy is not built in, keeping Salva enabled and Rinomina
    // and Elimina disabled until it is saved.
    if (builtIn_) {
        // A built-in design is changed as a copy of the winery's, its files kept in the folder.
        design.builtIn = false;
        design.folder = DesignFolder(card_.programFolder, card_.orientation);
    }
    savedName_ = design.name;
    // Clearing before Show and marking clean after makes the loaded design the saved state, and no
    // earlier step can act on it.
    ui_->undo.clear();
    Show(design);
    ui_->undo.setClean();
    ShowTitle();
    ListDesigns();
    OrderFonts();
}

void DesignScreen::Change(const Design& after, const QString& what, int drag) {
    // An edit that leaves boxes, background and bleed unchanged, such as a click without a move,
    // adds no undo step.
    if (after.boxes == design_.boxes && after.background == design_.background &&
        after.bleedMm == design_.bleedMm)
        return;
    // A step undone or redone brings back the boxes, never the name or folder of a moment
    // since changed by Salva come or Rinomina.
    const auto apply = [this](const Design& design) {
        Design kept = design;
        kept.name = design_.name;
        kept.folder = design_.folder;
        kept.builtIn = design_.builtIn;
        Show(kept);
    };
    // QUndoStack::push runs the command's redo at once.
    ui_->undo.push(new DesignChange(design_, after, what, apply, drag));
}

void DesignScreen::ShowTitle() {
    setWindowTitle(tr("Modello etichetta - %1").arg(design_.name));
    if (ui_->actSalva)
        ui_->actSalva->setEnabled(!ui_->undo.isClean() || builtIn_ || design_.name != savedName_);
    if (ui_->actRinomina) {
        ui_->actRinomina->setEnabled(!builtIn_);
        ui_->actElimina->setEnabled(!builtIn_);
    }
}

void DesignScreen::ListDesigns() {
    // Blocked so that clearing and refilling the list fires none of the combo's change signals.
    const QSignalBlocker quiet(ui_->cboModelli);
    ui_->cboModelli->clear();
    QStringList names = DesignNames(card_.programFolder, card_.orientation);
    // A name the folder lacks, such as a built-in design's, is added so the combo can show it as
    // current.
    if (!names.contains(design_.name))
        names.append(design_.name);
    ui_->cboModelli->addItems(names);
    ui_->cboModelli->setCurrentIndex(int(names.indexOf(design_.name)));
}

void DesignScreen::CheckDesign() {
    // The card's own texts, not the examples that stand in for empty ones.
    const std::unique_ptr<Report> label = LabelTemplate(design_);
    FillLabel(*label, card_.logo, card_.previewText);
    label->PrepareReport();
    std::vector<Finding> findings = CheckLabel(*label, card_.card);
    // What the design decides: where a text stands, how large and over what. What the card
    // lacks is the editor's to say.
    findings.erase(std::remove_if(findings.begin(), findings.end(),
                                  [](const Finding& finding) {
                                      return finding.view.isEmpty() ||
                                             BackLabelViews.contains(finding.view);
                                  }),
                   findings.end());
    ui_->checkLine->ShowFindings(std::move(findings));
}

void DesignScreen::ApplyZoom() {
    const int index = ui_->cboZoom->currentIndex();
    // Index 0, or none, fits the label to the view; index n gives ZoomPercents[n - 1] of real
    // size, e.g. 96 dpi at 200 % is 96 / 25.4 * 2, about 7.56 px/mm.
    const double scale = index <= 0 ? ui_->canvas->FittingScale(ui_->scroll->viewport()->size())
                                    : logicalDpiX() / 25.4 * ZoomPercents[index - 1] / 100.0;
    ui_->canvas->SetScale(scale);
    ui_->rulerTop->update();
    ui_->rulerLeft->update();
}

void DesignScreen::ZoomStep(int steps) {
    // The zoom's choices in the order of their scale, "Adatta" among them where it falls.
    const double fit = ui_->canvas->FittingScale(ui_->scroll->viewport()->size());
    // Each level pairs a scale with its combo index and the list is sorted by scale: at 96 dpi,
    // with a fit of 5 px/mm, the order is 100 %, Adatta, 200 %, 400 %, so one step up from 100 %
    // goes to Adatta.
    QList<std::pair<double, int>> levels{{fit, 0}};
    for (int i = 0; i < int(std::size(ZoomPercents)); ++i)
        levels.append({logicalDpiX() / 25.4 * ZoomPercents[i] / 100.0, i + 1});
    std::stable_sort(levels.begin(), levels.end());
    qsizetype at = 0;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (levels[i].second == ui_->cboZoom->currentIndex())
            at = i;
    }
    // Stepping past either end stays on the first or last level.
    at = std::clamp<qsizetype>(at + steps, 0, levels.size() - 1);
    ui_->cboZoom->setCurrentIndex(levels[at].second);
}

void DesignScreen::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only a fitted zoom depends on the view's size; it is queued to the event loop so that the
    // viewport has its new size before the fit is measured.
    if (ui_->cboZoom && ui_->cboZoom->currentIndex() == 0)
        QTimer::singleShot(0, this, &DesignScreen::ApplyZoom);
}

void DesignScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The view has its real size only once shown, so the first zoom is applied here.
    ApplyZoom();
    ui_->canvas->setFocus(Qt::OtherFocusReason);
}

// True when the screen may leave the design: nothing unsaved, the user declines to save, or Save
// succeeds; a failed save or Cancel keeps it open.
bool DesignScreen::MayLeaveDesign() {
    if (ui_->undo.isClean())
        return true;
    switch (AskYesNoCancel(
        this,
        tr("Il modello \"%1\" è stato modificato. Salvare le modifiche?").arg(design_.name))) {
    case Answer::Yes:
        return Save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

// Closing by Escape or the window's close button asks first and stays open when MayLeaveDesign
// refuses.
void DesignScreen::reject() {
    if (!MayLeaveDesign())
        return;
    // Left unsaved, the design goes as it was saved: the undo steps must not outlive it.
    ui_->undo.clear();
    QDialog::reject();
}
