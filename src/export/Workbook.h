#pragma once

#include "Spreadsheet.h"
#include "backlabel/BackLabel.h"

#include <QDir>
#include <QString>
#include <functional>

/// The workbook the export screen writes for an orientation in the program folder:
/// `Etichette_Verticali.xlsx` or `Etichette_Orizzontali.xlsx`.
QString WorkbookPath(const QDir& programFolder, Orientation orientation);

/// Writes an Office Open XML workbook (.xlsx, through libxlsxwriter) at `path` with one sheet
/// named `sheet`: the header row (the card's columns as the .xls export names them, then the
/// back label's: Ingredienti, Testo libero, Alcol % vol, Zuccheri g/l, Acidità totale g/l,
/// Glicerolo g/l, EAN, the packaging's materials, Bottiglie del lotto) frozen and filtered, then
/// one row per entry of `rows` with `backLabel(row)`. Prices are numbers with two decimals in a
/// euro format (a price that is no amount stays text), the analysis and the bottles numbers,
/// everything else text: a text that starts with "=", "+", "-" or "@" stays text, never a
/// formula. Columns are as wide as their contents. The new file takes the place of an old one
/// only once whole; false, with the reason in `error`, when it cannot be written.
bool WriteWorkbook(const QString& path, const QString& sheet, const ExportRows& rows,
                   const std::function<BackLabel(int row)>& backLabel, QString* error);
