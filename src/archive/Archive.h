#pragma once

#include "Orientation.h"
#include "Scheda.h"

#include <QByteArrayView>
#include <QDir>
#include <QIODevice>
#include <functional>
#include <memory>
#include <vector>

/// What a command will do with the archive it opens. A writer holds an exclusive lock on the
/// file until it closes it, so copies of the program sharing a folder never pick the same
/// position for two new cards, and every save is written whole (SaveJournal.h). Readers take no
/// lock and never wait, save for the moment of finishing a save that was cut (the journal of
/// one is waiting beside the archive). ReadOnly reads an archive that is there: it creates
/// nothing, and needs no right to write.
enum class ArchiveAccess { Read, Write, ReadOnly };

/// An open archive: the cards of one orientation, 2735 bytes each, one after the other from
/// byte 0, nothing else. Positions are 1-based. Every failure throws FileError. The file is
/// closed (and its lock released) when the object goes.
class Archive {
public:
    /// Works on an open random-access device; `name` is the path that errors report.
    Archive(std::unique_ptr<QIODevice> device, QString name);
    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    /// The number of whole cards; a trailing piece shorter than a card is not counted.
    int CardCount() const;
    /// The length of a damaged piece after the last whole card; 0 for a sound archive.
    qint64 DamagedBytes() const;
    /// The card at `position` (1 to CardCount()).
    TScheda ReadCard(int position);
    /// Writes over the card at `position` (1 to CardCount() + 1). A write that fails, even
    /// one the disk cut short, leaves the file's bytes and length as they were.
    void WriteCard(int position, const TScheda& card);
    /// Writes after the last whole card, over any damaged trailing piece; returns the position.
    /// On failure the file is as it was, as with WriteCard.
    int AppendCard(const TScheda& card);
    /// Writes `cards` after the last whole card in one go, over any damaged trailing piece;
    /// returns the first one's position. All of them or none: on failure the file is as it was.
    int AppendCards(const std::vector<TScheda>& cards);
    /// The damaged piece after the last whole card, as it stands; empty for a sound archive.
    QByteArray DamagedTail();
    /// Cuts the archive back to its first `count` cards followed by `tail`, to take back cards
    /// just appended over a damaged piece.
    void CutTo(int count, QByteArrayView tail = {});
    /// Hands every whole card to `visit` in order, then fails if a damaged piece follows them.
    void ReadAllCards(const std::function<void(int position, const TScheda& card)>& visit);
    /// Hands every whole card to `visit` in order; a damaged piece after them is left alone.
    void ReadWholeCards(const std::function<void(int position, const TScheda& card)>& visit);

    /// Puts what was written on the disk, so that it outlasts the machine going off.
    void Sync();

    /// Closes the file, releasing its lock. A write the system could still refuse at that
    /// moment (a full disk, a network share gone) makes it fail: a command that wrote calls it
    /// before it reports success. Closing by destruction looks at nothing.
    void Close();

    const QString& Name() const { return name_; }

private:
    [[noreturn]] void Fail(const QString& reason) const;
    void SeekCard(int position);
    /// Puts `overwritten` back at the card `position` and cuts the file to `sizeBefore`.
    void Undo(int position, QByteArrayView overwritten, qint64 sizeBefore);

    std::unique_ptr<QIODevice> device_;
    QString name_;
};

/// The archive file of an orientation in the program folder.
QString ArchivePath(const QDir& programFolder, Orientation orientation);

/// Opens the archive of an orientation for reading and writing, creating it empty when it does
/// not exist. An existing file is never emptied: if it cannot be opened, that is a FileError.
/// With ArchiveAccess::ReadOnly the file is only read, and a missing one is a FileError.
Archive OpenArchive(const QDir& programFolder, Orientation orientation,
                    ArchiveAccess access = ArchiveAccess::Read);

/// The same on any path.
Archive OpenArchive(const QString& path, ArchiveAccess access = ArchiveAccess::Read);
