#include "Editor.h"

#include "CheckLine.h"
#include "EditorControls.h"
#include "EditorLayout.h"
#include "LabelMockup.h"
#include "Price.h"
#include "archive/AnsiText.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Logo.h"
#include "attachments/AllegaCartella.h"
#include "backlabel/ELabel.h"
#include "export/ExpEtichette.h"
#include "help/Guida.h"
#include "labelcheck/CheckPanel.h"
#include "platform/ProcessFormats.h"
#include "printing/LabelTemplate.h"
#include "printing/StampaEtichetta.h"
#include "search/TrovaEtichette.h"
#include "widgets/Artwork.h"
#include "widgets/InputLimit.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"
#include "widgets/Shape.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace {

const QColor WindowTop(0x67, 0x92, 0xB7);
const QColor SectionBlue(0xCB, 0xDD, 0xEC);
const QColor Cornflower(0x64, 0x95, 0xED);
const QColor Coral(0xFF, 0x7F, 0x50);
const QColor InputGrey(0xEE, 0xED, 0xED);
const QColor HintBlue(0x30, 0x30, 0xDD);
const QColor LightGrey(0xD3, 0xD3, 0xD3);

constexpr QSize PanelSize{994, 692};
constexpr std::size_t PriceField = 3;
constexpr int PriceTypingLimit = 15;

QString AssetPath(const char* name) {
    return QStringLiteral(":/assets/editor/%1.svg").arg(QLatin1String(name));
}

const char* Suffix(Orientation orientation) {
    return orientation == Orientation::Verticale ? "verticale" : "orizzontale";
}

// The resting look of a box is white with a sky-blue border; the box with the focus turns yellow.
const char* BoxStyle =
    "QLineEdit { background: #FFFFFF; border: 1px solid #87CEEB; padding: 0 2px; }"
    "QLineEdit:focus { background: #FFFF00; }";

// What the user puts into the price box, however it arrives: a period is the decimal mark as
// much as the comma is, and at most fifteen characters come in.
class PriceInput : public InputLimit {
public:
    using InputLimit::InputLimit;

    State validate(QString& input, int& position) const override {
        input.replace(u'.', u',');
        return InputLimit::validate(input, position);
    }
};

} // namespace

Editor::Editor(Orientation orientation, const QDir& programFolder, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
    , programFolder_(programFolder)
    , ui_(std::make_unique<Controls>()) {
    const OrientationInfo& info = Info(orientation);
    setObjectName(info.EditorName);
    setWindowTitle(tr(qPrintable(info.EditorCaption)));
    resize(1016, 713);
    setMouseTracking(true);
    installEventFilter(this);
    ui_->backgrounds.insert(this);

    imgBianco_ = Artwork(
        AssetPath(qPrintable(QStringLiteral("bianco_") + QLatin1String(Suffix(orientation)))),
        info.DefaultLogoSize);
    imgGomma_ = Artwork(AssetPath("gomma"), info.WhitePictureSize);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(PanelSize);
    ui_->panContainer = panel;

    // Everything that only draws a background empties the hint line when the pointer crosses it.
    const auto background = [this, panel](const char* name, QRect place) {
        auto* shape = new Shape(panel);
        shape->setObjectName(QLatin1String(name));
        shape->setGeometry(place);
        shape->setMouseTracking(true);
        shape->installEventFilter(this);
        ui_->backgrounds.insert(shape);
        return shape;
    };
    const auto placed = [orientation](const char* name) {
        return PlaceOf(name, orientation);
    };
    const auto picture = [this, panel](const char* name, const QString& asset, QRect place) {
        auto* image = new Picture(panel);
        image->setObjectName(QLatin1String(name));
        image->setGeometry(place);
        image->setPicture(Artwork(asset, place.size(), devicePixelRatio()));
        return image;
    };
    const auto label = [panel](const char* name, const QString& text, QPoint at,
                               const QFont& font) {
        auto* caption = new QLabel(text, panel);
        caption->setObjectName(QLatin1String(name));
        // Typed text is shown as typed, as the label prints it: never read as markup.
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(font);
        caption->move(at);
        caption->adjustSize();
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        return caption;
    };

    Shape* shpContainer = background("shpContainer", QRect(QPoint(0, 0), PanelSize));
    shpContainer->setBorder(WindowTop);
    background("shpSezione", QRect(8, 8, 978, 73))->setGradient(SectionBlue, Qt::white);

    // The command bar: white boxes, and the commands on them.
    for (const auto& [name, x, width] : {std::tuple{"shpNuovo", 16, 172},
                                         {"shpStampa", 193, 162},
                                         {"shpAnteprima", 361, 162},
                                         {"shpRecord", 528, 254},
                                         {"shpRiepiloghi", 787, 92},
                                         {"shpEsci", 884, 94}}) {
        background(name, QRect(x, 16, width, 57))->setBorder(LightGrey);
    }
    std::map<QString, Picture*> commands;
    for (const CommandSpec& command : Commands) {
        Picture* image = picture(command.Name, AssetPath(command.Asset), command.Place);
        image->setClickable(true);
        image->setMouseTracking(true);
        image->installEventFilter(this);
        ui_->hints[image] = tr(command.Hint);
        if (command.Shortcut) {
            // The keys work wherever the focus is in the editor, as the click does.
            const QKeySequence keys(QLatin1String(command.Shortcut));
            auto* shortcut = new QShortcut(keys, this);
            connect(shortcut, &QShortcut::activated, image, &Picture::clicked);
            ui_->hints[image] +=
                QStringLiteral("  (%1)").arg(keys.toString(QKeySequence::PortableText));
        }
        commands[QLatin1String(command.Name)] = image;
    }
    QFont verdanaBold(QStringLiteral("Verdana"));
    verdanaBold.setPixelSize(14);
    verdanaBold.setBold(true);
    ui_->lblPosizione = label("lblPosizione", QString(), QPoint(619, 34), verdanaBold);
    ui_->lblPosizione->setFixedSize(74, 24);
    ui_->lblPosizione->setAlignment(Qt::AlignCenter);

    connect(commands["cmdNuovo"], &Picture::clicked, this, &Editor::cmdNuovoClick);
    connect(commands["cmdDuplica"], &Picture::clicked, this, &Editor::cmdDuplicaClick);
    connect(commands["cmdSalva"], &Picture::clicked, this, &Editor::cmdSalvaClick);
    connect(commands["cmdPrimo"], &Picture::clicked, this, &Editor::cmdPrimoClick);
    connect(commands["cmdIndietro"], &Picture::clicked, this, &Editor::cmdIndietroClick);
    connect(commands["cmdAvanti"], &Picture::clicked, this, &Editor::cmdAvantiClick);
    connect(commands["cmdUltimo"], &Picture::clicked, this, &Editor::cmdUltimoClick);
    connect(commands["cmdEsci"], &Picture::clicked, this, &Editor::cmdEsciClick);
    connect(commands["cmdStampa"], &Picture::clicked, this, &Editor::cmdStampaClick);
    connect(commands["cmdAnteprima"], &Picture::clicked, this, &Editor::cmdAnteprimaClick);
    connect(commands["cmdTrova"], &Picture::clicked, this, &Editor::cmdTrovaClick);
    connect(commands["cmdAllega"], &Picture::clicked, this, &Editor::cmdAllegaClick);
    connect(commands["cmdGuida"], &Picture::clicked, this, &Editor::cmdGuidaClick);
    connect(commands["cmdEsporta"], &Picture::clicked, this, &Editor::cmdEsportaClick);

    // The top row.
    Shape* shpSfondo = background("shpSfondo", placed("shpSfondo"));
    shpSfondo->setGradient(SectionBlue, Qt::white);
    shpSfondo->setBorder(Qt::white);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(12);
    const char* captions[] = {"Prodotto:", "Imbottigliatore:", "Lotto:", "Prezzo:"};
    const int captionX[] = {36, 348, 660, 832};
    for (int i = 0; i < 4; ++i)
        label(qPrintable(QStringLiteral("lblCampo0%1").arg(i + 1)), tr(captions[i]),
              QPoint(captionX[i], 100), verdana);

    // The label-shaped input area, then the mock-up, in drawing order.
    Shape* bkgSfondo = background("bkgSfondo", placed("bkgSfondo"));
    bkgSfondo->setFill(InputGrey);
    bkgSfondo->setBorder(Qt::yellow);
    Picture* icoIstruzioni = picture(
        "icoIstruzioni",
        AssetPath(qPrintable(QStringLiteral("istruzioni_") + QLatin1String(Suffix(orientation)))),
        placed("icoIstruzioni"));
    icoIstruzioni->setAttribute(Qt::WA_NoMousePropagation);
    background("sfoIntestazione", placed("sfoIntestazione"))->setFill(Cornflower);
    Shape* sfoLogo = background("sfoLogo", placed("sfoLogo"));
    sfoLogo->setBorder(LightGrey);
    // The logo buttons sit on the white box, 11 pixels below its top.
    const int logoButtonsY = placed("sfoLogo").top() + 11;
    for (const auto& [name, asset, x, width, hint, handler] :
         {std::tuple{"btnCaricaFoto", "btn_carica_logo", 150, 157,
                     QT_TR_NOOP("Carica un'immagine."), &Editor::btnCaricaFotoClick},
          std::tuple{"btnSalvaFoto", "btn_salva_foto", 316, 42,
                     QT_TR_NOOP("Salva l'immagine su disco."), &Editor::btnSalvaFotoClick},
          std::tuple{"btnCancFoto", "btn_canc_foto", 370, 42, QT_TR_NOOP("Cancella l'immagine."),
                     &Editor::btnCancFotoClick},
          std::tuple{"btnZoomFoto", "btn_zoom_foto", 422, 42,
                     QT_TR_NOOP("Visualizza l'immagine nelle sue dimensioni reali."),
                     &Editor::btnZoomFotoClick}}) {
        Picture* button = picture(name, AssetPath(asset), QRect(x, logoButtonsY, width, 40));
        button->setClickable(true);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        ui_->hints[button] = tr(hint);
        connect(button, &Picture::clicked, this, handler);
    }
    background("bkgCalce", placed("bkgCalce"))->setFill(Cornflower);
    background("bkgNote", placed("bkgNote"))->setGradient(SectionBlue, Qt::white);
    label("lblCampo05", tr("Note:"),
          orientation == Orientation::Verticale ? QPoint(36, 572) : QPoint(36, 574), verdana);
    // The back label belongs to the card: its command sits on the card's note band.
    Picture* cmdRetro = picture("cmdRetro", AssetPath("cmd_retro"), placed("cmdRetro"));
    cmdRetro->setClickable(true);
    cmdRetro->setMouseTracking(true);
    cmdRetro->installEventFilter(this);
    const QKeySequence retroKeys(QStringLiteral("Ctrl+R"));
    ui_->hints[cmdRetro] =
        tr("Compone la retro-etichetta della scheda.") +
        QStringLiteral("  (%1)").arg(retroKeys.toString(QKeySequence::PortableText));
    connect(new QShortcut(retroKeys, this), &QShortcut::activated, cmdRetro, &Picture::clicked);
    connect(cmdRetro, &Picture::clicked, this, &Editor::cmdRetroClick);

    Shape* sfoArancione = background("sfoArancione", placed("sfoArancione"));
    sfoArancione->setFill(Coral);
    sfoArancione->setBorder(Qt::white);
    background("sfoEtichetta", placed("sfoEtichetta"));
    background("sfoCima", placed("sfoCima"))->setFill(Cornflower);
    background("sfoCalce", placed("sfoCalce"))->setFill(Cornflower);
    ui_->imgFoto = new Picture(panel);
    ui_->imgFoto->setObjectName(QStringLiteral("imgFoto"));
    ui_->imgFoto->setGeometry(placed("imgFoto"));
    Picture* icoCornice = picture(
        "icoCornice",
        AssetPath(qPrintable(QStringLiteral("cornice_") + QLatin1String(Suffix(orientation)))),
        placed("icoCornice"));
    for (QWidget* element :
         {static_cast<QWidget*>(ui_->imgFoto), static_cast<QWidget*>(icoCornice)}) {
        element->setMouseTracking(true);
        element->installEventFilter(this);
        ui_->backgrounds.insert(element);
    }

    std::map<QString, QLabel*> previews;
    for (const PreviewSpec& entry : Previews) {
        QFont font(QLatin1String(entry.Family));
        font.setPixelSize(entry.FontPixels);
        font.setBold(entry.Bold);
        font.setItalic(entry.Italic);
        QLabel* preview = label(entry.Name, QString(), placed(entry.Name).topLeft(), font);
        preview->setFixedSize(placed(entry.Name).size());
        preview->setAlignment(entry.Alignment);
        preview->setWordWrap(false);
        QPalette palette = preview->palette();
        palette.setColor(QPalette::WindowText, entry.Colour);
        preview->setPalette(palette);
        previews[QLatin1String(entry.Name)] = preview;
    }
    // Over the preview labels, the label itself as it prints.
    ui_->mockup = new LabelMockup(orientation, panel);
    ui_->mockup->setObjectName(QStringLiteral("imgEtichetta"));
    ui_->mockup->setGeometry(placed("sfoEtichetta"));
    ui_->mockup->setMouseTracking(true);
    ui_->mockup->installEventFilter(this);
    ui_->backgrounds.insert(ui_->mockup);
    ui_->mockup->raise();
    connect(ui_->imgFoto, &Picture::pictureChanged, this, &Editor::RefreshMockup);

    // The label check of the card on the screen, a moment after the typing stops.
    ui_->checkLine = new CheckLine(panel);
    ui_->checkLine->setGeometry(placed("btnVerifica"));
    QFont checkFont(QStringLiteral("Tahoma"));
    checkFont.setPixelSize(orientation == Orientation::Verticale ? 11 : 12);
    ui_->checkLine->setFont(checkFont);
    ui_->checkLine->setMouseTracking(true);
    ui_->checkLine->installEventFilter(this);
    ui_->hints[ui_->checkLine] = tr(
        "Verifica dell'etichetta secondo le norme UE sul vino: fai clic per l'elenco dei rilievi.");
    connect(ui_->checkLine, &CheckLine::findingChosen, this, &Editor::GoToLine);
    ui_->checkPause = new QTimer(this);
    ui_->checkPause->setSingleShot(true);
    ui_->checkPause->setInterval(400);
    connect(ui_->checkPause, &QTimer::timeout, this, &Editor::CheckCard);

    // A picture file dropped on the logo box or on the mock-up is loaded as Carica logo does.
    for (QWidget* target : {static_cast<QWidget*>(sfoLogo), static_cast<QWidget*>(ui_->mockup)}) {
        target->setAcceptDrops(true);
        ui_->logoDropTargets.insert(target);
    }

    // The edit boxes, created in ring order so that the tab order is the ring.
    std::map<QString, QLineEdit*> boxByName;
    for (const EditBoxSpec& entry : EditBoxes) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QLatin1String(entry.Name));
        box->setGeometry(placed(entry.Name));
        // The price box may show more than can be typed (fifteen nines become 18 characters),
        // so its limit applies to what the user puts in, not to the normalised text.
        if (entry.Field != PriceField) {
            box->setMaxLength(SchedaFields[entry.Field].Capacity);
        } else {
            ui_->priceLimit = new PriceInput(PriceTypingLimit, box);
            box->setValidator(ui_->priceLimit);
        }
        QFont font(QStringLiteral("Verdana"));
        font.setPixelSize(entry.FontPixels);
        font.setBold(true);
        box->setFont(font);
        box->setAlignment(entry.Alignment);
        box->setStyleSheet(
            QString::fromLatin1(BoxStyle) +
            (entry.Colour.isValid()
                 ? QStringLiteral("QLineEdit { color: %1; }").arg(entry.Colour.name())
                 : QString()));
        // A pointer over a box names its line in the hint line (below), never the background's.
        box->setAttribute(Qt::WA_NoMousePropagation);
        box->setMouseTracking(true);
        box->installEventFilter(this);
        ui_->boxes[entry.Field] = box;
        boxByName[QLatin1String(entry.Name)] = box;
        connect(box, &QLineEdit::textEdited, this,
                [this, field = entry.Field] { WarnUnstorable(field); });
        connect(box, &QLineEdit::textChanged, this, &Editor::RefreshMockup);
        if (const QString placeholder = FieldPlaceholder(entry.Field); !placeholder.isEmpty()) {
            box->setPlaceholderText(placeholder);
            ui_->hints[box] = placeholder;
        }
        if (entry.Preview) {
            QLabel* preview = previews[QLatin1String(entry.Preview)];
            ui_->previewOf[entry.Field] = preview;
            connect(box, &QLineEdit::textChanged, preview,
                    [preview](const QString& text) { preview->setText(TrimText(text)); });
        }
    }
    for (const EditBoxSpec& entry : EditBoxes)
        ui_->enterNext[boxByName[QLatin1String(entry.Name)]] = boxByName[QLatin1String(entry.Next)];
    for (std::size_t i = 1; i < EditBoxes.size(); ++i)
        setTabOrder(boxByName[QLatin1String(EditBoxes[i - 1].Name)],
                    boxByName[QLatin1String(EditBoxes[i].Name)]);

    // The attachment fields: hidden, but part of the card.
    for (std::size_t f = BoxCount; f < FieldCount; ++f) {
        auto* hidden = new QLabel(panel);
        hidden->setTextFormat(Qt::PlainText);
        hidden->setObjectName(QStringLiteral("lbl") + QLatin1String(SchedaFields[f].Name));
        hidden->hide();
        ui_->hidden[f - BoxCount] = hidden;
    }

    // The hint line.
    Shape* shpInfo = background("shpInfo", placed("shpInfo"));
    shpInfo->setFill(HintBlue);
    shpInfo->setBorder(HintBlue);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(12);
    ui_->panInfo = new QLabel(tr("Pronto per archiviare una nuova scheda..."), panel);
    ui_->panInfo->setObjectName(QStringLiteral("panInfo"));
    ui_->panInfo->setTextFormat(Qt::PlainText);
    ui_->panInfo->setFont(tahoma);
    ui_->panInfo->move(24, 649);
    ui_->panInfo->adjustSize();
    ui_->panInfo->setAttribute(Qt::WA_NoMousePropagation);
    QPalette white = ui_->panInfo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui_->panInfo->setPalette(white);

    // Where Save parks the focus, so the box being edited finishes first. Never seen.
    ui_->btnFocus = new QPushButton(panel);
    ui_->btnFocus->setObjectName(QStringLiteral("btnFocus"));
    ui_->btnFocus->setFocusPolicy(Qt::NoFocus);
    ui_->btnFocus->setGeometry(0, 0, 0, 0);
    ui_->btnFocus->setFlat(true);

    FormCreate();
}

Editor::~Editor() = default;

void Editor::FormCreate() {
    SetProcessFormats();
}

void Editor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradient(painter, rect(), WindowTop);
}

void Editor::resizeEvent(QResizeEvent* event) {
    ui_->panContainer->move(std::max(0, (width() - PanelSize.width()) / 2),
                            std::max(0, (height() - PanelSize.height()) / 2));
    QWidget::resizeEvent(event);
}

void Editor::showEvent(QShowEvent* event) {
    // A window coming back from the task bar is not a new showing.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void Editor::FormShow() {
    ui_->eLabelBase = ReadELabelBase(programFolder_);
    ClearScreen();
}

void Editor::closeEvent(QCloseEvent* event) {
    // The price box is left too. A changed card is saved only if the user says so; the start
    // menu comes back.
    if (ui_->boxes[PriceField]->hasFocus())
        txtPrezzoExit();
    if (!MayLeaveCard()) {
        event->ignore();
        return;
    }
    event->accept();
    emit left();
}

bool Editor::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (const auto hint = ui_->hints.find(watched); hint != ui_->hints.end()) {
            SetHint(hint->second);
            return true;
        }
        if (ui_->backgrounds.count(watched)) {
            SetHint(QString());
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const auto next = ui_->enterNext.find(watched); next != ui_->enterNext.end()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                next->second->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (watched == ui_->boxes[PriceField])
                return txtPrezzoKeyDown(key);
        }
        break;
    case QEvent::FocusOut:
        // The box is left for another control. Its context menu or another window taking the
        // focus for a while is no leaving: the user comes back to go on typing (or to paste).
        if (watched == ui_->boxes[PriceField]) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                txtPrezzoExit();
        }
        break;
    case QEvent::KeyRelease:
        // The mock-up follows each keystroke; text changes refresh it too.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            RefreshPreview(box);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (ui_->logoDropTargets.count(watched)) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            if (urls.size() != 1 || !urls.first().isLocalFile())
                return false;
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop)
                LoadLogoFile(urls.first().toLocalFile());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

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
    const std::unique_ptr<Report> back = FilledBack(ui_->mockup->label());
    const CardPlace place = Place();
    ui_->checkLine->ShowFindings(CheckLabel(ui_->mockup->label(), Card(), back.get(),
                                            back ? &ui_->backLabel : nullptr, &place));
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
    if (field < BoxCount)
        ui_->boxes[field]->setText(text);
    else
        ui_->hidden[field - BoxCount]->setText(text);
}

QString Editor::Position() const {
    return TrimText(ui_->lblPosizione->text());
}

void Editor::SetPosition(const QString& position) {
    ui_->lblPosizione->setText(position);
}

void Editor::ClearScreen() {
    for (std::size_t field = 0; field < FieldCount; ++field)
        SetFieldText(field, QString());
    ui_->boxes[PriceField]->setText(QStringLiteral("0,00"));
    for (QLabel* preview : ui_->previewOf) {
        if (preview)
            preview->clear();
    }
    ui_->imgFoto->setPicture(imgBianco_);
    ui_->backLabel = {};
    SetPosition(QString());
    ui_->boxes[0]->setFocus(Qt::OtherFocusReason);
    MarkUnchanged();
}

void Editor::ShowCard(const TScheda& card, int position) {
    for (std::size_t field = 0; field < FieldCount; ++field)
        SetFieldText(field, LoadText(card, field));
    SetPosition(QString::number(position));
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

void Editor::WarnUnstorable(std::size_t field) {
    const QStringList missing = Unstorable(FieldText(field));
    if (!missing.isEmpty())
        SetHint(tr("%1: il carattere %2 non può essere archiviato e diventerà \"?\".")
                    .arg(FieldCaption(field), missing.join(u' ')));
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

    const bool stored = !Position().isEmpty();
    int position = 0;
    try {
        // The archive stays locked only while the card is written, never while a box is open.
        Archive archive = OpenArchive(programFolder_, orientation_, ArchiveAccess::Write);
        const TScheda card = Card();
        if (stored) {
            position = Position().toInt();
            archive.WriteCard(position, card);
        } else {
            position = archive.AppendCard(card);
        }
        archive.Close();
        SetPosition(QString::number(position));
    } catch (const FileError&) {
        ShowAccessError();
        return false;
    }

    // The card is stored. If its logo or its back label cannot be written the user keeps them
    // on the screen and is told, so a later Save can still store them.
    const QImage storedLogo = ui_->unchangedLogo;
    const BackLabel storedBackLabel = ui_->unchangedBackLabel;
    MarkUnchanged();
    // The check looks anew: the card has a position now, which names its e-label page.
    ui_->checkPause->start();
    // The logo file is written only when it has to change: each write encodes the JPEG anew,
    // losing a little, and a kept file the editor could not read stays for another program.
    const QString logoKey = QString::number(position);
    const bool logoSaved = (stored && ui_->imgFoto->picture() == storedLogo &&
                            QFileInfo::exists(LogoPath(programFolder_, orientation_, logoKey))) ||
                           SaveLogo(programFolder_, orientation_, logoKey, ui_->imgFoto->picture());
    // A card without a back label gets no file; one that had a file gets it emptied.
    const bool backSaved =
        (ui_->backLabel == BackLabel() &&
         !QFileInfo::exists(BackLabelPath(programFolder_, orientation_, position))) ||
        WriteBackLabel(programFolder_, orientation_, position, ui_->backLabel);
    if (!logoSaved || !backSaved) {
        // Its texts are stored, the rest is not: leaving still asks.
        if (!logoSaved)
            ui_->unchangedLogo = storedLogo;
        if (!backSaved)
            ui_->unchangedBackLabel = storedBackLabel;
        const QString unsaved = logoSaved   ? tr("la retro-etichetta")
                                : backSaved ? tr("il logo")
                                            : tr("il logo e la retro-etichetta");
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: la scheda è stata salvata in archivio, ma non è stato "
                       "possibile salvarne %1.\n\r\n\rAccertarsi di possedere i privilegi di "
                       "scrittura nella cartella di installazione del programma.")
                        .arg(unsaved));
        return true;
    }
    if (stored)
        ShowMessage(
            this, MessageKind::Information,
            tr("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    else
        ShowMessage(this, MessageKind::Information,
                    tr("La scheda corrente è stata inserita in archivio."));
    return true;
}

void Editor::Navigate(const std::function<int(int count)>& choose) {
    int target = Stay;
    try {
        target = choose(OpenArchive(programFolder_, orientation_).CardCount());
        // Asked only when another card is to be shown, with the archive closed again.
        if (target > 0 && MayLeaveCard())
            LoadCard(OpenArchive(programFolder_, orientation_).ReadCard(target), target);
    } catch (const FileError&) {
        ShowAccessError();
        return;
    }
    if (target == ArchiveEmpty)
        ShowMessage(this, MessageKind::Information, tr("L'archivio non contiene nessuna scheda."));
}

void Editor::cmdPrimoClick() {
    Navigate([](int count) { return count == 0 ? ArchiveEmpty : 1; });
}

void Editor::cmdUltimoClick() {
    Navigate([](int count) { return count == 0 ? ArchiveEmpty : count; });
}

void Editor::cmdAvantiClick() {
    Navigate([this](int count) {
        // A new card counts as standing before card 1.
        const int position = Position().isEmpty() ? 0 : Position().toInt();
        if (count == 0) {
            SetPosition(QString());
            return ArchiveEmpty;
        }
        return position < count ? position + 1 : Stay;
    });
}

void Editor::cmdIndietroClick() {
    Navigate([this](int count) {
        if (Position() == QStringLiteral("1"))
            return Stay;
        if (count == 0)
            return ArchiveEmpty;
        // A new card leads to the first card, not the last.
        return Position().isEmpty() ? 1 : std::max(Position().toInt() - 1, 1);
    });
}

void Editor::cmdEsciClick() {
    close();
}

bool Editor::txtPrezzoKeyDown(const QKeyEvent* key) {
    // Tab belongs to the window; editing keys pass; otherwise only digits and the comma.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return false;
    default:
        break;
    }
    const QString typed = key->text();
    const bool command =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (command || typed.size() != 1 || !typed[0].isPrint())
        return true; // a key that types nothing: nothing is lost
    // The box's PriceInput makes a period (from the keypad too) the comma, and stops typing at
    // fifteen characters.
    if ((typed[0] >= u'0' && typed[0] <= u'9') || typed[0] == u',' || typed[0] == u'.')
        return false;
    SetHint(PriceHint());
    return true;
}

void Editor::txtPrezzoExit() {
    QLineEdit* box = ui_->boxes[PriceField];
    // Pasted text may hold what no amount does; it is not dropped without a word.
    if (!IsAmount(box->text()))
        SetHint(PriceHint());
    ui_->priceLimit->SetText(box, NormalisePrice(box->text()));
}

QString Editor::PriceHint() const {
    return tr("Il prezzo accetta solo cifre e una virgola");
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

LabelToPrint Editor::Label() const {
    LabelToPrint label;
    label.orientation = orientation_;
    label.programFolder = programFolder_;
    label.text = [this](const QString& view) {
        return PreviewText(view);
    };
    label.logo = Logo();
    label.backLabel = [this](const Report& filled) {
        return FilledBack(filled);
    };
    // The preview checks the card as a save would store it, beside the labels it shows.
    label.previewPanel = [card = Card(), back = ui_->backLabel,
                          place = Place()](const Report& filled, const Report* filledBack) {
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

void Editor::LoadCard(const TScheda& card, int position) {
    ShowCard(card, position);
    LoadLogoFor(position);
    LoadBackLabelFor(position);
    MarkUnchanged();
    RefreshMockup();
}

void Editor::cmdTrovaClick() {
    TrovaEtichette frmTrova(orientation_, programFolder_, this);
    if (frmTrova.exec() == QDialog::Accepted)
        if (const std::optional<ChosenCard> chosen = frmTrova.Chosen(); chosen && MayLeaveCard())
            LoadCard(chosen->card, chosen->position);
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
