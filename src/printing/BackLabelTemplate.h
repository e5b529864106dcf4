#pragma once

#include "archive/Orientation.h"
#include "backlabel/BackLabel.h"
#include "report/Report.h"

#include <QRectF>
#include <QStringList>
#include <memory>

/// What the back label repeats of the front label, as the winery wrote it there; each empty
/// when the front does not carry it.
struct FromFront {
    QString bottler;   ///< "Imbottigliato da Cantina Rossi - Alba - Italia"
    QString lot;       ///< "L24-07"
    QString volume;    ///< "750 ml"
    QString allergens; ///< "Contiene solfiti"
};

/// The back label of an orientation, as large as the front and printed like it: report
/// "Retro Etichetta", one A4 portrait page "Page1" with 10 mm margins, the label's outline
/// `Shape51`, and in their boxes the winery's words `txtRetroTesto`, the ingredients
/// `txtIngredienti`, the allergens `txtAllergeni`, the energy value `txtEnergia`, the QR code of
/// the electronic label `codQR` with its caption `txtQR` beside it, the nutrition declaration
/// `tblNutrizione` with `txtTrascurabili` under it, the packaging's disposal codes
/// `tblImballaggio` with `txtComune`, the bottler `txtImbottigliatore`, the lot `txtLotto`, the
/// volume `txtVolume` and the EAN-13 `codEAN` in BackLabelCodeBox, where no text goes. Texts
/// shrink to fit their boxes down to an x-height of 1.2 mm, never below.
std::unique_ptr<Report> BackLabelTemplate(Orientation orientation);

/// Puts a card's back label into the template: every box filled anew from `backLabel` and
/// `front`, an empty one left empty. The energy and the nutrition figures the user did not give
/// are computed from the analysis where they can be. The EAN-13 prints when the back label asks
/// for it and its EAN is valid, at the largest magnification from 1.0 to 0.8 that the code box
/// holds whole (none below 0.8). With the electronic label on and `eLabelAddress` given, the QR
/// code encodes that address (16 mm a side without its quiet zone of 4 modules, level M) with
/// the caption ELabelCaption() beside it, and the ingredients, the nutrition table and its
/// negligible sentence are left to the page; without an address they print as ever.
void FillBackLabel(Report& report, const BackLabel& backLabel, const FromFront& front,
                   const QString& eLabelAddress = {});

/// The caption printed beside the QR code: "Ingredienti e valori nutrizionali" (a lone "i"
/// is not enough for the rules of e-labels).
QString ELabelCaption();

/// The views of the back label that hold what it says (texts, tables and codes), in reading
/// order.
extern const QStringList BackLabelViews;

/// The name by which the user knows a box of the back label (`txtIngredienti`:
/// "Ingredienti"); empty for a name that is none.
QString BackLabelLineCaption(const QString& view);

/// Where, on the back label, the EAN-13 goes: kept free of text, in mm from the label's corner.
QRectF BackLabelCodeBox(Orientation orientation);
