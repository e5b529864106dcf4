#pragma once

class QSaveFile;

/// Puts the new content of `file` in place only when every byte of it was written, and
/// abandons it otherwise (the old file stays as it was). QSaveFile::commit() alone misses a
/// write the disk refuses at the final flush (a full disk) and would put a cut file in place.
bool CommitWhole(QSaveFile& file);
