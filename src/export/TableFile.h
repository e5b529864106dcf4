#pragma once

#include <QString>
#include <QStringList>
#include <vector>

/// A table read from a file a winery keeps its wines in: its sheets' names (one for a CSV
/// file), the sheet read, and its rows of texts as the cells show them, the first naming the
/// columns. Cells left out are empty texts; rows after the header keep their length.
struct TableRead {
    QStringList sheets;
    int sheet = 0;
    std::vector<QStringList> rows;
    /// The number each row has in the file as a spreadsheet shows it (1 the first), blank rows
    /// counted though left out of `rows`.
    std::vector<int> rowNumbers;
    /// What the file is read as: "CSV in UTF-8", "CSV in windows-1252", "xlsx", "ods".
    QString kind;
    /// Why it could not be read; empty when it was.
    QString error;
};

/// Reads a CSV file (separator `;`, `,` or tab found from its first line; fields quoted with
/// doubled quotes and line breaks inside; UTF-8 with or without BOM, else windows-1252), an
/// Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods): for a workbook the
/// sheet `sheet` (0 the first). A workbook's numbers read as the Italian text a user would type
/// (decimal comma, no thousands separator), its dates as dd/MM/yyyy, its booleans as VERO or
/// FALSO. The kind comes from the file's bytes (a zip holding a workbook), not its name.
TableRead ReadTable(const QString& path, int sheet = 0);

/// The same for CSV bytes.
TableRead ReadCsv(const QByteArray& bytes);
