#include "Editor.h"

#include "EditorControls.h"
#include "EditorLayout.h"
#include "LabelMockup.h"
#include "Price.h"
#include "archive/AnsiText.h"
#include "design/LabelTemplate.h"
#include "labelcheck/CheckLine.h"
#include "platform/ProcessFormats.h"
#include "widgets/Artwork.h"
#include "widgets/InputLimit.h"
#include "widgets/Picture.h"
#include "widgets/Shape.h"

#include <QCloseEvent>
#include <QDropEvent>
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
constexpr int PriceTypingLimit = 15;

QString AssetPath(const char* name) {
    return QStringLiteral(":/assets/editor/%1.svg").arg(QLatin1String(name));
}

const char* Suffix(Orientation orientation) {
    return orientation == Orientation::Verticale ? "verticale" : "orizzontale";
}

// The resting look of a box is white with a sky-blue border; the box with the focus turns yellow.
// A price that is no amount keeps its text and shows it: a red border, and a pink box at rest.
const char* BoxStyle =
    "QLineEdit { background: #FFFFFF; border: 1px solid #87CEEB; padding: 0 2px; }"
    "QLineEdit[noAmount=\"true\"] { background: #FFE4E1; border: 2px solid #D00000;"
    " padding: 0 1px; }"
    "QLineEdit:focus, QLineEdit[noAmount=\"true\"]:focus { background: #FFFF00; }";

// What the user puts into the price box, however it arrives: a period is the decimal mark as
// much as the comma is, a second comma is refused (`refused` says so), and at most fifteen
// characters come in.
class PriceInput : public InputLimit {
public:
    PriceInput(QLineEdit* box, std::function<void()> refused)
        : InputLimit(PriceTypingLimit, box)
        , refused_(std::move(refused)) {}

    State validate(QString& input, int& position) const override {
        input.replace(u'.', u',');
        // Measured against the text before, so a card that came with two commas can still be
        // mended comma by comma.
        const qsizetype commas = input.count(u',');
        if (commas > 1 && commas > Before().count(u',')) {
            refused_();
            return Invalid;
        }
        return InputLimit::validate(input, position);
    }

private:
    std::function<void()> refused_;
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
    // Under the position, the word that tells a withdrawn card from the others.
    QFont markFont(QStringLiteral("Verdana"));
    markFont.setPixelSize(10);
    markFont.setBold(true);
    ui_->lblRitirata = label("lblRitirata", tr("RITIRATA"), QPoint(619, 58), markFont);
    ui_->lblRitirata->setFixedSize(74, 13);
    ui_->lblRitirata->setAlignment(Qt::AlignCenter);
    QPalette brick = ui_->lblRitirata->palette();
    brick.setColor(QPalette::WindowText, QColor(0xAE, 0x3A, 0x28));
    ui_->lblRitirata->setPalette(brick);
    ui_->lblRitirata->hide();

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
    // Beside it, withdrawing the card; on a withdrawn card the same command puts it back.
    const QRect ritiraPlace = placed("cmdRitira");
    ui_->cmdRitira = picture("cmdRitira", AssetPath("cmd_ritira"), ritiraPlace);
    ui_->cmdRitira->setClickable(true);
    ui_->cmdRitira->setMouseTracking(true);
    ui_->cmdRitira->installEventFilter(this);
    ui_->withdrawPicture = ui_->cmdRitira->picture();
    ui_->restorePicture =
        Artwork(AssetPath("cmd_ripristina"), ritiraPlace.size(), devicePixelRatio());
    const QKeySequence ritiraKeys(QStringLiteral("Ctrl+Shift+Del"));
    const QString ritiraKeyText =
        QStringLiteral("  (%1)").arg(ritiraKeys.toString(QKeySequence::PortableText));
    ui_->withdrawHint =
        tr("Ritira la scheda: resta in archivio con i suoi file, ma non compare "
           "più scorrendo l'archivio, in Trova, nelle stampe e nell'esportazione.") +
        ritiraKeyText;
    ui_->restoreHint = tr("Rimette in uso la scheda ritirata.") + ritiraKeyText;
    ui_->hints[ui_->cmdRitira] = ui_->withdrawHint;
    connect(new QShortcut(ritiraKeys, this), &QShortcut::activated, ui_->cmdRitira,
            &Picture::clicked);
    connect(ui_->cmdRitira, &Picture::clicked, this, &Editor::cmdRitiraClick);
    label("lblModello", tr("Modello:"), placed("lblModello").topLeft(), verdana);
    CreateDesignBox(panel, placed("cboModello"));
    Picture* cmdModello = picture("cmdModello", AssetPath("cmd_modello"), placed("cmdModello"));
    cmdModello->setClickable(true);
    cmdModello->setMouseTracking(true);
    cmdModello->installEventFilter(this);
    const QKeySequence modelloKeys(QStringLiteral("Ctrl+M"));
    ui_->hints[cmdModello] =
        tr("Disegna il modello dell'etichetta di questa scheda: dove e come si stampa ogni "
           "testo, lo sfondo, i testi e le immagini fissi.") +
        QStringLiteral("  (%1)").arg(modelloKeys.toString(QKeySequence::PortableText));
    connect(new QShortcut(modelloKeys, this), &QShortcut::activated, cmdModello, &Picture::clicked);
    connect(cmdModello, &Picture::clicked, this, &Editor::cmdModelloClick);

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
    connect(ui_->checkLine, &CheckLine::remedyChosen, this, &Editor::UseAdaptedDesign);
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
            ui_->priceLimit = new PriceInput(box, [this] { SetHint(PriceHint()); });
            // Mended into an amount, the box loses its mark at once; it gets one only when
            // left (or set by the program), not while the user is still typing.
            connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (IsAmount(text))
                    MarkPrice();
            });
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
        // Refused before it lands: a text moved from another box stays there.
        if (watched == ui_->boxes[PriceField] &&
            PriceRefusesDrop(*static_cast<QDropEvent*>(event))) {
            event->ignore();
            SetHint(PriceHint());
            return true;
        }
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
