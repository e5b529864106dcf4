#pragma once

#include "archive/Orientation.h"

#include <QDir>
#include <QString>

class QTextStream;

/// `brindora --importa verticali|orizzontali FILE [--prova]`: reads the table (CSV, .xlsx or
/// .ods; its first sheet), matches its columns to the card's fields by their names, and says
/// which columns go where and what will happen to each row that cannot go in as it is (texts
/// cut, characters that become "?", prices that are no amount, duplicates left out). Unless
/// `trial`, then appends the cards to the archive in one go. Returns the exit code: 0 done (or
/// tried), 1 the archive could not be written (it is as it was), 2 the file cannot be read or
/// names no known column.
int ImportCommand(const QDir& programFolder, Orientation orientation, const QString& path,
                  bool trial, QTextStream& out, QTextStream& errors);

/// `brindora --esporta verticali|orizzontali FILE.xlsx`: writes the archive's cards in use (the
/// withdrawn ones left out) with their back labels as a workbook (WriteWorkbook). Returns 0 when
/// written, 1 when the file could not be written (an old one stays whole), 2 when the archive
/// cannot be read or the file is no .xlsx.
int ExportCommand(const QDir& programFolder, Orientation orientation, const QString& path,
                  QTextStream& out, QTextStream& errors);
