/*
 * Reads and writes design files: an INI text with a [Modello] section for the design's name,
 * background and bleed, and one section per box named after it. Reading starts from a base design
 * and overwrites only what the file states; a section named like Testo1 or Immagine2 adds a fixed
 * box the first time it appears, and any key or section that is not understood is kept in `other`
 * so that writing it back loses nothing. The two built-in designs of each orientation are read
 * once from resources: the standard over a skeleton of the card's boxes, the adapted over the
 * standard. A user's file is read over the standard, and a damaged file gives the standard whole.
 * DesignText writes the boxes in drawing order, then the kept lines.
 */
#include "Design.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Design", text);
}

const QString ModelloSection = QStringLiteral("Modello");

// The boxes every design has, the card's: a text of the card unless named here.
struct CardBox {
    const char* name;
    BoxKind kind;
};
// The table's order is the order the skeleton's boxes are appended in, which drawingOrder's stable
// sort keeps among boxes with the same Ordine.
const CardBox CardBoxes[] = {
    {"Shape51", BoxKind::Outline}, {"shpTitolo", BoxKind::Band},
    {"txtCima", BoxKind::Text},    {"Shape1", BoxKind::Band},
    {"imgLogo", BoxKind::Logo},    {"txtCalce", BoxKind::Text},
    {"txtRosso", BoxKind::Text},   {"Picture1", BoxKind::Ornament},
    {"txtNome", BoxKind::Text},    {"txtSottotitolo", BoxKind::Text},
    {"txtRigo01", BoxKind::Text},  {"txtRigo02", BoxKind::Text},
    {"txtRigo03", BoxKind::Text},  {"txtRigo04", BoxKind::Text},
};

// Where a new fixed object lands before it is given a place: drawn over the card's boxes.
constexpr int FixedOrder = 100;

// `Testo1`, `Immagine2`…: the kind of a fixed object's section, or none.
std::optional<BoxKind> FixedKind(const QString& section) {
    // The prefix must be followed by a positive number with no leading zero: "Testo1" and
    // "Immagine12" name fixed objects, while "Testo0", "Testo01" and "Testo" do not. Each number
    // therefore has exactly one spelling.
    for (const auto& [prefix, kind] :
         {std::pair{u"Testo", BoxKind::Text}, std::pair{u"Immagine", BoxKind::Picture}}) {
        const QStringView stem(prefix);
        if (!section.startsWith(stem))
            continue;
        bool number = false;
        const int n = section.mid(stem.size()).toInt(&number);
        if (number && n > 0 && !section.mid(stem.size()).startsWith(u'0'))
            return kind;
    }
    return std::nullopt;
}

// A new text box starts at 10,10 mm and is 40×6 mm, and a picture starts at the same place and is
// 20×20 mm. Its order is FixedOrder plus its index in the list, so with the 14 card boxes in the
// list, the first fixed object gets order 114.
DesignBox FixedBox(const QString& name, BoxKind kind, int index) {
    DesignBox box;
    box.name = name;
    box.kind = kind;
    box.mm = kind == BoxKind::Text ? QRectF(10, 10, 40, 6) : QRectF(10, 10, 20, 20);
    box.order = FixedOrder + index;
    box.family = QStringLiteral("Times New Roman");
    return box;
}

// The bounds are inclusive. NaN, infinities and values out of range fail, and `number` is left
// unchanged whenever the read fails.
bool ReadNumber(const QString& value, double& number, double low, double high) {
    bool ok = false;
    // A decimal point, whatever the process's locale: the file is the same on every machine.
    const double read = QLocale::c().toDouble(value, &ok);
    if (!ok || !std::isfinite(read) || read < low || read > high)
        return false;
    number = read;
    return true;
}

// Only the exact texts "0" and "1" are accepted; "true" and "2" both fail.
bool ReadSwitch(const QString& value, bool& on) {
    if (value != u"0" && value != u"1")
        return false;
    on = value == u"1";
    return true;
}

// `#RRGGBB`, or empty for none.
bool ReadColour(const QString& value, QColor& colour) {
    // An empty value succeeds and makes the colour invalid, which ColourText writes back as empty.
    if (value.isEmpty()) {
        colour = QColor();
        return true;
    }
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(value).hasMatch())
        return false;
    // The pattern has already required exactly #RRGGBB, so the colour made here is valid.
    colour = QColor::fromString(value);
    return true;
}

QString ColourText(const QColor& colour) {
    // Written in upper case, so a value read as "#ff8000" is saved as "#FF8000".
    return colour.isValid() ? colour.name(QColor::HexRgb).toUpper() : QString();
}

// Millimetres to a tenth, as the file keeps them: "12.5", "3", never "1e+02".
QString MmText(double mm) {
    // For example, 12.46 rounds to 12.5 and prints as "12.5", and 3.04 becomes "3.0" and then "3".
    // A value of -0.04 rounds to -0.0, becomes "-0", and is written as "0".
    const double tenths = std::round(mm * 10) / 10;
    QString text = QString::number(tenths, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString PointsText(double points) {
    // Two decimals, then trailing zeros and the point are trimmed: "10.50" becomes "10.5", and
    // "100.00" becomes "100". The loop stops once no point is left, so the zeros of "100" stay.
    QString text = QString::number(points, 'f', 2);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

// Only the horizontal flag is tested, left before right. Everything else, AlignHCenter included,
// is written as "centro", which is one of the three words TakeBoxKey reads.
const char* AlignmentWord(Qt::Alignment alignment) {
    if (alignment & Qt::AlignLeft)
        return "sinistra";
    if (alignment & Qt::AlignRight)
        return "destra";
    return "centro";
}

// These kind tests decide which keys a box reads and which ones DesignText writes; both use the
// same tests, so every key written reads back.
bool IsText(const DesignBox& box) {
    return box.kind == BoxKind::Text;
}
bool HasColours(const DesignBox& box) {
    return box.kind == BoxKind::Outline || box.kind == BoxKind::Band;
}
bool HasPicture(const DesignBox& box) {
    return box.kind == BoxKind::Ornament || box.kind == BoxKind::Picture;
}

// Takes one key of a box; nullopt when the key is not one of its kind's, false when its value
// does not read.
std::optional<bool> TakeBoxKey(DesignBox& box, const QString& key, const QString& value) {
    double number = 0;
    // X and Y move the rectangle and keep its size, while width and height resize it from its
    // top-left corner, so the four keys may come in any order.
    if (key == u"X" || key == u"Y" || key == u"Larghezza" || key == u"Altezza") {
        const bool size = key == u"Larghezza" || key == u"Altezza";
        // Within a metre either way; a size is never negative.
        if (!ReadNumber(value, number, size ? 0 : -1000, 1000))
            return false;
        if (key == u"X")
            box.mm.moveLeft(number);
        else if (key == u"Y")
            box.mm.moveTop(number);
        else if (key == u"Larghezza")
            box.mm.setWidth(number);
        else
            box.mm.setHeight(number);
        return true;
    }
    if (key == u"Visibile")
        return ReadSwitch(value, box.visible);
    // Any integer is accepted, negative ones included; only the order of drawing depends on it.
    if (key == u"Ordine") {
        bool ok = false;
        const int order = value.toInt(&ok);
        if (ok)
            box.order = order;
        return ok;
    }
    if (IsText(box)) {
        if (key == u"Carattere") {
            // An empty family is stored but reported as unreadable, and that damages the whole
            // file.
            box.family = value;
            return !value.isEmpty();
        }
        if (key == u"Punti")
            return ReadNumber(value, box.points, 1, 400);
        if (key == u"PuntiMinimi")
            return ReadNumber(value, box.minimumPoints, 0, 400);
        if (key == u"Grassetto")
            return ReadSwitch(value, box.bold);
        if (key == u"Corsivo")
            return ReadSwitch(value, box.italic);
        if (key == u"Colore")
            return ReadColour(value, box.colour) && box.colour.isValid();
        if (key == u"Allineamento") {
            if (value == u"sinistra")
                box.alignment = Qt::AlignLeft;
            else if (value == u"centro")
                box.alignment = Qt::AlignHCenter;
            else if (value == u"destra")
                box.alignment = Qt::AlignRight;
            else
                return false;
            return true;
        }
        if (key == u"Adatta") {
            if (value == u"riduci")
                box.fit = TextFit::Shrink;
            else if (value == u"taglia")
                box.fit = TextFit::Cut;
            else
                return false;
            return true;
        }
        // Only a box for which isFixed() holds takes Testo. On a card text the key falls through
        // to nullopt and is kept in `other`.
        if (key == u"Testo" && box.isFixed()) {
            box.text = value;
            return true;
        }
    }
    if (HasColours(box)) {
        if (key == u"Riempimento")
            return ReadColour(value, box.fill);
        if (key == u"Bordo")
            return ReadColour(value, box.line);
    }
    // Ornament and Picture boxes take Immagine; a Logo box reads no picture key.
    if (HasPicture(box) && key == u"Immagine") {
        // A file of the design's own folder, never a path that leads out of it.
        if (value.contains(u'/') || value.contains(u'\\'))
            return false;
        box.picture = value;
        return true;
    }
    // The caller keeps a key that returns nullopt in `other` rather than rejecting it.
    return std::nullopt;
}

// Reads a design file over `base`: what the file leaves out keeps the base's value.
DesignRead ReadOver(QIODevice& device, Design base) {
    const std::optional<QString> text = IniTextOf(device.readAll());
    DesignRead read;
    read.design = base;
    // Each call is a return, so a damaged file hands back the base untouched, with the reason.
    // `base` is moved only once for that reason.
    const auto damaged = [&read, &base](const QString& why) {
        read.design = std::move(base);
        read.file = DesignFile::Damaged;
        read.error = why;
        return read;
    };
    if (!text)
        return damaged(Tr("non è un testo UTF-8"));

    Design& design = read.design;
    // Lines that the base kept from its own file are dropped, so the adapted design keeps only the
    // unknown lines of its own file.
    design.other.clear();
    QString section;
    int lineNumber = 0;
    // Splitting on LF and then removing a trailing CR reads LF and CRLF files alike. Blank and
    // comment lines still count toward the line number in messages.
    for (QString line : text->split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        const QString where = Tr("riga %1").arg(lineNumber);
        // A repeated Testo/Immagine header reuses the box already made. A section matching no box
        // only switches the current section, so its keys go to `other`.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (const std::optional<BoxKind> kind = FixedKind(section);
                kind && !design.box(section))
                design.boxes.append(FixedBox(section, *kind, int(design.boxes.size())));
            continue;
        }
        // A key line needs a section before it and an '=' after its first character. A line with
        // no '=', or with '=' in the first column, damages the file.
        const qsizetype equals = line.indexOf(u'=');
        if (section.isEmpty() || equals <= 0)
            return damaged(Tr("%1: \"%2\" non è né una sezione né una chiave").arg(where, trimmed));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const QString wrong =
            Tr("%1: il valore di %2 (\"%3\") non si legge").arg(where, key, value);
        // Modello keys other than these three fall through and are kept in `other`.
        if (section == ModelloSection) {
            if (key == u"Nome") {
                design.name = value;
                continue;
            }
            if (key == u"Sfondo") {
                // Like a box's picture, the background must be a bare file name in the design's
                // folder.
                if (value.contains(u'/') || value.contains(u'\\'))
                    return damaged(wrong);
                design.background = value;
                continue;
            }
            if (key == u"Abbondanza") {
                if (!ReadNumber(value, design.bleedMm, 0, 5))
                    return damaged(wrong);
                continue;
            }
        } else if (DesignBox* box = design.box(section)) {
            if (const std::optional<bool> taken = TakeBoxKey(*box, key, value)) {
                if (!*taken)
                    return damaged(wrong);
                continue;
            }
        }
        // A section or key of another version: kept as it is.
        design.other.append({section, key, value});
    }
    return read;
}

const Design& BuiltIn(Orientation orientation, bool adapted) {
    // The designs are built once, on the first call, and indexed as [orientation][adapted]. The
    // casts assume the two orientations convert to 0 and 1.
    static const std::array<std::array<Design, 2>, 2> designs = [] {
        std::array<std::array<Design, 2>, 2> made;
        for (const Orientation each : {Orientation::Verticale, Orientation::Orizzontale}) {
            const QString suffix = each == Orientation::Verticale
                                       ? QStringLiteral("_Verticale.ini")
                                       : QStringLiteral("_Orizzontale.ini");
            Design skeleton;
            skeleton.orientation = each;
            skeleton.folder = QDir(QStringLiteral(":/assets/design"));
            skeleton.builtIn = true;
            for (const CardBox& card : CardBoxes) {
                DesignBox box;
                box.name = QString::fromLatin1(card.name);
                box.kind = card.kind;
                skeleton.boxes.append(box);
            }
            QFile standard(QStringLiteral(":/assets/design/Standard") + suffix);
            standard.open(QIODevice::ReadOnly);
            Design& plain = made[std::size_t(each)][0];
            // The adapted file is read over the standard, so it only needs to list what differs.
            // If a resource reads as damaged, ReadOver gives back its base, either the skeleton or
            // the standard.
            plain = ReadOver(standard, skeleton).design;
            QFile adaptedFile(QStringLiteral(":/assets/design/Adattato") + suffix);
            adaptedFile.open(QIODevice::ReadOnly);
            made[std::size_t(each)][1] = ReadOver(adaptedFile, plain).design;
        }
        return made;
    }();
    return designs[std::size_t(orientation)][adapted ? 1 : 0];
}

} // namespace

// A linear search that returns the first box with that name. The pointer stays valid only until
// `boxes` changes.
const DesignBox* Design::box(const QString& name) const {
    for (const DesignBox& each : boxes) {
        if (each.name == name)
            return &each;
    }
    return nullptr;
}

DesignBox* Design::box(const QString& name) {
    // Through the list's own non-const access, so a list shared with a copy detaches first.
    for (DesignBox& each : boxes) {
        if (each.name == name)
            return &each;
    }
    return nullptr;
}

QList<DesignBox> Design::drawingOrder() const {
    // The sort is stable, so boxes with equal Ordine keep their list order. Later boxes are drawn
    // over earlier ones.
    QList<DesignBox> ordered = boxes;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DesignBox& a, const DesignBox& b) { return a.order < b.order; });
    return ordered;
}

QString StandardDesignName() {
    return QStringLiteral("Standard");
}

QString AdaptedStandardDesignName() {
    return QStringLiteral("Standard, testi adattati");
}

QSizeF LabelSizeMm(Orientation orientation) {
    // Width by height in millimetres: a vertical label is 95×120 and a horizontal one is 110×85.
    return orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85);
}

const Design& StandardDesign(Orientation orientation) {
    return BuiltIn(orientation, false);
}

const Design& AdaptedStandardDesign(Orientation orientation) {
    return BuiltIn(orientation, true);
}

DesignRead ReadDesign(QIODevice& device, Orientation orientation) {
    // The standard is the base with its name and folder cleared, so a file without Nome gets an
    // empty name rather than the standard's.
    Design base = StandardDesign(orientation);
    base.builtIn = false;
    base.name.clear();
    base.folder = QDir();
    DesignRead read = ReadOver(device, std::move(base));
    // Nothing of a damaged file is taken: its cards print in the standard design.
    if (read.file == DesignFile::Damaged)
        read.design = StandardDesign(orientation);
    return read;
}

QByteArray DesignText(const Design& design) {
    // Every key of each box's kind is written, so the text reads back as the same design, apart
    // from rounding to a tenth of a millimetre and two decimals of a point. Kept lines of a known
    // section follow its own keys.
    QByteArray out;
    out += "[Modello]\n";
    WriteIniLine(out, "Nome", design.name);
    WriteIniLine(out, "Sfondo", design.background);
    WriteIniLine(out, "Abbondanza", MmText(design.bleedMm));
    WriteOtherLines(out, design.other, ModelloSection);
    QStringList written{ModelloSection};
    // Boxes are written in drawing order, not list order, so fixed boxes read back are appended in
    // that order.
    for (const DesignBox& box : design.drawingOrder()) {
        out += "\n[" + box.name.toUtf8() + "]\n";
        written.append(box.name);
        WriteIniLine(out, "X", MmText(box.mm.left()));
        WriteIniLine(out, "Y", MmText(box.mm.top()));
        WriteIniLine(out, "Larghezza", MmText(box.mm.width()));
        WriteIniLine(out, "Altezza", MmText(box.mm.height()));
        WriteIniLine(out, "Visibile", box.visible ? QStringLiteral("1") : QStringLiteral("0"));
        WriteIniLine(out, "Ordine", QString::number(box.order));
        if (IsText(box)) {
            if (box.isFixed())
                WriteIniLine(out, "Testo", box.text);
            WriteIniLine(out, "Carattere", box.family);
            WriteIniLine(out, "Punti", PointsText(box.points));
            WriteIniLine(out, "Grassetto", box.bold ? QStringLiteral("1") : QStringLiteral("0"));
            WriteIniLine(out, "Corsivo", box.italic ? QStringLiteral("1") : QStringLiteral("0"));
            WriteIniLine(out, "Colore", ColourText(box.colour));
            WriteIniLine(out, "Allineamento", QString::fromLatin1(AlignmentWord(box.alignment)));
            WriteIniLine(out, "Adatta",
                         box.fit == TextFit::Shrink ? QStringLiteral("riduci")
                                                    : QStringLiteral("taglia"));
            WriteIniLine(out, "PuntiMinimi", PointsText(box.minimumPoints));
        }
        if (HasColours(box)) {
            WriteIniLine(out, "Riempimento", ColourText(box.fill));
            WriteIniLine(out, "Bordo", ColourText(box.line));
        }
        if (HasPicture(box))
            WriteIniLine(out, "Immagine", box.picture);
        WriteOtherLines(out, design.other, box.name);
    }
    // Sections of other versions, in the order they were read.
    for (const OtherLine& line : design.other) {
        if (written.contains(line.section))
            continue;
        written.append(line.section);
        out += "\n[" + line.section.toUtf8() + "]\n";
        WriteOtherLines(out, design.other, line.section);
    }
    return out;
}
