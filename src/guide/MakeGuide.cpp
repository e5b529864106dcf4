// Build helper: writes the PDF user guide of the program folder from the program's own help
// texts, with pictures of the real screens drawn offscreen, so the build needs no display.
//
//     brindora_guide <Guida.pdf> [offscreen screen configuration]

#include "GuideDocument.h"
#include "app/Avvio.h"
#include "archive/Archive.h"
#include "archive/Logo.h"
#include "archive/PrintRegister.h"
#include "archive/WholeWrite.h"
#include "attachments/AllegaCartella.h"
#include "backlabel/ELabel.h"
#include "backlabel/RetroEtichetta.h"
#include "design/LabelTemplate.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignScreen.h"
#include "editor/Editor.h"
#include "export/ExpEtichette.h"
#include "export/ImportaSchede.h"
#include "labelcheck/LabelCheck.h"
#include "platform/Settings.h"
#include "printing/LabelPrinting.h"
#include "printing/LabelSheetTab.h"
#include "printing/RegistroStampe.h"
#include "printing/SheetLayout.h"
#include "printing/SheetSettings.h"
#include "printing/StampaEtichetta.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "search/TrovaEtichette.h"
#include "widgets/Artwork.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <functional>
#include <optional>

namespace {

// The sample winery's cards, in record order: product, bottler, lot, price, heading, name,
// subtitle, four lines, the line under the name, footer, notes, three documents, their
// descriptions. Fields left out stay empty.
// clang-format off
const QStringList SampleCards[] = {
    {"Vino rosso DOCG", "Cantina Colle Aureo", "L2304", "12,50",
     "Denominazione di Origine Controllata e Garantita", "Chianti Classico", "Riserva 2019",
     "Imbottigliato all'origine da", "Cantina Colle Aureo - Gaiole (SI)", "13,5% vol", "750 ml e",
     "Sangiovese 90% - Canaiolo 10%", "Contiene solfiti - Prodotto in Italia",
     "24 mesi in botti di rovere",
     "Scheda_tecnica_Chianti.pdf", "Analisi_lotto_L2304.pdf", "",
     "Scheda tecnica del vino", "Certificato di analisi del lotto"},
    {"Vino bianco DOC", "Cantina Colle Aureo", "L2311", "8,90",
     "Denominazione di Origine Controllata", "Vermentino", "Colli di Luni 2023",
     "Imbottigliato da", "Cantina Colle Aureo - Gaiole (SI)", "12,5% vol", "750 ml e",
     "Vermentino 100%", "Contiene solfiti - Prodotto in Italia"},
    {"Spumante", "Cantina Colle Aureo", "L2402", "15,00",
     "Vino spumante di qualità", "Colle Aureo Brut", "Metodo Classico",
     "Imbottigliato da", "Cantina Colle Aureo - Gaiole (SI)", "12% vol", "750 ml e",
     "Chardonnay - Pinot nero", "Contiene solfiti - Prodotto in Italia",
     "36 mesi sui lieviti"},
    {"Liquore", "Distilleria Valle Alta", "L2407", "18,00",
     "Acquavite di vinaccia", "Grappa di Moscato", "Invecchiata 18 mesi",
     "Distillata e imbottigliata da", "Distilleria Valle Alta - Asti", "40% vol", "700 ml e",
     "Da vinacce di Moscato", "Prodotto in Italia"},
};
// clang-format on

void WriteSampleArchive(const QDir& folder) {
    Archive archive = OpenArchive(folder, Orientation::Verticale, ArchiveAccess::Write);
    for (const QStringList& texts : SampleCards) {
        TScheda card;
        for (int field = 0; field < texts.size(); ++field)
            StoreText(card, field, texts[field]);
        archive.AppendCard(card);
    }
    archive.Close();
    if (!SaveLogo(folder, Orientation::Verticale, QStringLiteral("1"),
                  Artwork(QStringLiteral(":/guide/logo_esempio.svg"), QSize(338, 145))))
        throw std::runtime_error("cannot write the sample logo");
}

// The sample folder prints on A4 sheets of four labels, so the print dialog, the preview and
// the test sheet show a sheet of labels.
const SheetFormat SampleSheet{SheetKind::A4Four, {}};

// Lays a screen out at its design size and takes its picture, as the user would see it.
QImage Grab(QWidget& screen, QSize size = {}) {
    if (size.isValid())
        screen.resize(size);
    screen.show();
    QApplication::processEvents();
    const QImage image = screen.grab().toImage();
    if (image.isNull())
        throw std::runtime_error(qPrintable(screen.objectName() + QStringLiteral(": no picture")));
    return image;
}

// Runs `open`, which shows a modal window and waits for it, and takes that window's picture
// once it shows, at `size` (a window the program maximises shown as on a smaller screen, so
// its text stays readable in the guide); then closes it, so `open` returns.
QImage GrabModal(const std::function<void()>& open, QSize size) {
    QImage image;
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !image.isNull())
            return;
        modal->setWindowState(Qt::WindowNoState);
        image = Grab(*modal, size);
        // Closed from an event of its own, outside this timer's call.
        QTimer::singleShot(0, modal, &QWidget::close);
    });
    poll.start();
    open();
    if (image.isNull())
        throw std::runtime_error("a modal window showed no picture");
    return image;
}

// The print dialog of a label as the editor's Stampa shows it, on the tab "Etichette", with
// the sheet `chosen` chosen there (none: the one the folder keeps).
QImage GrabLabelSheetTab(const QDir& folder, QSizeF labelMm, const QString& label, QWidget* parent,
                         std::optional<SheetKind> chosen = std::nullopt) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(label);
    // The file the dialog offers lies in the user's home folder: a sample user's, never the
    // build machine's.
    printer.setOutputFileName(QStringLiteral("/home/cantina/%1.pdf").arg(label));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgStampa"));
    auto* tab = new LabelSheetTab(&dialog, folder, labelMm);
    dialog.setOptionTabs({tab});
    dialog.show();
    QApplication::processEvents();
    // "Opzioni >>" shows the tabs; the user then picks "Etichette".
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
            button->click();
    }
    bool shown = false;
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        if (const int index = tabs->indexOf(tab); index >= 0 && tabs->isVisible()) {
            tabs->setCurrentIndex(index);
            shown = true;
        }
    }
    if (!shown)
        throw std::runtime_error("the print dialog shows no tab Etichette");
    if (chosen) {
        auto* sheet = tab->findChild<QComboBox*>(QStringLiteral("cmbSheet"));
        const int index = sheet ? sheet->findData(int(*chosen)) : -1;
        if (index < 0)
            throw std::runtime_error("the tab Etichette offers no such sheet");
        sheet->setCurrentIndex(index);
        // The line under the sheet says more on a roll: the tab lays itself out for it.
        QApplication::processEvents();
    }
    dialog.adjustSize();
    const QImage image = Grab(dialog);
    dialog.reject();
    return image;
}

// The sample card's back label: a dry red of 13,5% vol, its energy computed from the analysis.
BackLabel SampleBackLabel() {
    BackLabel back;
    back.ingredients = {Ingredient::Term(QStringLiteral("raw.grapes")),
                        Ingredient::Term(QStringLiteral("pres.sulphur_dioxide")),
                        Ingredient::Term(QStringLiteral("acid.tartaric"))};
    back.freeText = QStringLiteral("Da uve raccolte a mano. Servire a 16-18 °C.");
    back[Analyte::Alcohol] = 13.5;
    back[Analyte::Sugar] = 2;
    back[Analyte::Acidity] = 5.5;
    back[Analyte::Glycerol] = 9;
    for (const Nutrient nutrient :
         {Nutrient::Fat, Nutrient::Saturates, Nutrient::Protein, Nutrient::Salt})
        back[nutrient].negligible = true;
    back[Component::Bottle] = QStringLiteral("GL 71");
    back[Component::Closure] = QStringLiteral("FOR 51");
    back[Component::Capsule] = QStringLiteral("C/ALU 90");
    return back;
}

// The sample with a bar code and an electronic label.
BackLabel SampleCodedBackLabel() {
    BackLabel back = SampleBackLabel();
    back.ean = QStringLiteral("8001234567897");
    back.printEan = true;
    back.eLabel = true;
    return back;
}

// A label as printed on paper: its part of the sheet, at 200 dpi.
QImage PrintedLabel(const Report& label, QSizeF labelMm) {
    constexpr int Dpi = 200;
    const QImage sheet = RenderPage(label.preparedPages().front(), Dpi);
    const double dots = Dpi / 25.4;
    QImage image = sheet.copy(QRectF(QPointF(10, 10) * dots, labelMm * dots).toAlignedRect());
    image.setDevicePixelRatio(Dpi / 96.0);
    return image;
}

// A design of the guide's own making in the sample folder, "Colle dei Gelsi", alike in both
// orientations: a cream paper with a burgundy frame as its artwork, the texts in burgundy, a
// motto and a medal, no bands and no ornament.
Design SampleDesign(const QDir& folder, Orientation orientation) {
    if (!folder.mkpath(DesignFolderName(orientation)))
        throw std::runtime_error("cannot make the sample design's folder");
    const QDir designs = DesignFolder(folder, orientation);
    const QColor burgundy(0x6B, 0x1E, 0x2E);
    // The artwork at 300 dpi over the whole label.
    const QSize paperPixels = (LabelSizeMm(orientation) * (300 / 25.4)).toSize();
    QImage paper(paperPixels, QImage::Format_RGB32);
    paper.fill(QColor(0xF6, 0xEE, 0xDC));
    {
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(burgundy, 10));
        painter.drawRect(QRectF(35, 35, paperPixels.width() - 70, paperPixels.height() - 70));
        painter.setPen(QPen(burgundy, 3));
        painter.drawRect(QRectF(60, 60, paperPixels.width() - 120, paperPixels.height() - 120));
    }
    QImage medal(300, 300, QImage::Format_ARGB32);
    medal.fill(Qt::transparent);
    {
        QPainter painter(&medal);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xD4, 0xAF, 0x37));
        painter.setPen(QPen(QColor(0x9C, 0x7A, 0x1C), 12));
        painter.drawEllipse(QRectF(12, 12, 276, 276));
        painter.setPen(QPen(QColor(0x9C, 0x7A, 0x1C), 6));
        painter.drawEllipse(QRectF(60, 60, 180, 180));
    }
    // The same design on each label: the lower label of the horizontal format draws its
    // lines closer, under a smaller logo, and keeps its large lines inside the frame.
    // clang-format off
    const QByteArray places = orientation == Orientation::Verticale
        ? QByteArrayLiteral(
              "[txtCima]\nX=6\nY=7\nLarghezza=68\nColore=#6B1E2E\nAdatta=riduci\n[txtCalce]"
              "\nY=109\nColore=#6B1E2E\n"
              "[imgLogo]\nY=18\nAltezza=26\n[txtNome]\nY=50\nColore=#6B1E2E\n"
              "[txtSottotitolo]\nColore=#6B1E2E\n"
              "[Testo1]\nTesto=Dal 1898\nX=20\nY=44.5\nLarghezza=55\nAltezza=5\n"
              "Corsivo=1\nColore=#6B1E2E\n"
              "[Immagine1]\nImmagine=medaglia.png\nX=78\nY=5\nLarghezza=12\n"
              "Altezza=12\n")
        : QByteArrayLiteral(
              "[txtCima]\nX=6\nY=6.5\nLarghezza=84\nColore=#6B1E2E\nAdatta=riduci\n[txtCalce]"
              "\nY=73.5\nColore=#6B1E2E\n"
              "[imgLogo]\nY=11\nAltezza=12\n[txtNome]\nY=27.5\nColore=#6B1E2E\n"
              "[txtRosso]\nY=37\n[txtSottotitolo]\nY=41.5\nColore=#6B1E2E\n"
              "[txtRigo01]\nY=49\n[txtRigo02]\nY=53.8\n[txtRigo03]\nX=7\nY=62\nLarghezza=47\n"
              "[txtRigo04]\nX=56\nY=62\nLarghezza=47\n"
              "[Testo1]\nTesto=Dal 1898\nX=27.5\nY=23\nLarghezza=55\nAltezza=4.5\n"
              "Corsivo=1\nColore=#6B1E2E\n"
              "[Immagine1]\nImmagine=medaglia.png\nX=92\nY=5\nLarghezza=12\n"
              "Altezza=12\n");
    // clang-format on
    QFile file(designs.filePath(QStringLiteral("Colle dei Gelsi.ini")));
    if (!paper.save(designs.filePath(QStringLiteral("carta.png"))) ||
        !medal.save(designs.filePath(QStringLiteral("medaglia.png"))) ||
        !file.open(QIODevice::WriteOnly) ||
        file.write("[Modello]\nNome=Colle dei Gelsi\nSfondo=carta.png\n"
                   "[Shape51]\nVisibile=0\n[shpTitolo]\nVisibile=0\n[Shape1]\nVisibile=0\n"
                   "[Picture1]\nImmagine=\n" +
                   places) < 0 ||
        !file.flush())
        throw std::runtime_error("cannot write the sample design");
    file.close();
    const DesignRead read = LoadDesign(folder, orientation, QStringLiteral("Colle dei Gelsi"));
    if (read.file != DesignFile::Read || !read.lacking.isEmpty())
        throw std::runtime_error("the sample design does not read");
    return read.design;
}

// The card of the winery of "Colle dei Gelsi", as its editor would hand it to the design
// screen: product, bottler, lot, price, heading, name, subtitle, four lines, the line under
// the name, footer.
TScheda DesignedCard() {
    // clang-format off
    const QStringList texts{
        "Vino rosso DOCG", "Cantina Colle dei Gelsi", "L24-07", "38,00",
        "Denominazione di Origine Controllata e Garantita", "Barolo", "Riserva 2019",
        "Imbottigliato all'origine da", "Colle dei Gelsi - La Morra (CN)", "14% vol",
        "750 ml e", "Nebbiolo 100%", "Contiene solfiti - Lotto L24-07"};
    // clang-format on
    TScheda card;
    for (int field = 0; field < texts.size(); ++field)
        StoreText(card, field, texts[field]);
    return card;
}

// The design screen as the editor's Modello opens it on the card of "Colle dei Gelsi", whose
// design the folder holds, at the size the screen gives itself (1240 x 760, made for a screen
// of 1280 x 800), with the name's box chosen so that its handles and its properties show.
QImage DesignScreenPicture(const QDir& folder, Orientation orientation) {
    const TScheda card = DesignedCard();
    // Each preview label of the editor shows the card field it is named after ("titNome" the
    // field "Nome"), as a loaded card does.
    const auto previewText = [card](const QString& preview) {
        const QString field = preview.mid(3);
        for (std::size_t i = 0; i < SchedaFields.size(); ++i) {
            if (field == QLatin1String(SchedaFields[i].Name))
                return LoadText(card, i);
        }
        return QString();
    };
    DesignScreen frmModello({folder, orientation, QStringLiteral("Colle dei Gelsi"), previewText,
                             Artwork(QStringLiteral(":/guide/logo_gelsi.svg"), QSize(676, 290)),
                             card});
    frmModello.show();
    auto* canvas = frmModello.findChild<DesignCanvas*>(QStringLiteral("imgModello"));
    if (!canvas)
        throw std::runtime_error("the design screen shows no label");
    canvas->SetSelection({QStringLiteral("txtNome")});
    if (canvas->selection() != QStringList{QStringLiteral("txtNome")})
        throw std::runtime_error("the design screen does not choose the name's box");
    // The zoom fits the label once the screen is laid out, and the check answers a moment
    // after the design shows: its line shows the answer.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage image = Grab(frmModello);
    frmModello.hide();
    return image;
}

// A month of the sample winery's prints, as the print register keeps them: the white and the
// grappa on A4 sheets, the red's numbered lot on a roll printer in three goes, the sparkling
// wine's proof in a PDF file and its file for a print shop.
void WriteSampleRegister(const QDir& folder) {
    const QString archive = Info(Orientation::Verticale).ArchiveFile;
    const QString roll = SheetName(SheetKind::Roll);
    const QString red = QStringLiteral("Vino rosso DOCG");
    const auto at = [](int day, int hour, int minute) {
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute, 12));
    };
    // when, archive, card, product, lot, side, copies, numbers, sheet, printer or file,
    // findings, the lot's bottles
    const PrintRecord records[] = {
        {at(3, 9, 30), archive, 2, QStringLiteral("Vino bianco DOC"), QStringLiteral("L2311"),
         QStringLiteral("fronte"), 40, 0, 0, SheetName(SheetKind::A4Four),
         QStringLiteral("Ufficio"), false, 0},
        {at(5, 16, 10), archive, 4, QStringLiteral("Liquore"), QStringLiteral("L2407"),
         QStringLiteral("fronte"), 60, 0, 0, SheetName(SheetKind::AveryL7169),
         QStringLiteral("Ufficio"), false, 0},
        {at(10, 11, 5), archive, 1, red, QStringLiteral("L2304"), QStringLiteral("fronte e retro"),
         1000, 1, 1000, roll, QStringLiteral("Zebra_ZD421"), false, 3000},
        {at(17, 15, 20), archive, 1, red, QStringLiteral("L2304"), QStringLiteral("fronte e retro"),
         1200, 1001, 2200, roll, QStringLiteral("Zebra_ZD421"), false, 3000},
        {at(12, 9, 40), archive, 2, QStringLiteral("Vino bianco DOC"), QStringLiteral("L2311"),
         QStringLiteral("retro"), 40, 0, 0, SheetName(SheetKind::A4Four), QStringLiteral("Ufficio"),
         false, 0},
        {at(20, 17, 35), archive, 3, QStringLiteral("Spumante"), QStringLiteral("L2402"),
         QStringLiteral("fronte e retro"), 1, 0, 0, SheetName(SheetKind::A4Four),
         QStringLiteral("/home/cantina/Brut_prova.pdf"), true, 0},
        {at(24, 10, 45), archive, 3, QStringLiteral("Spumante"), QStringLiteral("L2402"),
         QStringLiteral("fronte"), 1, 0, 0, QStringLiteral("PDF per la tipografia, CMYK"),
         QStringLiteral("/home/cantina/Brut_tipografia.pdf"), true, 0},
        {at(31, 8, 50), archive, 1, red, QStringLiteral("L2304"), QStringLiteral("fronte e retro"),
         800, 2201, 3000, roll, QStringLiteral("Zebra_ZD421"), false, 3000},
    };
    QByteArray text = PrintRegisterHead();
    for (const PrintRecord& record : records)
        text += PrintRecordLine(record);
    QSaveFile file(PrintRegisterPath(folder));
    if (!file.open(QIODevice::WriteOnly) || !WriteWhole(file, text) || !CommitWhole(file))
        throw std::runtime_error("cannot write the sample print register");
}

// The sample winery's wine list as its spreadsheet saves it (";" between fields, decimal
// commas, a quoted line break), to be imported into the vertical archive: a new wine with its
// back label's figures, one already in the archive, a name too long for its line, a price that
// is no amount, and a column no field takes. Returns the file's path.
QString WriteSampleWineList(const QDir& folder) {
    const QByteArray text =
        "Vino;Colore;Cantina;Lotto;Prezzo \xE2\x82\xAC;Etichetta rigo 2;Alcol (% vol);"
        "Zuccheri g/l;Ingredienti;EAN;Bottiglie\r\n"
        "Rosato IGT;rosato;Cantina Colle Aureo;L2501;9.50 \xE2\x82\xAC;Rosato di Toscana;12,5;4;"
        "uve, anidride solforosa;8007654321019;2.400\r\n"
        "Vino rosso DOCG;rosso;Cantina Colle Aureo;L2304;12,50;Chianti Classico;13,5;;;;\r\n"
        "Vino rosso IGT;rosso;Cantina Colle Aureo;L2502;7,90;"
        "Rosso di Toscana Indicazione Geografica Tipica Selezione;13;;;;1.200\r\n"
        "Vin Santo DOC;bianco;Cantina Colle Aureo;L2405;su richiesta;Vin Santo del Chianti;16;;;;"
        "\r\n"
        "\"Vino bianco\nfrizzante\";bianco;Cantina Colle Aureo;L2503;6,50;Bianco frizzante;11;;;;"
        "\r\n";
    const QString path = folder.filePath(QStringLiteral("Listino_vini.csv"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !WriteWhole(file, text) || !CommitWhole(file))
        throw std::runtime_error("cannot write the sample wine list");
    return path;
}

// The test sheet of the sample's sheet format, as printed on paper without correction.
QImage TestSheetPicture(QSizeF labelMm) {
    constexpr int Dpi = 200;
    QImage image = RenderPage(TestSheet(SampleSheet, labelMm, {}, QString()), Dpi);
    image.setDevicePixelRatio(Dpi / 96.0);
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    // Offscreen whatever the environment says: a build machine has no display.
    QByteArray platform("offscreen");
    if (argc > 2)
        platform += ":configfile=" + QByteArray(argv[2]);
    qputenv("QT_QPA_PLATFORM", platform);
    // No print server: the print dialog lists no printer of the build machine, so every build
    // draws the same guide.
    qputenv("CUPS_SERVER", "/nonexistent/brindora-guide/cups.sock");
    QApplication application(argc, argv);
    // Qt's own buttons and dialogs in Italian, as the program shows them.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);
    QTextStream err(stderr);
    if (argc < 2 || argc > 3) {
        err << "usage: brindora_guide <Guida.pdf> [screen configuration]\n";
        return 2;
    }
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    try {
        // The screens show the cards of a sample program folder, never the real one.
        QTemporaryDir sample;
        if (!sample.isValid())
            throw std::runtime_error("no temporary folder");
        const QDir folder(sample.path());
        WriteSampleArchive(folder);
        if (!WriteSheetSettings(folder, SampleSheet, QString(), {}) ||
            !WriteELabelBase(folder, QStringLiteral("https://www.cantinarossi.it/etichette/")))
            throw std::runtime_error("cannot write the sample's print settings");

        Avvio frmAvvio(folder);
        Editor frmVerticali(Orientation::Verticale, folder);
        Grab(frmVerticali, QSize(1016, 713));
        frmVerticali.LoadCard(OpenArchive(folder, Orientation::Verticale).ReadCard(1), 1);
        // The label check answers a moment after the card changes: its line shows the answer.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 800)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        AllegaCartella::EditorSlots editorSlots{};
        const char* slotNames[] = {"lblFile01", "lblFile02", "lblFile03",
                                   "lblDesc01", "lblDesc02", "lblDesc03"};
        for (std::size_t i = 0; i < editorSlots.size(); ++i)
            editorSlots[i] = frmVerticali.findChild<QLabel*>(QLatin1String(slotNames[i]));
        // The label of the card on the screen, filled as the editor's print screens fill it.
        const LabelToPrint label = frmVerticali.Label();
        std::unique_ptr<Report> filled = LabelTemplate(Orientation::Verticale);
        FillLabel(*filled, label.logo, label.text);
        filled->PrepareReport();
        const QSizeF labelMm = LabelSize(filled->preparedPages().front());
        std::unique_ptr<Report> designed =
            LabelTemplate(SampleDesign(folder, Orientation::Verticale));
        // The design screen shows the design on either label.
        SampleDesign(folder, Orientation::Orizzontale);
        FillLabel(*designed, label.logo, label.text);
        designed->PrepareReport();

        // The pictures of the guide, in the order they appear: topic, paragraph they follow,
        // caption, and how the screen is shown.
        const struct {
            HelpTopic Topic;
            int AfterParagraph;
            const char* Caption;
            std::function<QImage()> Take;
        } shots[] = {
            {HelpTopic::General, 1, QT_TRANSLATE_NOOP("Guida", "Il menu iniziale"),
             [&] {
                 return Grab(frmAvvio, QSize(1016, 713));
             }},
            {HelpTopic::Editor, 2,
             QT_TRANSLATE_NOOP("Guida", "La finestra delle etichette verticali con una scheda"),
             [&] {
                 return Grab(frmVerticali);
             }},
            {HelpTopic::Editor, 10, QT_TRANSLATE_NOOP("Guida", "I file allegati alla scheda"),
             [&] {
                 AllegaCartella frmAllegaCartella(editorSlots,
                                                  Info(Orientation::Verticale).AttachmentsMarker,
                                                  folder, &frmVerticali);
                 return Grab(frmAllegaCartella);
             }},
            {HelpTopic::Editor, 11,
             QT_TRANSLATE_NOOP("Guida", "La ricerca delle schede in archivio"),
             [&] {
                 TrovaEtichette frmTrova(Orientation::Verticale, folder, &frmVerticali);
                 return Grab(frmTrova);
             }},
            {HelpTopic::Design, 1,
             QT_TRANSLATE_NOOP("Guida", "La stessa scheda nel modello di una cantina: una grafica "
                                        "di sfondo, i testi in un altro colore, un motto e una "
                                        "medaglia"),
             [&] {
                 return PrintedLabel(*designed, labelMm);
             }},
            {HelpTopic::Design, 2,
             QT_TRANSLATE_NOOP("Guida", "La finestra del modello di un'etichetta verticale, con "
                                        "il riquadro del nome scelto"),
             [&] {
                 return DesignScreenPicture(folder, Orientation::Verticale);
             }},
            {HelpTopic::Design, 2,
             QT_TRANSLATE_NOOP("Guida", "Lo stesso modello su un'etichetta orizzontale"),
             [&] {
                 return DesignScreenPicture(folder, Orientation::Orizzontale);
             }},
            {HelpTopic::Export, 2,
             QT_TRANSLATE_NOOP("Guida", "L'esportazione dell'archivio in Microsoft Excel"),
             [&] {
                 ExpEtichette frmExpVerticali(Orientation::Verticale, folder, &frmVerticali);
                 return Grab(frmExpVerticali);
             }},
            {HelpTopic::Export, 7,
             QT_TRANSLATE_NOOP("Guida", "L'importazione di un elenco di vini da un file CSV: le "
                                        "colonne e i loro campi, le prime righe come entrano "
                                        "nelle schede e il resoconto prima di scrivere"),
             [&] {
                 // Shown as a file of the winery's own, not of the build's temporary folder,
                 // so every build draws the same picture.
                 ImportaSchede frmImporta(Orientation::Verticale, folder,
                                          QStringLiteral("/home/cantina/Listino_vini.csv"),
                                          ReadTable(WriteSampleWineList(folder)), &frmVerticali);
                 // Taller than it opens, so that every column of the file shows.
                 return Grab(frmImporta, QSize(980, 860));
             }},
            {HelpTopic::LabelSheets, 1,
             QT_TRANSLATE_NOOP("Guida", "La scheda Etichette della finestra di stampa, qui con "
                                        "la stampa su file PDF, che non ha correzione"),
             [&] {
                 return GrabLabelSheetTab(folder, labelMm, filled->name(), &frmVerticali);
             }},
            {HelpTopic::LabelSheets, 5,
             QT_TRANSLATE_NOOP("Guida", "Il foglio di prova di un foglio A4 da 4 etichette"),
             [&] {
                 return TestSheetPicture(labelMm);
             }},
            {HelpTopic::LabelSheets, 8,
             QT_TRANSLATE_NOOP("Guida", "La scheda Etichette con il foglio Rotolo: una etichetta "
                                        "per pagina, la pagina grande quanto l'etichetta"),
             [&] {
                 return GrabLabelSheetTab(folder, labelMm, filled->name(), &frmVerticali,
                                          SheetKind::Roll);
             }},
            {HelpTopic::LabelSheets, 13,
             QT_TRANSLATE_NOOP("Guida", "La finestra Registro stampe: le stampe dalla più "
                                        "recente, con i numeri delle bottiglie di un lotto "
                                        "stampato in tre volte"),
             [&] {
                 WriteSampleRegister(folder);
                 RegistroStampe frmRegistroStampe(folder, &frmVerticali);
                 return Grab(frmRegistroStampe, QSize(900, 500));
             }},
            {HelpTopic::LabelCheck, 2,
             QT_TRANSLATE_NOOP("Guida", "L'anteprima della finestra delle etichette e, sotto, "
                                        "la riga del controllo"),
             [&] {
                 const QImage editor = Grab(frmVerticali);
                 const auto place = [&](const char* name) {
                     const QWidget* part = frmVerticali.findChild<QWidget*>(QLatin1String(name));
                     if (!part)
                         throw std::runtime_error(name);
                     return QRect(part->mapTo(&frmVerticali, QPoint(0, 0)), part->size());
                 };
                 const QRect shown =
                     place("btnVerifica").united(place("sfoEtichetta")).adjusted(-4, -4, 4, 0);
                 const qreal ratio = editor.devicePixelRatio();
                 QImage part = editor.copy(
                     QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio)
                         .toRect());
                 part.setDevicePixelRatio(ratio);
                 return part;
             }},
            {HelpTopic::LabelCheck, 3,
             QT_TRANSLATE_NOOP("Guida", "L'anteprima di stampa con il controllo dell'etichetta"),
             [&] {
                 return GrabModal(
                     [&] {
                         ShowLabel(*filled, folder, &frmVerticali,
                                   label.previewPanel(*filled, nullptr));
                     },
                     QSize(960, 760));
             }},
            {HelpTopic::BackLabel, 1,
             QT_TRANSLATE_NOOP("Guida", "La finestra della retro-etichetta"),
             [&] {
                 // The screen as a winery with its codes sees it: Genera pagine and Pubblica
                 // shown, the front's allergen statement told.
                 const RetroContext context{
                     folder,
                     Orientation::Verticale,
                     1,
                     [](QWidget*, const BackLabel&) {},
                     TakeFromFront(*filled, OpenArchive(folder, Orientation::Verticale).ReadCard(1))
                         .allergens,
                     LoadText(OpenArchive(folder, Orientation::Verticale).ReadCard(1).Lotto),
                     [](QWidget*, const BackLabel&) {
                     }};
                 RetroEtichetta frmRetro(SampleCodedBackLabel(), context, &frmVerticali);
                 return Grab(frmRetro);
             }},
            {HelpTopic::BackLabel, 4,
             QT_TRANSLATE_NOOP("Guida", "La retro-etichetta verticale stampata"),
             [&] {
                 const std::unique_ptr<Report> back =
                     FilledBackLabel(Orientation::Verticale, SampleBackLabel(), *filled,
                                     OpenArchive(folder, Orientation::Verticale).ReadCard(1));
                 return PrintedLabel(*back, labelMm);
             }},
            {HelpTopic::BackLabel, 6,
             QT_TRANSLATE_NOOP("Guida", "La retro-etichetta con il codice a barre e "
                                        "l'etichetta elettronica"),
             [&] {
                 const std::unique_ptr<Report> back = FilledBackLabel(
                     Orientation::Verticale, SampleCodedBackLabel(), *filled,
                     OpenArchive(folder, Orientation::Verticale).ReadCard(1),
                     ELabelAddress(
                         ReadELabelBase(folder), Orientation::Verticale, 1,
                         LoadText(OpenArchive(folder, Orientation::Verticale).ReadCard(1).Lotto)));
                 return PrintedLabel(*back, labelMm);
             }},
        };

        GuideTitlePage title;
        title.Pictures = {
            Artwork(QStringLiteral(":/assets/avvio/nome.svg"), QSize(872, 65), 2),
            Artwork(QStringLiteral(":/assets/help/guida_logo.svg"), QSize(587, 69), 2)};
        title.Version = QString::fromUtf8(Settings::ProgramVersion);
        title.Contacts = QStringLiteral("%1  -  %2")
                             .arg(QString::fromUtf8(Settings::WebSiteName),
                                  QString::fromUtf8(Settings::ContactEmail));
        QList<GuidePicture> pictures;
        for (const auto& shot : shots)
            pictures.append({shot.Topic, shot.AfterParagraph,
                             QCoreApplication::translate("Guida", shot.Caption), shot.Take()});

        if (!QDir().mkpath(QFileInfo(output).path()))
            throw std::runtime_error("cannot create the program folder");
        // The old guide stays until the new one is whole.
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || !WriteGuide(file, title, pictures) ||
            !CommitWhole(file))
            throw std::runtime_error(qPrintable(file.errorString()));
        QTextStream(stdout) << output << ": written\n";
        return 0;
    } catch (const std::exception& error) {
        err << output << ": " << error.what() << '\n';
        return 1;
    }
}
