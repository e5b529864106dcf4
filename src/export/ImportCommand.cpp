#include "ImportCommand.h"

#include "CardImport.h"
#include "ExportGrid.h"
#include "Workbook.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Withdrawn.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ImportCommand", text);
}

} // namespace

int ImportCommand(const QDir& programFolder, Orientation orientation, const QString& path,
                  bool trial, QTextStream& out, QTextStream& errors) {
    const QString shown = QDir::toNativeSeparators(path);
    const TableRead table = ReadTable(path);
    if (!table.error.isEmpty()) {
        errors << Tr("Impossibile leggere %1: %2.").arg(shown, table.error) << '\n';
        return 2;
    }
    if (table.rows.empty()) {
        errors << Tr("%1 non ha righe.").arg(shown) << '\n';
        return 2;
    }
    const QStringList& header = table.rows.front();
    const std::vector<ImportField> columns = MatchColumns(header);
    QStringList matched;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QString name = header[qsizetype(i)].trimmed();
        matched << (columns[i] == ImportField::None
                        ? Tr("%1 (non importata)").arg(name)
                        : Tr("%1 → %2").arg(name, ImportFieldCaption(columns[i])));
    }
    if (std::all_of(columns.begin(), columns.end(),
                    [](ImportField field) { return field == ImportField::None; })) {
        errors << Tr("Nessuna colonna di %1 corrisponde a un campo della scheda: %2.")
                      .arg(shown, matched.join(QStringLiteral(", ")))
               << '\n';
        return 2;
    }
    out << Tr("%1 (%2): colonne %3.").arg(shown, table.kind, matched.join(QStringLiteral(", ")))
        << '\n';

    std::vector<TScheda> existing;
    try {
        if (QFileInfo::exists(ArchivePath(programFolder, orientation))) {
            Archive archive =
                OpenArchive(ArchivePath(programFolder, orientation), ArchiveAccess::ReadOnly);
            archive.ReadAllCards(
                [&existing](int, const TScheda& card) { existing.push_back(card); });
        }
    } catch (const FileError& error) {
        errors << Tr("Impossibile leggere l'archivio %1: %2")
                      .arg(QDir::toNativeSeparators(error.Path()), error.Reason())
               << '\n';
        return 2;
    }
    const QString archiveFile = Info(orientation).ArchiveFile;
    const ImportPlan plan = PlanImport(table, columns, existing, ImportChoices());
    for (const QString& line : ImportReport(plan, archiveFile))
        out << line << '\n';
    if (trial) {
        out << Tr("Prova: niente è stato scritto.") << '\n';
        return 0;
    }
    if (plan.cards.empty()) {
        out << Tr("Nessuna scheda aggiunta.") << '\n';
        return 0;
    }
    try {
        const int first = ApplyImport(programFolder, orientation, plan);
        const int last = first + int(plan.cards.size()) - 1;
        out << (first == last ? Tr("%1: aggiunta la scheda %2.").arg(archiveFile).arg(first)
                              : Tr("%1: aggiunte le schede da %2 a %3.")
                                    .arg(archiveFile)
                                    .arg(first)
                                    .arg(last))
            << '\n';
        return 0;
    } catch (const FileError& error) {
        errors << Tr("Importazione non riuscita: %1 (%2). L'archivio è rimasto com'era, senza "
                     "nessuna delle nuove schede.")
                      .arg(QDir::toNativeSeparators(error.Path()), error.Reason())
               << '\n';
        return 1;
    }
}

int ExportCommand(const QDir& programFolder, Orientation orientation, const QString& path,
                  QTextStream& out, QTextStream& errors) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        errors << Tr("--esporta scrive una cartella di lavoro .xlsx: %1 non lo è.").arg(shown)
               << '\n';
        return 2;
    }
    ExportGrid grid;
    try {
        const WithdrawnCards withdrawn = ReadWithdrawn(programFolder, orientation);
        Archive archive =
            OpenArchive(ArchivePath(programFolder, orientation), ArchiveAccess::ReadOnly);
        grid.LoadArchive(archive, withdrawn);
    } catch (const FileError& error) {
        errors << Tr("Impossibile leggere %1: %2")
                      .arg(QDir::toNativeSeparators(error.Path()), error.Reason())
               << '\n';
        return 2;
    }
    const QString archiveFile = Info(orientation).ArchiveFile;
    QString error;
    const bool written = WriteWorkbook(
        path, Info(orientation).ArchiveFile.section(u'.', 0, 0), grid,
        [&](int row) {
            return ReadBackLabel(BackLabelPath(programFolder, orientation, grid.Position(row)))
                .backLabel;
        },
        &error);
    if (!written) {
        errors << Tr("Impossibile scrivere %1: %2.").arg(shown, error) << '\n';
        return 1;
    }
    out << (grid.RowCount() == 1
                ? Tr("%1: 1 scheda nel file %2.").arg(archiveFile, shown)
                : Tr("%1: %2 schede nel file %3.").arg(archiveFile).arg(grid.RowCount()).arg(shown))
        << '\n';
    return 0;
}
