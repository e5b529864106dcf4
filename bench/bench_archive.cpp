// Reading a whole archive as the search and export screens do (every card, every field through
// LoadText) against reading the same file's bytes raw, in one run. Prints the ratio at the end.
#include "RawRead.h"
#include "archive/Archive.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int CardCount = 100000;

QString ArchiveFile;

// Cards as a winery fills them: most fields short, some accented, attachments mostly empty.
void WriteArchive(const QString& path) {
    const QStringList wines = {QStringLiteral("Barolo"), QStringLiteral("Nebbiolo d'Alba"),
                               QStringLiteral("Verdicchio dei Castelli di Jesi"),
                               QStringLiteral("Passito di Pantelleria"),
                               QStringLiteral("Caff\u00e8 Sport")};
    Archive archive = OpenArchive(path, ArchiveAccess::Write);
    for (int i = 0; i < CardCount; ++i) {
        TScheda card;
        const QString wine = wines[i % wines.size()];
        StoreText(card.Prodotto, wine + QStringLiteral(" %1").arg(i));
        StoreText(card.Imbottigliatore, QStringLiteral("Cantina Sociale di Monforte"));
        StoreText(card.Lotto, QStringLiteral("L%1").arg(2025000 + i));
        StoreText(card.Prezzo, QStringLiteral("%1,50").arg(i % 90));
        StoreText(card.Cima, QStringLiteral("Denominazione di Origine Controllata e Garantita"));
        StoreText(card.Nome, wine);
        StoreText(card.Sottotitolo, QStringLiteral("Riserva"));
        StoreText(card.Rigo01, QStringLiteral("Imbottigliato all'origine"));
        StoreText(card.Rigo02, QStringLiteral("Contiene solfiti"));
        StoreText(card.Rigo03, QStringLiteral("75 cl"));
        StoreText(card.Rigo04, QStringLiteral("14% vol"));
        StoreText(card.Rosso, QStringLiteral("Vendemmia 2021"));
        StoreText(card.Calce, QStringLiteral("Prodotto in Italia"));
        StoreText(card.Note, QStringLiteral("Etichetta per la fiera di Verona, tiratura di prova"));
        if (i % 10 == 0) {
            StoreText(card.File01, QStringLiteral("scheda tecnica %1.pdf").arg(i));
            StoreText(card.Desc01, QStringLiteral("Scheda tecnica"));
        }
        archive.AppendCard(card);
    }
}

void BM_RawRead(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRead(ArchiveFile));
    state.SetBytesProcessed(state.iterations() * qint64(CardCount) * TScheda::Size);
}

void BM_ReadAllCardsLoadText(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype characters = 0;
        OpenArchive(ArchiveFile).ReadAllCards([&](int, const TScheda& card) {
            for (std::size_t f = 0; f < SchedaFields.size(); ++f)
                characters += LoadText(card, f).size();
        });
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * qint64(CardCount) * TScheda::Size);
}

void BM_ReadAllCardsOnly(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype characters = 0;
        OpenArchive(ArchiveFile).ReadAllCards([&](int, const TScheda& card) {
            characters += card.Prodotto.Length;
        });
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_ReadAllCardsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAllCardsLoadText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's mean time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    ArchiveFile = folder.filePath(QStringLiteral("Etichette_Verticali.pro"));
    WriteArchive(ArchiveFile);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.seconds["BM_RawRead"];
    const double cards = reporter.seconds["BM_ReadAllCardsLoadText"];
    if (raw > 0 && cards > 0)
        std::printf("\nReadAllCards + LoadText on %d cards / raw read of the same file: %.2fx "
                    "(aim: at most 2x)\n",
                    CardCount, cards / raw);
    benchmark::Shutdown();
    return 0;
}
