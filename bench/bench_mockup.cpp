// A keystroke in the editor, as the user types into the name of a card that has a logo: the box
// takes the key and the mock-up draws the label anew through the print's own painter. Reported
// in milliseconds against the 16 ms of one frame at 60 Hz, and as a ratio to the same keystroke
// in a bare text box (what typing costs with no mock-up at all), both measured in this run; the
// same for a card in a design of the winery's, with an A4 artwork at 300 dpi and two pictures.
#include "DetailedPicture.h"
#include "TimeReporter.h"
#include "archive/Archive.h"
#include "archive/Logo.h"
#include "editor/Editor.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

Editor* Shown = nullptr;
Editor* Designed = nullptr;
QLineEdit* Bare = nullptr;

// A logo as a winery's designer sends it: the most the box prints at 300 dpi, full of detail.
QImage Photo() {
    return DetailedPicture(QSize(1098, 461));
}

// Types one key and has the widget painted now, as the next frame would.
void Keystroke(QLineEdit* box, QWidget* painted, bool& grow) {
    if (grow)
        QTest::keyClick(box, Qt::Key_A);
    else
        QTest::keyClick(box, Qt::Key_Backspace);
    grow = !grow;
    painted->repaint();
}

void BM_EditorKeystroke(benchmark::State& state) {
    auto* box = Shown->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* mockup = Shown->findChild<QWidget*>(QStringLiteral("imgEtichetta"));
    bool grow = true;
    for (auto _ : state)
        Keystroke(box, mockup, grow);
}

void BM_DesignKeystroke(benchmark::State& state) {
    auto* box = Designed->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    auto* mockup = Designed->findChild<QWidget*>(QStringLiteral("imgEtichetta"));
    bool grow = true;
    for (auto _ : state)
        Keystroke(box, mockup, grow);
}

void BM_BareBoxKeystroke(benchmark::State& state) {
    bool grow = true;
    for (auto _ : state)
        Keystroke(Bare, Bare, grow);
}

BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DesignKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareBoxKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QDir programFolder(folder.path());
    {
        Archive archive = OpenArchive(programFolder, Orientation::Verticale, ArchiveAccess::Write);
        TScheda card;
        const QStringList texts = {QStringLiteral("Barolo"),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QStringLiteral("CANTINA COLLE DEI GELSI"),
                                   QStringLiteral("Barolo"),
                                   QStringLiteral("Denominazione di Origine Controllata"),
                                   QStringLiteral("Imbottigliato all'origine da Gelsi - Alba"),
                                   QStringLiteral("Prodotto in Italia"),
                                   QStringLiteral("750 ml e"),
                                   QStringLiteral("14% vol"),
                                   QStringLiteral("Contiene solfiti"),
                                   QStringLiteral("Lotto L24-07")};
        for (int field = 0; field < texts.size(); ++field)
            StoreText(card, std::size_t(field), texts[field]);
        archive.AppendCard(card);
        archive.AppendCard(card);
    }
    SaveLogo(programFolder, Orientation::Verticale, QStringLiteral("1"), Photo());
    SaveLogo(programFolder, Orientation::Verticale, QStringLiteral("2"), Photo());
    // The second card in a design with an A4 artwork at 300 dpi and two pictures.
    programFolder.mkpath(QStringLiteral("Modelli_Etichette_Verticali"));
    const QDir designs(programFolder.filePath(QStringLiteral("Modelli_Etichette_Verticali")));
    Photo().scaled(2480, 3508).save(designs.filePath(QStringLiteral("carta.png")));
    Photo().scaled(600, 600).save(designs.filePath(QStringLiteral("medaglia.png")));
    Photo().scaled(800, 300).save(designs.filePath(QStringLiteral("stemma.png")));
    {
        QFile design(designs.filePath(QStringLiteral("Cantina.ini")));
        design.open(QIODevice::WriteOnly);
        design.write("[Modello]\nSfondo=carta.png\nAbbondanza=3\n"
                     "[Immagine1]\nImmagine=medaglia.png\nX=70\nY=90\nLarghezza=20\nAltezza=20\n"
                     "[Immagine2]\nImmagine=stemma.png\nX=5\nY=90\nLarghezza=30\nAltezza=12\n");
        programFolder.mkpath(QStringLiteral("Retro_Etichette_Verticali"));
        QFile card(programFolder.filePath(QStringLiteral("Retro_Etichette_Verticali/Retro_2.ini")));
        card.open(QIODevice::WriteOnly);
        card.write("[Modello]\nNome=Cantina\n");
    }
    Editor designed(Orientation::Verticale, programFolder);
    designed.show();
    if (!QTest::qWaitForWindowExposed(&designed))
        std::printf("the second editor was never shown: the figures below mean nothing\n");
    QTest::mouseClick(designed.findChild<QWidget*>(QStringLiteral("cmdUltimo")), Qt::LeftButton);
    Designed = &designed;
    Editor editor(Orientation::Verticale, programFolder);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor))
        std::printf("the editor was never shown: the figures below mean nothing\n");
    QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("cmdPrimo")), Qt::LeftButton);
    QLineEdit bare;
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        std::printf("the bare box was never shown: the figures below mean nothing\n");
    // The paint of a keystroke must reach the mock-up: check it once.
    auto* mockup = editor.findChild<QWidget*>(QStringLiteral("imgEtichetta"));
    if (!mockup || !mockup->isVisible() || mockup->visibleRegion().isEmpty())
        std::printf("the mock-up is not on the screen: the figures below mean nothing\n");
    Shown = &editor;
    Bare = &bare;

    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double editorMs = reporter.seconds["BM_EditorKeystroke"].real * 1e3;
    const double bareMs = reporter.seconds["BM_BareBoxKeystroke"].real * 1e3;
    const double designMs = reporter.seconds["BM_DesignKeystroke"].real * 1e3;
    if (editorMs > 0 && bareMs > 0)
        std::printf("\nA keystroke with the mock-up redrawn (logo %dx%d): %.2f ms, %.2fx the 16 ms "
                    "of a frame, %.1fx a keystroke in a bare box (%.3f ms)\n",
                    1098, 461, editorMs, editorMs / 16.0, editorMs / bareMs, bareMs);
    if (designMs > 0 && bareMs > 0)
        std::printf("The same in a design with an A4 300-dpi artwork and two pictures: %.2f ms, "
                    "%.2fx the 16 ms of a frame, %.1fx a keystroke in a bare box\n",
                    designMs, designMs / 16.0, designMs / bareMs);
    return 0;
}
