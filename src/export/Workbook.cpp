#include "Workbook.h"

#include "CardImport.h"
#include "archive/FileError.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <vector>
#include <xlsxwriter.h>

#if defined(Q_OS_UNIX)
#include <locale.h>
#endif

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Workbook", text);
}

// The back label's columns, after the card's, by the names an import knows them by.
const ImportField BackColumns[] = {
    ImportField::Ingredienti, ImportField::TestoLibero, ImportField::Alcol,
    ImportField::Zuccheri,    ImportField::Acidita,     ImportField::Glicerolo,
    ImportField::Ean,         ImportField::Bottiglia,   ImportField::Tappo,
    ImportField::Capsula,     ImportField::Gabbietta,   ImportField::Etichetta,
    ImportField::Bottiglie,
};

constexpr int PriceColumn = 3; // in ExportColumns

// What a cell holds: a text, or a number shown in one of the formats.
struct Cell {
    QString text;
    std::optional<double> number;
};

Cell BackCell(const BackLabel& back, ImportField field) {
    switch (field) {
    case ImportField::Alcol:
    case ImportField::Zuccheri:
    case ImportField::Acidita:
    case ImportField::Glicerolo:
        return {QString(), back.analysis[std::size_t(int(field) - int(ImportField::Alcol))]};
    case ImportField::Bottiglie:
        return {QString(), back.bottles > 0 ? std::optional<double>(back.bottles) : std::nullopt};
    default:
        return {ImportFieldText(TScheda(), back, field), {}};
    }
}

// libxlsxwriter writes numbers with the C library's printf, which follows the process's
// LC_NUMERIC: on an Italian desktop "12,5", which no spreadsheet reads as a number. This thread
// writes them in the C locale while the workbook is made.
class CNumbers {
public:
    CNumbers() {
#if defined(Q_OS_UNIX)
        c_ = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
        if (c_)
            previous_ = uselocale(c_);
#endif
    }
    ~CNumbers() {
#if defined(Q_OS_UNIX)
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
#endif
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
#if defined(Q_OS_UNIX)
    locale_t c_ = locale_t(0);
    locale_t previous_ = locale_t(0);
#endif
};

QString LxwReason(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

QString WorkbookPath(const QDir& programFolder, Orientation orientation) {
    QString path = SpreadsheetPath(programFolder, orientation);
    path.chop(4); // ".xls"
    return path + QStringLiteral(".xlsx");
}

bool WriteWorkbook(const QString& path, const QString& sheet, const ExportRows& rows,
                   const std::function<BackLabel(int row)>& backLabel, QString* error) {
    // libxlsxwriter writes a file by its name when the workbook closes: it goes to a folder of
    // its own first, and takes the old file's place only once whole.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = folder.errorString();
        return false;
    }
    const QByteArray temporary = QFile::encodeName(folder.filePath(QStringLiteral("b.xlsx")));
    const CNumbers numbers;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go out as they are written
    const QByteArray tmpdir = QFile::encodeName(folder.path());
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* workbook = workbook_new_opt(temporary.constData(), &options);
    if (!workbook) {
        *error = Tr("impossibile preparare la cartella di lavoro");
        return false;
    }
    const QByteArray sheetName = sheet.left(31).toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheetName.constData());
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_num_format(header, "@");
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_format* euro = workbook_add_format(workbook);
    format_set_num_format(euro, "#,##0.00 \"\xE2\x82\xAC\"");
    lxw_format* figure = workbook_add_format(workbook);
    format_set_num_format(figure, "0.0##");
    lxw_format* count = workbook_add_format(workbook);
    format_set_num_format(count, "#,##0");

    QStringList headers;
    for (const ExportColumn& column : ExportColumns)
        headers << QCoreApplication::translate("ExportGrid", column.Header);
    for (const ImportField field : BackColumns)
        headers << ImportFieldCaption(field);
    std::vector<int> widths;
    for (const QString& name : headers)
        widths.push_back(int(name.size()));

    // Column widths are set before the rows in constant-memory mode: measured first.
    const int rowCount = rows.RowCount();
    std::vector<BackLabel> backs;
    backs.reserve(std::size_t(rowCount));
    for (int row = 0; row < rowCount; ++row) {
        backs.push_back(backLabel ? backLabel(row) : BackLabel());
        for (int column = 0; column < int(ExportColumns.size()); ++column)
            widths[std::size_t(column)] =
                std::max(widths[std::size_t(column)], int(rows.Text(row, column).size()));
        for (std::size_t i = 0; i < std::size(BackColumns); ++i) {
            const Cell cell = BackCell(backs.back(), BackColumns[i]);
            const std::size_t column = ExportColumns.size() + i;
            widths[column] = std::max(widths[column], cell.number ? 8 : int(cell.text.size()));
        }
    }
    for (std::size_t column = 0; column < widths.size(); ++column)
        worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column),
                             std::clamp(widths[column] + 2, 8, 60), nullptr);
    worksheet_freeze_panes(worksheet, 1, 0);
    worksheet_autofilter(worksheet, 0, 0, lxw_row_t(rowCount), lxw_col_t(headers.size() - 1));

    lxw_error failed = LXW_NO_ERROR;
    const auto write = [&](lxw_row_t row, lxw_col_t column, const Cell& cell,
                           lxw_format* numberFormat, lxw_format* textFormat) {
        lxw_error result = LXW_NO_ERROR;
        if (cell.number)
            result = worksheet_write_number(worksheet, row, column, *cell.number, numberFormat);
        else if (!cell.text.isEmpty())
            result = worksheet_write_string(worksheet, row, column, cell.text.toUtf8().constData(),
                                            textFormat);
        if (result != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = result;
    };
    for (int column = 0; column < int(headers.size()); ++column)
        write(0, lxw_col_t(column), {headers[column], {}}, nullptr, header);
    for (int row = 0; row < rowCount; ++row) {
        const lxw_row_t at = lxw_row_t(row + 1);
        for (int column = 0; column < int(ExportColumns.size()); ++column) {
            Cell cell{rows.Text(row, column).trimmed(), {}};
            if (column == PriceColumn && !cell.text.isEmpty())
                cell.number = PriceAmount(cell.text);
            write(at, lxw_col_t(column), cell, euro, text);
        }
        for (std::size_t i = 0; i < std::size(BackColumns); ++i)
            write(at, lxw_col_t(ExportColumns.size() + i),
                  BackCell(backs[std::size_t(row)], BackColumns[i]),
                  BackColumns[i] == ImportField::Bottiglie ? count : figure, text);
    }
    const lxw_error closed = workbook_close(workbook);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        *error = LxwReason(failed != LXW_NO_ERROR ? failed : closed);
        return false;
    }
    QFile written(QFile::decodeName(temporary));
    if (!written.open(QIODevice::ReadOnly)) {
        *error = written.errorString();
        return false;
    }
    const QByteArray bytes = written.readAll();
    try {
        QSaveFile file(path);
        OpenBeside(file);
        if (!WriteWhole(file, bytes) || !CommitWhole(file)) {
            *error = file.errorString();
            return false;
        }
    } catch (const FileError& failure) {
        *error = failure.Reason();
        return false;
    }
    return true;
}
