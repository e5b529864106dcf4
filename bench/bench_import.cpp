// Importing a winery's wine list of 1 000 rows, as a CSV file and as an .xlsx workbook (written
// here with the program's own export), from reading the file to the cards and back labels in
// the archive, against the aim of one second; the CSV's reading alone against a raw read of its
// bytes, in the same run. Prints the times and ratios at the end.
#include "RawRead.h"
#include "TimeReporter.h"
#include "archive/Archive.h"
#include "export/CardImport.h"
#include "export/ExportGrid.h"
#include "export/Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int RowCount = 1000;

QTemporaryDir* Folder = nullptr;

QString Path(const QString& name) {
    return Folder->filePath(name);
}

// The list as a cellar program exports it: every card field and the back label's main ones,
// accented names, decimal commas, quoted texts holding the separator.
QByteArray WineList() {
    const QStringList wines = {QStringLiteral("Barolo"), QStringLiteral("Nebbiolo d'Alba"),
                               QStringLiteral("Verdicchio dei Castelli di Jesi"),
                               QStringLiteral("Ros\u00e9 del Garda"),
                               QStringLiteral("Passito di Pantelleria")};
    QString text = QStringLiteral(
        "Vino;Cantina;Lotto;Prezzo;Etichetta rigo 1;Etichetta rigo 2;Etichetta rigo 3;"
        "Etichetta rigo 4;Etichetta rigo 5;Etichetta rigo 6;Etichetta rigo 7;Etichetta rigo 8;"
        "Etichetta rigo 9;Note;Ingredienti;Alcol % vol;Zuccheri g/l;EAN;Bottiglie del lotto\r\n");
    for (int i = 0; i < RowCount; ++i) {
        const QString wine = wines[i % wines.size()];
        text += QStringLiteral("%1 %2;\"Cantina Sociale; Monforte\";L%3;%4,50 \u20ac;"
                               "Denominazione di Origine Controllata;%1;Vendemmia 2021;Riserva;"
                               "Imbottigliato all'origine;Contiene solfiti;75 cl;14% vol;"
                               "Prodotto in Italia;Per la fiera;uve, solfiti;13,5;2;"
                               "800123456789;3.000\r\n")
                    .arg(wine)
                    .arg(i)
                    .arg(2025000 + i)
                    .arg(i % 90);
    }
    return text.toUtf8();
}

// A fresh program folder for each import: the same work every time.
void ImportInto(const QString& file, int run) {
    const QDir folder(Path(QStringLiteral("run%1").arg(run)));
    QDir().mkpath(folder.path());
    const TableRead table = ReadTable(file);
    const ImportPlan plan = PlanImport(table, MatchColumns(table.rows.front()), {}, {});
    ApplyImport(folder, Orientation::Verticale, plan);
}

void BM_RawReadCsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRead(Path(QStringLiteral("vini.csv"))));
}

void BM_ReadCsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTable(Path(QStringLiteral("vini.csv"))).rows.size());
}

void BM_ImportCsv(benchmark::State& state) {
    int run = 0;
    for (auto _ : state)
        ImportInto(Path(QStringLiteral("vini.csv")), run++);
}

void BM_ImportXlsx(benchmark::State& state) {
    int run = 100000;
    for (auto _ : state)
        ImportInto(Path(QStringLiteral("vini.xlsx")), run++);
}

BENCHMARK(BM_RawReadCsv)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    QFile csv(Path(QStringLiteral("vini.csv")));
    if (!csv.open(QIODevice::WriteOnly) || csv.write(WineList()) < 0 || !csv.flush())
        return 1;
    csv.close();
    {
        // The same list as a workbook, written by the export from the cards a first import made.
        ImportInto(Path(QStringLiteral("vini.csv")), -1);
        const QDir first(Path(QStringLiteral("run-1")));
        ExportGrid grid;
        Archive archive = OpenArchive(first, Orientation::Verticale);
        grid.LoadArchive(archive);
        QString error;
        if (!WriteWorkbook(
                Path(QStringLiteral("vini.xlsx")), QStringLiteral("Vini"), grid,
                [&](int row) {
                    return ReadBackLabel(
                               BackLabelPath(first, Orientation::Verticale, grid.Position(row)))
                        .backLabel;
                },
                &error))
            return 1;
    }

    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;
    const double raw = s["BM_RawReadCsv"].real;
    const double read = s["BM_ReadCsv"].real;
    const double csvImport = s["BM_ImportCsv"].real;
    const double xlsxImport = s["BM_ImportXlsx"].real;
    std::printf("\n%d rows\n", RowCount);
    if (raw > 0)
        std::printf("CSV read into a table: %.1f ms, %.1fx a raw read of its bytes (%.2f ms)\n",
                    read * 1000, read / raw, raw * 1000);
    std::printf("Import from CSV: %.0f ms, %.2f of the aim of 1 s\n", csvImport * 1000,
                csvImport / 1.0);
    std::printf("Import from .xlsx: %.0f ms, %.2f of the aim of 1 s\n", xlsxImport * 1000,
                xlsxImport / 1.0);
    benchmark::Shutdown();
    return 0;
}
