#pragma once

#include "archive/Orientation.h"

#include <QDir>
#include <QList>
#include <QString>

// The winery's designs as the design screen manages them, together with the cards that print
// in them: which cards use a design, moving cards to another, renaming and deleting a design.
// A card names its design in its back-label file (`[Modello] Nome`); every change of those
// files is made under the archive's lock, as a card's save is, so that a copy of the program
// saving a card at the same moment never has its file written over with an older one.

/// A card that prints in a design.
struct DesignUser {
    int position = 0;
    QString product; ///< the card's `Prodotto`
    friend bool operator==(const DesignUser&, const DesignUser&) = default;
};

/// The cards of the archive whose back-label file names the design `name`, in position order.
/// Names are compared exactly, as LoadDesign opens `<name>.ini` as it is named; an empty name
/// or "Standard" gives the cards of the standard design, those without a back-label file
/// included. Files of positions past the archive's last card do not count. A back-label file
/// that cannot be read says no design (its card prints in the standard design): it is not
/// counted, and `error` names it; `error` also says why the archive could not be read, and
/// is left empty when every file was read.
QList<DesignUser> CardsInDesign(const QDir& programFolder, Orientation orientation,
                                const QString& name, QString* error = nullptr);

/// Gives the cards at `positions` the design `to` (empty or "Standard": the standard design; a
/// built-in design, or one whose file is in the design folder), each back-label file written
/// whole with every other line kept; a card without a file gets one only for a design other
/// than the standard. Stops at the first card that cannot move, saying in `error` which one and
/// why (not in the archive, its file damaged, the file not written); the cards before it have
/// moved.
bool MoveCardsToDesign(const QDir& programFolder, Orientation orientation,
                       const QList<int>& positions, const QString& to, QString* error = nullptr);

/// Renames the design `from` to `to`: `<to>.ini` written with `Nome=<to>`, the cards of `from`
/// moved to it, the last design chosen for new cards with them, and `<from>.ini` removed only
/// then. Refuses a built-in design, a design whose file is missing or damaged, and a `to` that
/// is no design name, is a built-in name or the name of another design file (case aside, as a
/// Windows folder holds only one of them). When cards could not all move, `<from>.ini` stays
/// for the cards that still name it, and `error` says which ones.
bool RenameDesign(const QDir& programFolder, Orientation orientation, const QString& from,
                  const QString& to, QString* error = nullptr);

/// Deletes the design `name`: its cards are moved to `moveCardsTo` first (see
/// MoveCardsToDesign), the last design chosen for new cards goes back to the standard if it
/// was this one, and only then `<name>.ini` is removed; the pictures and fonts of the folder
/// stay, as other designs may use them. If a card cannot move, nothing is deleted. Built-in
/// designs are never deleted.
bool DeleteDesign(const QDir& programFolder, Orientation orientation, const QString& name,
                  const QString& moveCardsTo, QString* error = nullptr);
