#pragma once

#include "Design.h"
#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "report/Report.h"

#include <QImage>
#include <QSize>
#include <array>
#include <functional>
#include <memory>

/// The printed label in a design: report "Etichetta Bottiglia" by "Calventi", one A4 portrait
/// page "Page1" with 10 mm margins and no bands, the label in the top-left corner of the
/// printable area: the artwork (`Sfondo`) first, then the design's shown boxes in drawing
/// order. Print and preview fill the same views by name: the picture `imgLogo` and the texts
/// `txtCima`, `txtNome`, `txtSottotitolo`, `txtRigo01` to `txtRigo04`, `txtRosso` and
/// `txtCalce`, which hold placeholders until then. A box the design hides has no view.
/// With `bleed`, the artwork runs past the label's edge by the design's bleed (for a print
/// shop); without, it is cut at the edge, as on a label sheet. Either way the page's extent is
/// the label's size, whatever lies past it.
std::unique_ptr<Report> LabelTemplate(const Design& design, bool bleed = false);
/// The label in the standard design of an orientation.
std::unique_ptr<Report> LabelTemplate(Orientation orientation);

/// The pixels the label's logo box `imgLogo` prints at 300 dots per inch: a logo with more
/// shows no more on paper, so logos are read scaled down to this.
QSize LogoPrintPixels(Orientation orientation);

/// Which text view of the label takes the text of which preview label of the editor.
struct LabelText {
    const char* View;
    const char* Preview;
};
extern const std::array<LabelText, 9> LabelTexts;

/// Puts the editor's label into the template: the logo into `imgLogo`, and into each text view
/// the trimmed text `previewText` gives for its preview label. An empty text leaves the view
/// empty: a placeholder never reaches paper. Pages are set to portrait.
void FillLabel(Report& report, const QImage& logo,
               const std::function<QString(const QString& preview)>& previewText);

/// The texts alone: what FillLabel puts into the nine text views.
void FillLabelTexts(Report& report,
                    const std::function<QString(const QString& preview)>& previewText);

/// The name by which the user knows a text view of the label (`txtRosso`: "Riga rossa"), the
/// same on every screen and in every message; empty for a name that is no text view.
QString LabelLineCaption(const QString& view);

/// What usually goes into a text view of the label (`txtRosso`: "Contiene solfiti").
QString LabelLineExample(const QString& view);

/// FillLabel for a stored card, as the editor shows it once loaded: each preview label shows the
/// card field it is named after (`titNome` the field `Nome`).
void FillLabel(Report& report, const QImage& logo, const TScheda& card);

/// The fixed ornament of the label (`Picture1`): the frame of the vertical label, 506 x 284
/// pixels, or the divider of the horizontal one, 265 x 29; opaque, on white (or, not
/// `onWhite`, transparent between its lines). Null if the picture cannot be read.
QImage LabelOrnament(Orientation orientation, bool onWhite = true);
