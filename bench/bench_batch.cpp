// `brindora --stampa verticali --copie 100 --pdf` of a card in a design with an A4 artwork at
// 300 dpi and two pictures, against glabels-3-batch printing 100 labels of a comparable design
// (the same artwork, pictures and texts, one label per A4 sheet) in the same run; the standard
// design too. Each program is run afresh three times; the medians and their ratios are printed,
// with each PDF's size and how many picture objects it holds.
#include "archive/Archive.h"
#include "archive/Scheda.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 3;

const QStringList Texts = {QStringLiteral("Barolo"),
                           QStringLiteral("Cantina Colle dei Gelsi"),
                           QStringLiteral("L24-07"),
                           QStringLiteral("0,00"),
                           QStringLiteral("CANTINA COLLE DEI GELSI"),
                           QStringLiteral("Barolo"),
                           QStringLiteral("Denominazione di Origine Controllata"),
                           QStringLiteral("Imbottigliato all'origine da Gelsi - Alba"),
                           QStringLiteral("Prodotto in Italia"),
                           QStringLiteral("750 ml e"),
                           QStringLiteral("14% vol"),
                           QStringLiteral("Contiene solfiti"),
                           QStringLiteral("Lotto L24-07")};

// A picture full of detail, as a designer's artwork is.
QImage Detailed(QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv(seed % 360, 90, 240));
    sky.setColorAt(1, QColor(0xF4, 0xE3, 0xB5));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 600; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37 + seed) % 360, 60, 230));
        painter.drawEllipse(QPointF((i * 97) % size.width(), (i * 53) % size.height()), 20 + i % 40,
                            20 + i % 40);
    }
    return image;
}

// The same label for glabels: artwork, two pictures, the logo and the nine texts where the
// standard layout has them.
QByteArray GlabelsDocument() {
    struct Text {
        const char* x;
        const char* y;
        const char* w;
        const char* h;
        int size;
        bool bold;
        bool italic;
        const char* colour;
        QString text;
    };
    const std::vector<Text> texts = {
        {"2", "1.5", "91", "4", 9, true, false, "0xffffffff", Texts[4]},
        {"1", "51.8", "93", "9", 24, true, false, "0xa52a2aff", Texts[5]},
        {"11", "75", "73", "7", 18, true, true, "0xa52a2aff", Texts[6]},
        {"14", "84", "67", "4.4", 12, false, false, "0x000000ff", Texts[7]},
        {"14", "89.8", "67", "4.4", 12, false, false, "0x000000ff", Texts[8]},
        {"11", "96", "36", "10", 24, false, false, "0x000000ff", Texts[9]},
        {"48", "96", "36", "10", 24, false, false, "0x000000ff", Texts[10]},
        {"1", "62", "93", "4", 10, false, false, "0x000000ff", Texts[11]},
        {"2", "114.5", "91", "4", 9, true, false, "0xffffffff", Texts[12]},
    };
    QByteArray doc =
        "<?xml version=\"1.0\"?>\n"
        "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
        "  <Template brand=\"Brindora\" part=\"Verticale\" size=\"A4\" description=\"95 x 120\">\n"
        "    <Meta category=\"label\"/>\n"
        "    <Label-rectangle id=\"0\" width=\"95mm\" height=\"120mm\" round=\"0mm\" "
        "x_waste=\"0mm\" y_waste=\"0mm\">\n"
        "      <Markup-margin size=\"0mm\"/>\n"
        "      <Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"10mm\" dx=\"95mm\" dy=\"120mm\"/>\n"
        "    </Label-rectangle>\n"
        "  </Template>\n"
        "  <Objects id=\"0\" rotate=\"False\">\n";
    const QByteArray affine = " a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"";
    doc += "    <Object-image x=\"0mm\" y=\"0mm\" w=\"95mm\" h=\"120mm\" src=\"carta.png\"" +
           affine + "/>\n";
    doc += "    <Object-image x=\"1mm\" y=\"10mm\" w=\"93mm\" h=\"39mm\" src=\"logo.png\"" +
           affine + "/>\n";
    doc += "    <Object-image x=\"70mm\" y=\"90mm\" w=\"20mm\" h=\"20mm\" src=\"medaglia.png\"" +
           affine + "/>\n";
    doc += "    <Object-image x=\"5mm\" y=\"90mm\" w=\"30mm\" h=\"12mm\" src=\"stemma.png\"" +
           affine + "/>\n";
    for (const Text& text : texts) {
        doc += QStringLiteral("    <Object-text x=\"%1mm\" y=\"%2mm\" w=\"%3mm\" h=\"%4mm\" "
                              "justify=\"Center\" valign=\"Center\" auto_shrink=\"False\"")
                   .arg(QLatin1String(text.x), QLatin1String(text.y), QLatin1String(text.w),
                        QLatin1String(text.h))
                   .toUtf8() +
               affine + ">\n";
        doc +=
            QStringLiteral("      <Span font_family=\"%1\" font_size=\"%2\" font_weight=\"%3\" "
                           "font_italic=\"%4\" color=\"%5\" line_spacing=\"1\">%6</Span>\n")
                .arg(text.size == 9 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"))
                .arg(text.size)
                .arg(text.bold ? QStringLiteral("Bold") : QStringLiteral("Regular"))
                .arg(text.italic ? QStringLiteral("True") : QStringLiteral("False"))
                .arg(QLatin1String(text.colour), text.text.toHtmlEscaped())
                .toUtf8();
        doc += "    </Object-text>\n";
    }
    doc += "  </Objects>\n  <Merge type=\"None\" src=\"\"/>\n</Glabels-document>\n";
    return doc;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

struct Timing {
    double medianMs = 0;
    qint64 bytes = 0;
    int pictures = 0;
    bool ok = false;
};

// Runs `program` afresh `Runs` times; the median time, and what the last run wrote.
Timing Time(const QString& program, const QStringList& arguments, const QString& folder,
            const QString& pdf) {
    std::vector<double> times;
    Timing timing;
    for (int run = 0; run < Runs; ++run) {
        QFile::remove(pdf);
        QProcess process;
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::printf("%s failed: %s\n", qPrintable(program),
                        process.readAllStandardError().constData());
            return timing;
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    timing.medianMs = times[times.size() / 2];
    timing.bytes = QFileInfo(pdf).size();
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    list.waitForFinished();
    // Picture objects, each counted once however often it is drawn.
    QSet<QString> objects;
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 11)
            objects.insert(columns[10] + u' ' + columns[11]);
    }
    timing.pictures = int(objects.size());
    timing.ok = true;
    return timing;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    QTemporaryDir temp;
    const QDir folder(temp.path());
    const QString program = folder.filePath(QStringLiteral("brindora"));
    if (!QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program)) {
        std::printf("cannot copy the program\n");
        return 1;
    }
    {
        Archive archive = OpenArchive(folder, Orientation::Verticale, ArchiveAccess::Write);
        TScheda card;
        for (int field = 0; field < Texts.size(); ++field)
            StoreText(card, std::size_t(field), Texts[field]);
        archive.AppendCard(card);
    }
    folder.mkpath(QStringLiteral("Logo_Etichette_Verticali"));
    folder.mkpath(QStringLiteral("Modelli_Etichette_Verticali"));
    const QDir designs(folder.filePath(QStringLiteral("Modelli_Etichette_Verticali")));
    const QImage logo = Detailed(QSize(1098, 461), 20);
    logo.save(folder.filePath(QStringLiteral("Logo_Etichette_Verticali/Logo_1.jpg")), "JPG", 90);
    Detailed(QSize(2480, 3508), 40).save(designs.filePath(QStringLiteral("carta.png")));
    Detailed(QSize(600, 600), 80).save(designs.filePath(QStringLiteral("medaglia.png")));
    Detailed(QSize(800, 300), 120).save(designs.filePath(QStringLiteral("stemma.png")));
    logo.save(designs.filePath(QStringLiteral("logo.png")));
    Write(designs.filePath(QStringLiteral("Cantina.ini")),
          "[Modello]\nSfondo=carta.png\n"
          "[Immagine1]\nImmagine=medaglia.png\nX=70\nY=90\nLarghezza=20\nAltezza=20\n"
          "[Immagine2]\nImmagine=stemma.png\nX=5\nY=90\nLarghezza=30\nAltezza=12\n");
    Write(designs.filePath(QStringLiteral("etichetta.glabels")), GlabelsDocument());

    const QString pdf = folder.filePath(QStringLiteral("etichette.pdf"));
    const QStringList print = {QStringLiteral("--stampa"), QStringLiteral("verticali"),
                               QStringLiteral("--copie"),  QStringLiteral("100"),
                               QStringLiteral("--foglio"), QStringLiteral("singolo"),
                               QStringLiteral("--pdf"),    pdf};
    const Timing standard = Time(program, print, folder.path(), pdf);
    const Timing designed =
        Time(program, print + QStringList{QStringLiteral("--modello"), QStringLiteral("Cantina")},
             folder.path(), pdf);
    const auto show = [](const char* what, const Timing& timing) {
        std::printf("%-48s %8.0f ms  %6.1f MB  %d picture objects\n", what, timing.medianMs,
                    timing.bytes / 1e6, timing.pictures);
    };
    show("brindora, standard design, 100 labels", standard);
    show("brindora, design with A4 artwork, 100 labels", designed);
    if (glabels.isEmpty()) {
        std::printf("glabels-3-batch is not installed (package glabels): no ratio\n");
        return 0;
    }
    const Timing other = Time(glabels,
                              {QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-o"),
                               pdf, designs.filePath(QStringLiteral("etichetta.glabels"))},
                              designs.path(), pdf);
    show("glabels-3-batch, comparable design, 100 labels", other);
    if (standard.ok && designed.ok && other.ok)
        std::printf("\nRatios to glabels-3-batch: standard design %.3f, design with artwork %.3f "
                    "(aim: at most 0.2)\n",
                    standard.medianMs / other.medianMs, designed.medianMs / other.medianMs);
    return 0;
}
