#pragma once

#include "archive/Orientation.h"
#include "backlabel/BackLabel.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

/// What a box of a design draws.
enum class BoxKind {
    Outline,  ///< the label's outline (`Shape51`)
    Band,     ///< a coloured band (`shpTitolo`, `Shape1`)
    Text,     ///< a text of the card, or a fixed text of the design (`Testo1`…)
    Logo,     ///< the card's logo (`imgLogo`)
    Ornament, ///< the printed ornament (`Picture1`)
    Picture,  ///< a fixed picture of the design (`Immagine1`…)
};

/// What a text too long for its box does.
enum class TextFit {
    Cut,    ///< prints at its size, cut at the box's edges
    Shrink, ///< prints smaller, down to the smallest size the box gives
};

/// One box of a design, in millimetres from the label's top-left corner.
struct DesignBox {
    QString name; ///< the view's name (`txtNome`), or `Testo1`, `Immagine1`… for fixed objects
    BoxKind kind = BoxKind::Text;
    QRectF mm;
    bool visible = true;
    int order = 0; ///< drawing order: higher draws over lower

    // Texts.
    QString family;
    double points = 12;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignHCenter;
    TextFit fit = TextFit::Cut;
    double minimumPoints =
        0;        ///< the smallest size a shrinking text prints at; 0: as small as readable
    QString text; ///< a fixed text's words; for a text of the card, what shows while empty

    // Outline and bands.
    QColor fill;
    QColor line;

    /// The ornament's or a fixed picture's file, in the design's folder; for the ornament
    /// `standard` is the built-in one and empty is none.
    QString picture;

    bool isFixed() const { return kind == BoxKind::Picture || name.startsWith(u"Testo"); }
    friend bool operator==(const DesignBox&, const DesignBox&) = default;
};

/// The pictures a design names, read from its folder (see LoadDesignFiles).
struct DesignPictures {
    QImage background;              ///< the artwork at 300 dpi over the label and its bleed
    QImage labelBackground;         ///< the same cut at the label's edge
    QMap<QString, QImage> pictures; ///< by file name
    /// The pixels the files themselves have, before they were read to size: what a print shop
    /// judges their resolution by. None for a drawing (SVG, PDF), which prints sharp at any size.
    QSize backgroundPixels;
    QMap<QString, QSize> picturePixels; ///< by file name
};

/// A label's design: where each box of the card prints and how, a background artwork and
/// fixed texts and pictures the same on every card. One orientation, of the archive's size.
struct Design {
    QString name;
    Orientation orientation = Orientation::Verticale;
    QString background; ///< the artwork's file in the design's folder; empty: none
    double bleedMm = 0; ///< how far the artwork runs past the label's edge, 0 to 5 mm
    QList<DesignBox> boxes;
    /// Where the files it names are; a resource folder for the built-in designs.
    QDir folder;
    bool builtIn = false;
    QList<OtherLine> other; ///< sections and keys of other versions, kept when written back
    /// Read from the folder once; shared by every copy, so a PDF holds each picture once.
    std::shared_ptr<const DesignPictures> files;

    const DesignBox* box(const QString& name) const;
    DesignBox* box(const QString& name);
    /// The boxes in drawing order.
    QList<DesignBox> drawingOrder() const;
};

/// The names of the built-in designs.
QString StandardDesignName();        ///< "Standard"
QString AdaptedStandardDesignName(); ///< "Standard, testi adattati"
/// Whether `name` is a built-in design's, letter case aside, as a user cannot tell "standard"
/// from "Standard" in a list of names: no design of the winery's may take it.
bool IsBuiltInDesignName(const QString& name);

/// The label's size in millimetres: 95 x 120 or 110 x 85.
QSizeF LabelSizeMm(Orientation orientation);

/// The standard design of an orientation: the label as Brindora has always printed it.
const Design& StandardDesign(Orientation orientation);
/// The standard design in which every text shrinks to fit its box and the volume's box can
/// print figures 6 mm high.
const Design& AdaptedStandardDesign(Orientation orientation);

/// The folder of an orientation's designs in the program folder: `Modelli_Etichette_Verticali`
/// or `Modelli_Etichette_Orizzontali`.
QString DesignFolderName(Orientation orientation);
QDir DesignFolder(const QDir& programFolder, Orientation orientation);

/// The names of the designs a program folder offers for an orientation: the two built-in ones,
/// then the winery's own (`<name>.ini` in the design folder) in alphabetical order.
QStringList DesignNames(const QDir& programFolder, Orientation orientation);

/// How a design was found.
enum class DesignFile { Read, Missing, Damaged };

struct DesignRead {
    Design design; ///< the standard design unless the file was read
    DesignFile file = DesignFile::Read;
    QString error;       ///< why a damaged file could not be read (line and what is wrong)
    QStringList lacking; ///< the files it names that are missing or no picture, and fonts not found
};

/// Reads a design file: UTF-8 INI text, `[Modello]` (`Nome`, `Sfondo`, `Abbondanza`) and a
/// section per box by its name, with `X`, `Y`, `Larghezza`, `Altezza` (mm, decimal point),
/// `Visibile`, `Ordine`, `Carattere`, `Punti`, `Grassetto`, `Corsivo`, `Colore` (#RRGGBB),
/// `Allineamento` (sinistra, centro, destra), `Adatta` (riduci, taglia), `PuntiMinimi`,
/// `Riempimento`, `Bordo`, `Immagine`; fixed objects as `[Testo1]`… (with `Testo`) and
/// `[Immagine1]`…. What the file leaves out keeps the standard design's value; what Brindora
/// does not know is kept. A line that is no section or key, a number, switch, colour or word
/// that reads as none, or a file that is not UTF-8, is damaged: nothing of it is taken.
DesignRead ReadDesign(QIODevice& device, Orientation orientation);

/// The file's text: every key of every box, in drawing order, then what `other` keeps.
QByteArray DesignText(const Design& design);

/// A name a design file may have: not empty, no blanks at its ends, no leading dot, and none of
/// / \\ : or control characters, so that it names a file of the design folder and nothing else.
bool IsDesignName(const QString& name);

/// The design `name` of the program folder as a card prints in it, its files read: a built-in
/// design, or `<name>.ini` in the orientation's design folder. An empty name is the standard.
/// A design missing or damaged gives the standard design, and says so.
DesignRead LoadDesign(const QDir& programFolder, Orientation orientation, const QString& name);

/// What is wrong with the design `name` as LoadDesign found it, one sentence each (the file
/// missing or damaged, and what it lacks); none when nothing is.
QStringList DesignProblems(const QString& name, Orientation orientation, const DesignRead& read);

/// Reads the files a design names from its folder into `design.files`; what is missing or no
/// picture is named in the list returned.
QStringList LoadDesignFiles(Design& design);

/// The font families of the font files in a design's folder, which are loaded for this process
/// (each file once) so that the design's texts print in them.
QStringList DesignFontFamilies(const QDir& folder);

/// Brings a file chosen for a design (an artwork, a picture, a font) into the design's folder
/// `folder`, so that the folder carries the design whole: the name the design then gives it.
/// A file already in the folder keeps its name; a copy with the same bytes there is used as it
/// is; a different file of the same name leaves it alone and takes "name (2).png" and so on.
/// Empty, with `error` set, when the file cannot be read or the copy cannot be written whole.
QString AdoptDesignFile(const QDir& folder, const QString& source, QString* error = nullptr);

/// The design last chosen for a card of the orientation, which a new card takes: kept in the
/// program folder's settings, `[Modelli]` `Verticale` or `Orizzontale`. Empty: the standard.
QString LastDesign(const QDir& programFolder, Orientation orientation);
/// Keeps `name` as the last chosen design, unless it is so already. False when the settings
/// could not be written.
bool KeepLastDesign(const QDir& programFolder, Orientation orientation, const QString& name);

/// Writes `design` as `<name>.ini` in the orientation's design folder, creating it; the old
/// file is replaced only once the new one is whole. False when anything failed, with the
/// reason in `error`.
bool WriteDesign(const QDir& programFolder, const Design& design, QString* error = nullptr);
