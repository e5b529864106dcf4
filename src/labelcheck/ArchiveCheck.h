#pragma once

#include "archive/Orientation.h"

#include <QDir>

class QTextStream;

/// What checking an archive from the command line ends with, as the program's exit code.
enum class ArchiveCheckResult { NothingFound = 0, Found = 1, Unreadable = 2 };

/// Checks the label of every card in the archive of `orientation` in `programFolder`, as the
/// preview would show it. Writes to `out` one line per finding (card position, product and
/// finding, separated by tabs) and then a summary; an archive that cannot be read is told on
/// `errors`. The archive is only read: a missing one is not created.
ArchiveCheckResult CheckArchive(const QDir& programFolder, Orientation orientation,
                                QTextStream& out, QTextStream& errors);
