#include "Archive.h"

#include "FileError.h"
#include "SaveJournal.h"
#include "WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr qint64 CardSize = TScheda::Size;
constexpr int CardsPerBlock = 256; // ReadAllCards reads this many cards per system call

QString Tr(const char* text) {
    return QCoreApplication::translate("Archive", text);
}

// Blocks until this process holds the only write lock on the file. The lock goes with the
// file's closing, so an abandoned command never leaves it behind.
void LockExclusively(QFile& file) {
#if defined(Q_OS_UNIX)
    while (flock(file.handle(), LOCK_EX) != 0) {
        if (errno != EINTR)
            throw FileError(file.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    }
#elif defined(Q_OS_WIN)
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))
        throw FileError(file.fileName(), Tr("impossibile bloccare il file"));
#endif
}

// Writes `size` bytes, and says how many went. A write the disk cuts short says only how much it
// took: going on with the rest gets the system's reason.
qint64 WriteAll(QIODevice& device, const char* bytes, qint64 size) {
    qint64 written = 0;
    while (written < size) {
        const qint64 piece = device.write(bytes + written, size - written);
        if (piece <= 0)
            break;
        written += piece;
    }
    return written;
}

} // namespace

Archive::Archive(std::unique_ptr<QIODevice> device, QString name)
    : device_(std::move(device))
    , name_(std::move(name)) {
}

Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

void Archive::Fail(const QString& reason) const {
    throw FileError(name_, reason.isEmpty() ? Tr("errore sconosciuto") : reason);
}

int Archive::CardCount() const {
    return static_cast<int>(device_->size() / CardSize);
}

qint64 Archive::DamagedBytes() const {
    return device_->size() % CardSize;
}

void Archive::SeekCard(int position) {
    if (!device_->seek((position - 1) * CardSize))
        Fail(device_->errorString());
}

TScheda Archive::ReadCard(int position) {
    if (position < 1 || position > CardCount())
        Fail(Tr("lettura oltre la fine del file"));
    SeekCard(position);
    TScheda card;
    if (device_->read(reinterpret_cast<char*>(&card), CardSize) != CardSize)
        Fail(device_->errorString());
    return card;
}

void Archive::WriteCard(int position, const TScheda& card) {
    if (position < 1 || position > CardCount() + 1)
        Fail(Tr("posizione oltre la fine del file"));
    // What the write is about to cover: the old card, a damaged tail, or nothing at the end.
    const qint64 sizeBefore = device_->size();
    const qint64 covered = std::clamp(sizeBefore - (position - 1) * CardSize, qint64(0), CardSize);
    SeekCard(position);
    const QByteArray before = device_->read(covered);
    if (before.size() != covered)
        Fail(device_->errorString());
    SeekCard(position);
    // A card is written whole or not at all.
    const qint64 written = WriteAll(*device_, reinterpret_cast<const char*>(&card), CardSize);
    if (written == CardSize)
        return;
    const QString reason = device_->errorString();
    Undo(position, before.first(std::min(written, qint64(before.size()))), sizeBefore);
    Fail(reason);
}

void Archive::Undo(int position, QByteArrayView overwritten, qint64 sizeBefore) {
    // A disk that fills up takes the first part of a card and refuses the rest. Put back the
    // bytes it took and the file's length, so the archive holds whole cards as before and reads
    // as sound; the lock of a writing command is still held. If this fails too, nothing more
    // can be done: the caller reports the first failure.
    if (!overwritten.isEmpty() && device_->seek((position - 1) * CardSize))
        device_->write(overwritten.data(), overwritten.size());
    if (device_->size() > sizeBefore) {
        if (auto* file = qobject_cast<QFileDevice*>(device_.get()))
            file->resize(sizeBefore);
    }
}

int Archive::AppendCard(const TScheda& card) {
    const int position = CardCount() + 1;
    WriteCard(position, card);
    return position;
}

int Archive::AppendCards(const std::vector<TScheda>& cards) {
    const int position = CardCount() + 1;
    if (cards.empty())
        return position;
    const qint64 sizeBefore = device_->size();
    const qint64 start = (position - 1) * CardSize;
    SeekCard(position);
    const QByteArray before = device_->read(sizeBefore - start); // a damaged tail, if any
    if (before.size() != sizeBefore - start)
        Fail(device_->errorString());
    SeekCard(position);
    const qint64 total = qint64(cards.size()) * CardSize;
    const qint64 written = WriteAll(*device_, reinterpret_cast<const char*>(cards.data()), total);
    if (written == total)
        return position;
    const QString reason = device_->errorString();
    Undo(position, QByteArrayView(before).first(std::min(written, qint64(before.size()))),
         sizeBefore);
    Fail(reason);
}

QByteArray Archive::DamagedTail() {
    const qint64 start = qint64(CardCount()) * CardSize;
    if (!device_->seek(start))
        Fail(device_->errorString());
    const QByteArray tail = device_->read(device_->size() - start);
    if (tail.size() != device_->size() - start)
        Fail(device_->errorString());
    return tail;
}

void Archive::CutTo(int count, QByteArrayView tail) {
    auto* file = qobject_cast<QFileDevice*>(device_.get());
    if (count < 0 || count > CardCount() || !file || !file->resize(qint64(count) * CardSize))
        Fail(file ? file->errorString() : Tr("impossibile accorciare il file"));
    if (tail.isEmpty())
        return;
    if (!file->seek(qint64(count) * CardSize) ||
        file->write(tail.data(), tail.size()) != tail.size())
        Fail(file->errorString());
}

void Archive::ReadAllCards(const std::function<void(int, const TScheda&)>& visit) {
    ReadWholeCards(visit);
    if (DamagedBytes() > 0)
        Fail(Tr("lettura oltre la fine del file"));
}

void Archive::ReadWholeCards(const std::function<void(int, const TScheda&)>& visit) {
    const int count = CardCount();
    SeekCard(1);
    std::vector<TScheda> block(static_cast<std::size_t>(std::min(count, CardsPerBlock)));
    for (int first = 1; first <= count; first += CardsPerBlock) {
        const int n = std::min(CardsPerBlock, count - first + 1);
        const qint64 bytes = n * CardSize;
        if (device_->read(reinterpret_cast<char*>(block.data()), bytes) != bytes)
            Fail(device_->errorString());
        for (int i = 0; i < n; ++i)
            visit(first + i, block[static_cast<std::size_t>(i)]);
    }
}

void Archive::Sync() {
    if (auto* file = qobject_cast<QFileDevice*>(device_.get()))
        SyncToDisk(*file);
}

void Archive::Close() {
    auto* file = qobject_cast<QFileDevice*>(device_.get());
    if (!file) {
        device_->close();
        return;
    }
    const bool flushed = file->flush();
    file->close();
    if (!flushed || file->error() != QFileDevice::NoError)
        Fail(file->errorString());
}

QString ArchivePath(const QDir& programFolder, Orientation orientation) {
    return programFolder.filePath(Info(orientation).ArchiveFile);
}

Archive OpenArchive(const QDir& programFolder, Orientation orientation, ArchiveAccess access) {
    return OpenArchive(ArchivePath(programFolder, orientation), access);
}

Archive OpenArchive(const QString& path, ArchiveAccess access) {
    // A save that was cut is ended before its card is read: a reader takes the lock for that
    // moment. One that cannot (no right to write there) reads what is in place.
    if (access != ArchiveAccess::Write && CutSaveWaits(path) && QFileInfo::exists(path)) {
        try {
            OpenArchive(path, ArchiveAccess::Write).Close();
        } catch (const FileError&) {
        }
    }
    // Never truncated: read-write creates a missing file empty and never empties an existing
    // one, read-only creates nothing; if it cannot be opened the command gets the system's
    // reason.
    auto file = std::make_unique<QFile>(path);
    const QIODevice::OpenMode mode =
        access == ArchiveAccess::ReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (!file->open(mode | QIODevice::Unbuffered))
        throw FileError(path, file->errorString());
    if (access == ArchiveAccess::Write)
        LockExclusively(*file);
    Archive archive(std::move(file), path);
    // The lock is held: the next writer finishes or takes back what a cut save left.
    if (access == ArchiveAccess::Write)
        FinishCutSave(archive);
    return archive;
}
