// A drag on the design screen, as a winery moves the name about its label: each step of the
// mouse moves the box, snaps it, and draws the label anew through the print's own painter with
// the guide lines. Reported in milliseconds against the 16 ms of one frame at 60 Hz, and as a
// ratio to a mouse move over a bare widget that repaints (what a step costs with no label at
// all), both measured in this run: for the standard design and for a design of the winery's
// with an A4 artwork at 300 dpi, a bleed and two pictures.
#include "DetailedPicture.h"
#include "TimeReporter.h"
#include "design/Design.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignScreen.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

DesignCanvas* Standard = nullptr;
DesignCanvas* Artwork = nullptr;
QWidget* Bare = nullptr;

// One step of a drag under way: the mouse moves a few pixels, back and forth, and the canvas
// is painted now, as the next frame would.
void DragStep(QWidget* canvas, QPoint from, int& step) {
    step = (step + 1) % 20;
    QTest::mouseMove(canvas, from + QPoint(4 * (step < 10 ? step : 20 - step), 2));
    canvas->repaint();
}

void Drag(benchmark::State& state, DesignCanvas* canvas) {
    // The name's box, pressed in its middle.
    const QPoint from =
        canvas->ToWidget(canvas->design().box(QStringLiteral("txtNome"))->mm.center()).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    int step = 0;
    for (auto _ : state)
        DragStep(canvas, from, step);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from);
}

void BM_StandardDrag(benchmark::State& state) {
    Drag(state, Standard);
}

void BM_ArtworkDrag(benchmark::State& state) {
    Drag(state, Artwork);
}

void BM_BareMove(benchmark::State& state) {
    int step = 0;
    for (auto _ : state)
        DragStep(Bare, QPoint(100, 100), step);
}

BENCHMARK(BM_StandardDrag)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArtworkDrag)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::unique_ptr<DesignScreen> Screen(const QDir& folder, const QString& design) {
    TScheda card;
    auto screen = std::make_unique<DesignScreen>(DesignScreenCard{
        folder, Orientation::Verticale, design,
        [](const QString& preview) {
            return preview == u"titNome" ? QStringLiteral("Barolo Riserva") : QString();
        },
        DetailedPicture(QSize(1098, 461)), card});
    screen->resize(1280, 800);
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        std::printf("the design screen was never shown: the figures below mean nothing\n");
    return screen;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QDir folder(temp.path());
    const QDir designs = DesignFolder(folder, Orientation::Verticale);
    designs.mkpath(QStringLiteral("."));
    DetailedPicture(QSize(2480, 3508)).save(designs.filePath(QStringLiteral("carta.png")));
    DetailedPicture(QSize(600, 600)).save(designs.filePath(QStringLiteral("medaglia.png")));
    DetailedPicture(QSize(800, 300)).save(designs.filePath(QStringLiteral("stemma.png")));
    QFile file(designs.filePath(QStringLiteral("Cantina.ini")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[Modello]\nSfondo=carta.png\nAbbondanza=3\n"
                   "[Immagine1]\nImmagine=medaglia.png\nX=70\nY=90\nLarghezza=20\nAltezza=20\n"
                   "[Immagine2]\nImmagine=stemma.png\nX=5\nY=90\nLarghezza=30\nAltezza=12\n") < 0)
        std::printf("the design was not written: the figures below mean nothing\n");
    file.close();

    const auto standard = Screen(folder, QString());
    const auto artwork = Screen(folder, QStringLiteral("Cantina"));
    Standard = standard->findChild<DesignCanvas*>(QStringLiteral("imgModello"));
    Artwork = artwork->findChild<DesignCanvas*>(QStringLiteral("imgModello"));
    QWidget bare;
    bare.resize(600, 400);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        std::printf("the bare widget was never shown: the figures below mean nothing\n");
    Bare = &bare;

    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double standardMs = reporter.seconds["BM_StandardDrag"].real * 1e3;
    const double artworkMs = reporter.seconds["BM_ArtworkDrag"].real * 1e3;
    const double bareMs = reporter.seconds["BM_BareMove"].real * 1e3;
    if (standardMs > 0 && bareMs > 0)
        std::printf("\nA step of a drag on the design screen, standard design: %.2f ms, %.2fx the "
                    "16 ms of a frame, %.1fx a mouse move over a bare widget (%.3f ms)\n",
                    standardMs, standardMs / 16.0, standardMs / bareMs, bareMs);
    if (artworkMs > 0 && bareMs > 0)
        std::printf("The same in a design with an A4 300-dpi artwork, a bleed and two pictures: "
                    "%.2f ms, %.2fx the 16 ms of a frame, %.1fx a mouse move over a bare widget\n",
                    artworkMs, artworkMs / 16.0, artworkMs / bareMs);
    return 0;
}
