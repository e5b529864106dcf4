#pragma once

#include "SheetFormat.h"
#include "archive/ProgramSettings.h"

#include <QDir>
#include <QPointF>
#include <QString>

/// The label-printing settings of a program folder, in its INI file `Brindora.ini` (QSettings'
/// form), so that a portable copy or a shared folder carries them:
///
///     [Foglio]
///     Formato=singolo | a4-4 | avery-l7169 | herma-10809 | 4x-98x144 | personalizzato | rotolo
///     Colonne, Righe, MargineSinistro, MargineSuperiore, PassoOrizzontale, PassoVerticale,
///     Ruota (the grid of "personalizzato"; millimetres with a decimal point, Ruota true/false)
///     Alimentazione=corto | lungo (the feed of "rotolo")
///     Stampante=<the printer labels were printed on last>
///     [Correzione]
///     <printer name>\X, <printer name>\Y (millimetres with a decimal point)
///
/// Reading never fails: a missing, unreadable or damaged file, section or value gives the
/// default (one label per A4 sheet, no correction), and values out of range are clamped.
inline constexpr const char* SheetSettingsFileName = ProgramSettingsFileName;

SheetFormat ReadSheetFormat(const QDir& programFolder);

/// The correction kept for `printer`: millimetres to move everything printed on it, x to the
/// right and y down.
QPointF ReadCorrection(const QDir& programFolder, const QString& printer);

/// The printer the labels were printed on last, or empty when none is kept.
QString ReadLastPrinter(const QDir& programFolder);

/// Keeps `format` (its grid only for "personalizzato", its feed only for "rotolo"), unless `printer` is empty the printer's
/// correction, and unless `lastPrinter` is empty the printer labels went to last, leaving every
/// other key of the file as QSettings reads it (a line it cannot write back as it was, such as a
/// bare "=", may change; it never stops the save). The file is replaced whole once its new
/// content is safely on disk and reads back with these values; writes nothing when it already
/// holds them. False when it could not be written; the old file then stays as it was.
bool WriteSheetSettings(const QDir& programFolder, const SheetFormat& format,
                        const QString& printer, QPointF correction,
                        const QString& lastPrinter = QString());
