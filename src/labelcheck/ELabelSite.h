#pragma once

#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "backlabel/ELabel.h"
#include "backlabel/ELabelPages.h"

#include <QDir>
#include <QStringList>

/// The page of a stored card's electronic label: its product (the label's name, or the card's
/// product when the name is empty), the front text that gives its category, the bottler as the
/// front writes it, and the allergen statement the back label prints. The generator of the pages
/// and the label check both make it here, so they always agree on what a page should say.
ELabelPage ELabelPageOf(const TScheda& card, const BackLabel& backLabel, Orientation orientation,
                        int position, const QStringList& languages = DefaultELabelLanguages());

/// What generating the pages did.
struct ELabelPagesMade {
    ELabelPagesWritten written;
    /// The pages to write, in the order written ("E-label/v-0012-L24-07.html"): the first
    /// `written.written` of them were.
    QStringList pages;
    /// Cards left out, in Italian: an archive that cannot be read, a damaged back-label file.
    QStringList leftOut;
    /// Pages that leave out characters of what their card holds (IsDroppedFromPages), in
    /// Italian: "la scheda 3 di Etichette_Verticali.pro (2 caratteri)".
    QStringList cleaned;
};

/// Writes the page of every card of both archives of `programFolder` whose back label has the
/// electronic label on, and the index of those in use (a withdrawn card's page stays, unlisted),
/// into its folder E-label (WriteELabelPages). The archives and back labels are only read.
ELabelPagesMade GenerateELabelPages(const QDir& programFolder);
