/*
 * Manages which design the cards' back-label files name, and renames or deletes a winery's design
 * files without leaving any card naming a design that is not in the folder. CardsInDesign reads
 * the archive read-only and lists the cards naming a design. MoveCardsToDesign, RenameDesign and
 * DeleteDesign first check names with CardsTarget or IsDesignName. They then rewrite card files
 * through MoveUnderLock, under the archive's write lock. A rename writes the new file before any
 * card moves, and removes the old file only after every card and the last-design setting name the
 * new one; a delete removes the file last. Every failure comes back as false with a translated
 * message built through Fail.
 */
#include "DesignCards.h"

#include "Design.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/ProgramSettings.h"
#include "backlabel/BackLabel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Design", text);
}

// Sets the message only when the caller passed a string, and always returns false, so callers can
// write `return Fail(...)`; CardsInDesign calls it only for the message.
bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// The design a card's file names, as LoadDesign takes it: empty for the standard.
QString CardDesign(const QString& name) {
    // Maps both spellings of the standard design to the same empty value, so a card file naming
    // "Standard" and one naming nothing compare equal; the match is exact, so "standard" stays as
    // it is.
    return name == StandardDesignName() ? QString() : name;
}

// Does not check `name`; callers pass it through IsDesignName before they use the path.
QString DesignPath(const QDir& programFolder, Orientation orientation, const QString& name) {
    return DesignFolder(programFolder, orientation).filePath(name + QStringLiteral(".ini"));
}

// The path relative to the program folder, with the platform's separators, as messages show it to
// the user.
QString Shown(const QDir& programFolder, const QString& path) {
    return QDir::toNativeSeparators(programFolder.relativeFilePath(path));
}

// Positions 3, 7 and 12 give "3, 7, 12".
QString PositionList(const QList<int>& positions) {
    QStringList numbers;
    for (const int position : positions)
        numbers.append(QString::number(position));
    return numbers.join(QStringLiteral(", "));
}

QString NotInFolder(const QString& name, Orientation orientation) {
    return Tr("Il modello \"%1\" non è nella cartella %2.")
        .arg(name, DesignFolderName(orientation));
}

// The name cards take for the design `to`: empty for the standard, a built-in design by its
// own spelling, else a design whose file is in the folder; none, with `error` set, otherwise.
std::optional<QString> CardsTarget(const QDir& programFolder, Orientation orientation,
                                   const QString& to, QString* error) {
    // Any letter case of the standard design's name gives empty, and any case of the adapted one
    // gives its canonical spelling; "STANDARD, TESTI ADATTATI", for example, returns
    // AdaptedStandardDesignName().
    if (to.isEmpty() || to.compare(StandardDesignName(), Qt::CaseInsensitive) == 0)
        return QString();
    if (to.compare(AdaptedStandardDesignName(), Qt::CaseInsensitive) == 0)
        return AdaptedStandardDesignName();
    if (!IsDesignName(to) || !QFileInfo(DesignPath(programFolder, orientation, to)).isFile()) {
        Fail(error, NotInFolder(to, orientation));
        return std::nullopt;
    }
    return to;
}

// Gives the cards the design `to` (as CardsTarget gives it) under the archive's lock: those at
// `positions`, or, without them, every card whose file names `from`, found under the same lock
// so that a card saved meanwhile by another copy of the program is not left behind. The cards
// written are added to `moved`.
bool MoveUnderLock(const QDir& programFolder, Orientation orientation, const QList<int>* positions,
                   const QString& from, const QString& to, QList<int>& moved, QString* error) {
    const QString shownTo = to.isEmpty() ? StandardDesignName() : to;
    // Opened to write, a missing archive would be created: it has no cards to move.
    if (!QFileInfo::exists(ArchivePath(programFolder, orientation))) {
        // Without positions, or with an empty list, there is nothing to move, so the call
        // succeeds.
        if (!positions || positions->isEmpty())
            return true;
        return Fail(error, Tr("Impossibile assegnare il modello \"%1\" alla scheda %2: l'archivio "
                              "non c'è.")
                               .arg(shownTo, QString::number(positions->first())));
    }
    try {
        Archive archive = OpenArchive(programFolder, orientation, ArchiveAccess::Write);
        const int count = archive.CardCount();
        QList<int> chosen;
        if (positions) {
            chosen = *positions;
        } else {
            // Without positions, every card from 1 to the count is swept, and the check below
            // picks out those naming `from`.
            for (int position = 1; position <= count; ++position)
                chosen.append(position);
        }
        for (const int position : chosen) {
            const auto refuse = [&](const QString& why) {
                return Fail(error, Tr("Impossibile assegnare il modello \"%1\" alla scheda %2: %3.")
                                       .arg(shownTo, QString::number(position), why));
            };
            // Stops at the first failing card; cards written before it stay written and are
            // already in `moved`.
            if (position < 1 || position > count)
                return refuse(Tr("non è nell'archivio, che ne ha %1").arg(count));
            const QString path = BackLabelPath(programFolder, orientation, position);
            BackLabelRead read = ReadBackLabel(path);
            // A sweep skips a damaged file silently, while a card named explicitly is refused, so
            // its unreadable content is never overwritten.
            if (read.file == BackLabelFile::Damaged) {
                // Such a card prints in the standard design, whatever its file meant to say.
                if (!positions)
                    continue;
                return refuse(
                    Tr("il file %1 è danneggiato, e scriverlo di nuovo ne perderebbe il contenuto")
                        .arg(Shown(programFolder, path)));
            }
            const QString design = CardDesign(read.backLabel.design);
            // In a sweep, only cards naming `from` are taken. Either way, a card already naming
            // `to` is neither rewritten nor counted. With `from` "Rosso", a card naming "Standard"
            // gives empty and is skipped.
            if ((!positions && design != from) || design == to)
                continue;
            // Stores `to` as CardsTarget gave it, so a card moved to the standard design names
            // nothing.
            read.backLabel.design = to;
            QString why;
            if (!WriteBackLabel(programFolder, orientation, position, read.backLabel, &why))
                return refuse(
                    Tr("il file %1 non si può scrivere (%2)").arg(Shown(programFolder, path), why));
            moved.append(position);
        }
        // Closed inside the try block, so any FileError it throws gets the same message as the
        // others.
        archive.Close();
    } catch (const FileError& failure) {
        return Fail(
            error,
            Tr("Impossibile assegnare il modello \"%1\": %2.").arg(shownTo, failure.Message()));
    }
    return true;
}

// The design file of the folder named `name` but for case, other than `<except>.ini`: its
// name, or empty when there is none.
QString TakenName(const QDir& folder, const QString& name, const QString& except) {
    // The filter matches ".INI" too, as DesignNames lists those.
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
        // The design's own file is passed over, so renaming "Rosso" to "rosso" is not refused
        // because of Rosso.ini itself.
        if (file.fileName() != except + QStringLiteral(".ini") &&
            file.completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return file.completeBaseName();
    }
    return {};
}

// Removes the file of a renamed design. A rename that changes only case wrote, on a folder
// that ignores case (Windows), the new file over the old one: then there is nothing to remove.
bool RemoveRenamed(const QString& fromPath, const QString& toPath, QString* why) {
    // When either path is missing or cannot be compared, `equivalent` returns false with `same`
    // set, and the code goes on to remove the file.
    std::error_code same;
    if (std::filesystem::equivalent(QFileInfo(fromPath).filesystemAbsoluteFilePath(),
                                    QFileInfo(toPath).filesystemAbsoluteFilePath(), same))
        return true;
    QFile old(fromPath);
    if (old.remove())
        return true;
    *why = old.errorString();
    return false;
}

} // namespace

QList<DesignUser> CardsInDesign(const QDir& programFolder, Orientation orientation,
                                const QString& name, QString* error) {
    // An error left empty means every card's design was known; the damaged-card messages below go
    // with a list that is still returned.
    if (error)
        error->clear();
    // No archive means no cards, and no error either.
    if (!QFileInfo::exists(ArchivePath(programFolder, orientation)))
        return {};
    const QString wanted = CardDesign(name);
    QList<DesignUser> users;
    QList<int> damaged;
    try {
        Archive archive = OpenArchive(programFolder, orientation, ArchiveAccess::ReadOnly);
        // A damaged piece after the last whole card is no card, and the check of the archive
        // tells about it.
        archive.ReadWholeCards([&](int position, const TScheda& card) {
            const BackLabelRead read =
                ReadBackLabel(BackLabelPath(programFolder, orientation, position));
            if (read.file == BackLabelFile::Damaged)
                damaged.append(position);
            else if (CardDesign(read.backLabel.design) == wanted)
                users.append({position, LoadText(card.Prodotto)});
        });
    } catch (const FileError& failure) {
        // An unreadable archive gives an empty list; only `error` tells this apart from a design
        // no card uses.
        Fail(error, Tr("Impossibile leggere l'archivio: %1.").arg(failure.Message()));
        return {};
    }
    // The singular and plural messages differ; with cards 4 and 9 damaged, the plural one names
    // "4, 9".
    if (damaged.size() == 1)
        Fail(error, Tr("Il file della retro-etichetta della scheda %1 è danneggiato: non si sa "
                       "quale modello usa, e si stampa con il modello Standard.")
                        .arg(damaged.first()));
    else if (damaged.size() > 1)
        Fail(error, Tr("I file delle retro-etichette delle schede %1 sono danneggiati: non si sa "
                       "quale modello usano, e si stampano con il modello Standard.")
                        .arg(PositionList(damaged)));
    return users;
}

bool MoveCardsToDesign(const QDir& programFolder, Orientation orientation,
                       const QList<int>& positions, const QString& to, QString* error) {
    const std::optional<QString> target = CardsTarget(programFolder, orientation, to, error);
    if (!target)
        return false;
    QList<int> moved;
    // `from` is empty because explicit positions are given; the sweep that would use it does not
    // run.
    return MoveUnderLock(programFolder, orientation, &positions, {}, *target, moved, error);
}

bool RenameDesign(const QDir& programFolder, Orientation orientation, const QString& from,
                  const QString& to, QString* error) {
    // An empty name stands for the standard design, so the message names it "Standard".
    if (from.isEmpty() || IsBuiltInDesignName(from))
        return Fail(error, Tr("Il modello \"%1\" è di Brindora: non si può rinominare.")
                               .arg(from.isEmpty() ? StandardDesignName() : from));
    const QString fromPath = DesignPath(programFolder, orientation, from);
    if (!IsDesignName(from) || !QFileInfo(fromPath).isFile())
        return Fail(error, NotInFolder(from, orientation));
    if (!IsDesignName(to))
        return Fail(error, Tr("\"%1\" non può essere il nome di un modello: il nome non può essere "
                              "vuoto, cominciare con un punto, avere spazi all'inizio o alla "
                              "fine, né contenere / \\ :.")
                               .arg(to));
    if (IsBuiltInDesignName(to))
        return Fail(error,
                    Tr("\"%1\" è il nome di un modello di Brindora: scegline un altro.").arg(to));
    // Checked only after `to` proved valid; a rename that changes only case passes here, since the
    // comparison is exact.
    if (to == from)
        return true;
    const QDir folder = DesignFolder(programFolder, orientation);
    if (const QString taken = TakenName(folder, to, from); !taken.isEmpty())
        return Fail(error, Tr("Il modello \"%1\" esiste già.").arg(taken));

    QFile file(fromPath);
    DesignRead read;
    // A file that cannot be opened counts as damaged, so the message below carries the reason the
    // system gave.
    if (!file.open(QIODevice::ReadOnly)) {
        read.file = DesignFile::Damaged;
        read.error = file.errorString();
    } else {
        read = ReadDesign(file, orientation);
        // A read error that ReadDesign did not notice still makes the file damaged, so an
        // incomplete design is not written under the new name.
        if (read.file == DesignFile::Read && file.error() != QFileDevice::NoError) {
            read.file = DesignFile::Damaged;
            read.error = file.errorString();
        }
    }
    // Written back, a damaged file would lose what could not be read.
    if (read.file != DesignFile::Read)
        return Fail(error, Tr("Il modello \"%1\" è danneggiato (%2): non si può rinominare finché "
                              "non è corretto.")
                               .arg(from, read.error));
    // Keeps the boxes and the unknown sections and keys; the name and orientation decide where
    // WriteDesign puts the file.
    Design renamed = read.design;
    renamed.name = to;
    renamed.orientation = orientation;
    QString why;
    if (!WriteDesign(programFolder, renamed, &why))
        return Fail(error, Tr("Impossibile scrivere il modello \"%1\": %2.").arg(to, why));
    const QString toPath = DesignPath(programFolder, orientation, to);

    // Both files are in the folder until every card names the new one, so that no card ever
    // names a design that is not there.
    QList<int> moved;
    if (!MoveUnderLock(programFolder, orientation, nullptr, from, to, moved, &why)) {
        // No card moved: the new file goes, and all is as it was.
        QString kept;
        // The arguments are swapped so the new file is the one removed. On a case-only rename in a
        // folder that ignores case, both paths are one file and it stays.
        if (moved.isEmpty() && RemoveRenamed(toPath, fromPath, &kept))
            return Fail(error,
                        why + u' ' + Tr("Il modello \"%1\" non è stato rinominato.").arg(from));
        QString unread;
        // Here some cards moved, or the new file stayed, so the message says which cards still
        // name the old design. A read error in this step is not reported.
        const QList<DesignUser> still = CardsInDesign(programFolder, orientation, from, &unread);
        QList<int> positions;
        for (const DesignUser& user : still)
            positions.append(user.position);
        const QString left =
            positions.isEmpty()
                ? Tr("Il file di \"%1\" resta nella cartella per le schede che lo usano ancora.")
                      .arg(from)
            : positions.size() == 1
                ? Tr("La scheda %1 usa ancora \"%2\", il cui file resta nella cartella.")
                      .arg(PositionList(positions), from)
                : Tr("Le schede %1 usano ancora \"%2\", il cui file resta nella cartella.")
                      .arg(PositionList(positions), from);
        return Fail(error, why + u' ' +
                               Tr("Il modello \"%1\" è stato copiato come \"%2\", ma non tutte le "
                                  "sue schede sono passate al nuovo nome.")
                                   .arg(from, to) +
                               u' ' + left);
    }
    // The setting changes only when it named the old design. If writing it fails, the old file
    // stays, so new cards still find what the setting names.
    if (LastDesign(programFolder, orientation) == from &&
        !KeepLastDesign(programFolder, orientation, to))
        return Fail(error, Tr("Le schede del modello \"%1\" ora usano \"%2\", ma il file %3 non si "
                              "è potuto scrivere: le nuove schede prenderebbero ancora \"%1\", il "
                              "cui file resta nella cartella.")
                               .arg(from, to, QString::fromLatin1(ProgramSettingsFileName)));
    // Removed only now, after every card and the setting name the new design.
    if (!RemoveRenamed(fromPath, toPath, &why))
        return Fail(error, Tr("Il modello \"%1\" ora si chiama \"%2\" e le sue schede lo usano, ma "
                              "il vecchio file %3 non si è potuto eliminare (%4).")
                               .arg(from, to, Shown(programFolder, fromPath), why));
    return true;
}

bool DeleteDesign(const QDir& programFolder, Orientation orientation, const QString& name,
                  const QString& moveCardsTo, QString* error) {
    if (name.isEmpty() || IsBuiltInDesignName(name))
        return Fail(error, Tr("Il modello \"%1\" è di Brindora: non si può eliminare.")
                               .arg(name.isEmpty() ? StandardDesignName() : name));
    const QString path = DesignPath(programFolder, orientation, name);
    if (!IsDesignName(name) || !QFileInfo(path).isFile())
        return Fail(error, NotInFolder(name, orientation));
    const QString notDeleted = Tr("Il modello \"%1\" non è stato eliminato.").arg(name);
    // Without this check, CardsTarget would accept the design itself, since its file is still in
    // the folder.
    if (moveCardsTo == name)
        return Fail(error, Tr("Le schede del modello \"%1\" non possono passare al modello stesso "
                              "che si elimina.")
                               .arg(name));
    QString why;
    const std::optional<QString> target =
        CardsTarget(programFolder, orientation, moveCardsTo, &why);
    if (!target)
        return Fail(error, why + u' ' + notDeleted);
    QList<int> moved;
    // A failure here comes before anything is deleted, and the design's file stays.
    if (!MoveUnderLock(programFolder, orientation, nullptr, name, *target, moved, &why))
        return Fail(error, why + u' ' + notDeleted);
    // From here on its cards have moved: the message says so.
    const QString movedNote =
        moved.isEmpty() ? QString()
                        : u' ' + Tr("Le sue schede %1 usano ormai il modello \"%2\".")
                                     .arg(PositionList(moved),
                                          target->isEmpty() ? StandardDesignName() : *target);
    // Clears the setting to the standard design rather than to `moveCardsTo`, so new cards take
    // the standard.
    if (LastDesign(programFolder, orientation) == name &&
        !KeepLastDesign(programFolder, orientation, QString()))
        return Fail(error, Tr("Il file %1 non si è potuto scrivere: le nuove schede prenderebbero "
                              "ancora il modello \"%2\".")
                                   .arg(QString::fromLatin1(ProgramSettingsFileName), name) +
                               u' ' + notDeleted + movedNote);
    QFile file(path);
    // Removed last, once no card names the design and the setting no longer does either.
    if (!file.remove())
        return Fail(error, Tr("Il file %1 non si è potuto eliminare (%2).")
                                   .arg(Shown(programFolder, path), file.errorString()) +
                               u' ' + notDeleted + movedNote);
    return true;
}
