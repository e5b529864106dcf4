#include "Design.h"

#include "archive/ProgramSettings.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Design", text);
}

const QString ModelloSection = QStringLiteral("Modello");
const QString Standard = QStringLiteral("standard");

// The boxes every design has, the card's: a text of the card unless named here.
struct CardBox {
    const char* name;
    BoxKind kind;
};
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

DesignBox FixedBox(const QString& name, BoxKind kind, int index) {
    DesignBox box;
    box.name = name;
    box.kind = kind;
    box.mm = kind == BoxKind::Text ? QRectF(10, 10, 40, 6) : QRectF(10, 10, 20, 20);
    box.order = FixedOrder + index;
    box.family = QStringLiteral("Times New Roman");
    return box;
}

bool ReadNumber(const QString& value, double& number, double low, double high) {
    bool ok = false;
    // A decimal point, whatever the process's locale: the file is the same on every machine.
    const double read = QLocale::c().toDouble(value, &ok);
    if (!ok || !std::isfinite(read) || read < low || read > high)
        return false;
    number = read;
    return true;
}

bool ReadSwitch(const QString& value, bool& on) {
    if (value != u"0" && value != u"1")
        return false;
    on = value == u"1";
    return true;
}

// `#RRGGBB`, or empty for none.
bool ReadColour(const QString& value, QColor& colour) {
    if (value.isEmpty()) {
        colour = QColor();
        return true;
    }
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(value).hasMatch())
        return false;
    colour = QColor::fromString(value);
    return true;
}

QString ColourText(const QColor& colour) {
    return colour.isValid() ? colour.name(QColor::HexRgb).toUpper() : QString();
}

// Millimetres to a tenth, as the file keeps them: "12.5", "3", never "1e+02".
QString MmText(double mm) {
    const double tenths = std::round(mm * 10) / 10;
    QString text = QString::number(tenths, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString PointsText(double points) {
    QString text = QString::number(points, 'f', 2);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

const char* AlignmentWord(Qt::Alignment alignment) {
    if (alignment & Qt::AlignLeft)
        return "sinistra";
    if (alignment & Qt::AlignRight)
        return "destra";
    return "centro";
}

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
    if (key == u"Ordine") {
        bool ok = false;
        const int order = value.toInt(&ok);
        if (ok)
            box.order = order;
        return ok;
    }
    if (IsText(box)) {
        if (key == u"Carattere") {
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
    if (HasPicture(box) && key == u"Immagine") {
        // A file of the design's own folder, never a path that leads out of it.
        if (value.contains(u'/') || value.contains(u'\\'))
            return false;
        box.picture = value;
        return true;
    }
    return std::nullopt;
}

void WriteLine(QByteArray& out, const char* key, const QString& value) {
    out += key;
    out += '=';
    out += value.toUtf8();
    out += '\n';
}

void WriteOther(QByteArray& out, const QList<OtherLine>& other, const QString& section) {
    for (const OtherLine& line : other) {
        if (line.section == section)
            out += line.key.toUtf8() + '=' + line.value.toUtf8() + '\n';
    }
}

// Reads a design file over `base`: what the file leaves out keeps the base's value.
DesignRead ReadOver(QIODevice& device, Design base) {
    const QByteArray bytes = device.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    DesignRead read;
    read.design = base;
    const auto damaged = [&read, &base](const QString& why) {
        read.design = std::move(base);
        read.file = DesignFile::Damaged;
        read.error = why;
        return read;
    };
    if (utf8.hasError())
        return damaged(Tr("non è un testo UTF-8"));
    if (text.startsWith(QChar(0xFEFF))) // a byte-order mark an editor may have added
        text.remove(0, 1);

    Design& design = read.design;
    design.other.clear();
    QString section;
    int lineNumber = 0;
    for (QString line : text.split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        const QString where = Tr("riga %1").arg(lineNumber);
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (const std::optional<BoxKind> kind = FixedKind(section);
                kind && !design.box(section))
                design.boxes.append(FixedBox(section, *kind, int(design.boxes.size())));
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (section.isEmpty() || equals <= 0)
            return damaged(Tr("%1: \"%2\" non è né una sezione né una chiave").arg(where, trimmed));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const QString wrong =
            Tr("%1: il valore di %2 (\"%3\") non si legge").arg(where, key, value);
        if (section == ModelloSection) {
            if (key == u"Nome") {
                design.name = value;
                continue;
            }
            if (key == u"Sfondo") {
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
    return orientation == Orientation::Verticale ? QSizeF(95, 120) : QSizeF(110, 85);
}

const Design& StandardDesign(Orientation orientation) {
    return BuiltIn(orientation, false);
}

const Design& AdaptedStandardDesign(Orientation orientation) {
    return BuiltIn(orientation, true);
}

QString DesignFolderName(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("Modelli_Etichette_Verticali")
                                                 : QStringLiteral("Modelli_Etichette_Orizzontali");
}

QDir DesignFolder(const QDir& programFolder, Orientation orientation) {
    return QDir(programFolder.filePath(DesignFolderName(orientation)));
}

QStringList DesignNames(const QDir& programFolder, Orientation orientation) {
    QStringList own;
    const QDir folder = DesignFolder(programFolder, orientation);
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable)) {
        const QString name = file.completeBaseName();
        if (name.compare(StandardDesignName(), Qt::CaseInsensitive) != 0 &&
            name.compare(AdaptedStandardDesignName(), Qt::CaseInsensitive) != 0)
            own.append(name);
    }
    std::sort(own.begin(), own.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return QStringList{StandardDesignName(), AdaptedStandardDesignName()} + own;
}

DesignRead ReadDesign(QIODevice& device, Orientation orientation) {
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
    QByteArray out;
    out += "[Modello]\n";
    WriteLine(out, "Nome", design.name);
    WriteLine(out, "Sfondo", design.background);
    WriteLine(out, "Abbondanza", MmText(design.bleedMm));
    WriteOther(out, design.other, ModelloSection);
    QStringList written{ModelloSection};
    for (const DesignBox& box : design.drawingOrder()) {
        out += "\n[" + box.name.toUtf8() + "]\n";
        written.append(box.name);
        WriteLine(out, "X", MmText(box.mm.left()));
        WriteLine(out, "Y", MmText(box.mm.top()));
        WriteLine(out, "Larghezza", MmText(box.mm.width()));
        WriteLine(out, "Altezza", MmText(box.mm.height()));
        WriteLine(out, "Visibile", box.visible ? QStringLiteral("1") : QStringLiteral("0"));
        WriteLine(out, "Ordine", QString::number(box.order));
        if (IsText(box)) {
            if (box.isFixed())
                WriteLine(out, "Testo", box.text);
            WriteLine(out, "Carattere", box.family);
            WriteLine(out, "Punti", PointsText(box.points));
            WriteLine(out, "Grassetto", box.bold ? QStringLiteral("1") : QStringLiteral("0"));
            WriteLine(out, "Corsivo", box.italic ? QStringLiteral("1") : QStringLiteral("0"));
            WriteLine(out, "Colore", ColourText(box.colour));
            WriteLine(out, "Allineamento", QString::fromLatin1(AlignmentWord(box.alignment)));
            WriteLine(out, "Adatta",
                      box.fit == TextFit::Shrink ? QStringLiteral("riduci")
                                                 : QStringLiteral("taglia"));
            WriteLine(out, "PuntiMinimi", PointsText(box.minimumPoints));
        }
        if (HasColours(box)) {
            WriteLine(out, "Riempimento", ColourText(box.fill));
            WriteLine(out, "Bordo", ColourText(box.line));
        }
        if (HasPicture(box))
            WriteLine(out, "Immagine", box.picture);
        WriteOther(out, design.other, box.name);
    }
    // Sections of other versions, in the order they were read.
    for (const OtherLine& line : design.other) {
        if (written.contains(line.section))
            continue;
        written.append(line.section);
        out += "\n[" + line.section.toUtf8() + "]\n";
        WriteOther(out, design.other, line.section);
    }
    return out;
}

namespace {

// The pixels of `mm` at 300 dots per inch.
QSize PrintPixels(QSizeF mm) {
    return (mm / 25.4 * 300).toSize();
}

// `picture` scaled and cut to cover `size` whole, its middle kept.
QImage Covering(const QImage& picture, QSize size) {
    if (picture.isNull())
        return {};
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

// A picture file at the size it prints: an SVG drawn at `size`, a PDF's first page drawn to
// cover it, any other picture read whole and then scaled down to it; null if it is no picture.
QImage ReadPrintPicture(const QString& path, QSize size, bool cover) {
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None || pdf.pageCount() < 1)
            return {};
        const QSizeF page = pdf.pagePointSize(0);
        if (page.isEmpty())
            return {};
        const QSize drawn =
            page.scaled(QSizeF(size), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio)
                .toSize();
        QImage rendered = pdf.render(0, drawn);
        return cover ? Covering(rendered, size) : rendered;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    if (reader.format() == "svg" && own.isValid())
        reader.setScaledSize(
            QSizeF(own)
                .scaled(QSizeF(size), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio)
                .toSize());
    QImage read = reader.read();
    if (read.isNull())
        return {};
    if (cover)
        return Covering(read, size);
    if (read.width() > size.width() || read.height() > size.height())
        read = read.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return read;
}

// The families the standard designs name, which every machine prints in a font of the same
// measures (Liberation's), and so never counts as missing.
bool StandardFamily(const QString& family) {
    return family == u"Times New Roman" || family == u"Arial";
}

// Loads the font files of a design's folder for this process, once each.
void LoadFontFiles(const QDir& folder) {
    static std::set<QString> loaded;
    for (const QFileInfo& file : folder.entryInfoList(
             {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
              QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
             QDir::Files | QDir::Readable)) {
        const QString path = file.absoluteFilePath();
        if (loaded.insert(path).second)
            QFontDatabase::addApplicationFont(path);
    }
}

} // namespace

QStringList LoadDesignFiles(Design& design) {
    auto files = std::make_shared<DesignPictures>();
    QStringList lacking;
    const QSizeF label = LabelSizeMm(design.orientation);
    if (!design.background.isEmpty()) {
        const double bleed = design.bleedMm;
        files->background =
            ReadPrintPicture(design.folder.filePath(design.background),
                             PrintPixels(label + QSizeF(2 * bleed, 2 * bleed)), true);
        const int margin = PrintPixels(QSizeF(bleed, bleed)).width();
        files->labelBackground =
            files->background.copy(QRect(QPoint(margin, margin), PrintPixels(label)));
        if (files->background.isNull())
            lacking.append(Tr("lo sfondo \"%1\" manca o non è un'immagine").arg(design.background));
    }
    for (const DesignBox& box : design.boxes) {
        if (!HasPicture(box) || box.picture.isEmpty() || box.picture == Standard ||
            files->pictures.contains(box.picture))
            continue;
        const QImage picture = ReadPrintPicture(design.folder.filePath(box.picture),
                                                PrintPixels(box.mm.size()), false);
        if (picture.isNull())
            lacking.append(Tr("l'immagine \"%1\" manca o non è un'immagine").arg(box.picture));
        else
            files->pictures.insert(box.picture, picture);
    }
    LoadFontFiles(design.folder);
    QStringList told;
    for (const DesignBox& box : design.boxes) {
        if (!IsText(box) || !box.visible || StandardFamily(box.family) ||
            told.contains(box.family) || QFontDatabase::hasFamily(box.family))
            continue;
        told.append(box.family);
        lacking.append(Tr("il carattere \"%1\" non c'è: si stampa in %2")
                           .arg(box.family, QFontInfo(QFont(box.family)).family()));
    }
    design.files = std::move(files);
    return lacking;
}

namespace {

DesignRead Standing(const Design& design, DesignFile file = DesignFile::Read,
                    const QString& error = {}) {
    DesignRead read;
    read.design = design;
    read.file = file;
    read.error = error;
    return read;
}

} // namespace

bool IsDesignName(const QString& name) {
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.startsWith(u'.'))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

DesignRead LoadDesign(const QDir& programFolder, Orientation orientation, const QString& name) {
    if (name.isEmpty() || name == StandardDesignName())
        return Standing(StandardDesign(orientation));
    if (name == AdaptedStandardDesignName())
        return Standing(AdaptedStandardDesign(orientation));
    const QDir folder = DesignFolder(programFolder, orientation);
    QFile file(folder.filePath(name + QStringLiteral(".ini")));
    // A name that would lead out of the folder names no design of it.
    if (!IsDesignName(name) || !file.exists())
        return Standing(StandardDesign(orientation), DesignFile::Missing);
    if (!file.open(QIODevice::ReadOnly))
        return Standing(StandardDesign(orientation), DesignFile::Damaged, file.errorString());
    DesignRead read = ReadDesign(file, orientation);
    if (read.file == DesignFile::Read && file.error() != QFileDevice::NoError)
        read = Standing(StandardDesign(orientation), DesignFile::Damaged, file.errorString());
    if (read.file != DesignFile::Read)
        return read;
    // The card knows its design by the file's name, whatever the file calls itself.
    read.design.name = name;
    read.design.folder = folder;
    read.lacking = LoadDesignFiles(read.design);
    return read;
}

bool WriteDesign(const QDir& programFolder, const Design& design) {
    const QString folderName = DesignFolderName(design.orientation);
    if (!IsDesignName(design.name) || !programFolder.mkpath(folderName))
        return false;
    QSaveFile file(DesignFolder(programFolder, design.orientation)
                       .filePath(design.name + QStringLiteral(".ini")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = DesignText(design);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitWhole(file);
}

namespace {

QString LastDesignKey(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("Modelli/Verticale")
                                                 : QStringLiteral("Modelli/Orizzontale");
}

} // namespace

QString LastDesign(const QDir& programFolder, Orientation orientation) {
    const std::optional<SettingValues> values = ReadProgramSettings(programFolder);
    if (!values)
        return {};
    const QString name = values->value(LastDesignKey(orientation)).toString();
    return name == StandardDesignName() ? QString() : name;
}

bool KeepLastDesign(const QDir& programFolder, Orientation orientation, const QString& name) {
    if (LastDesign(programFolder, orientation) == name)
        return true;
    return WriteProgramSettings(programFolder, {{LastDesignKey(orientation), name}});
}

QStringList DesignProblems(const QString& name, Orientation orientation, const DesignRead& read) {
    const QString folder = DesignFolderName(orientation);
    if (read.file == DesignFile::Missing)
        return {Tr("Il modello \"%1\" non è nella cartella %2: l'etichetta si stampa con il "
                   "modello Standard.")
                    .arg(name, folder)};
    if (read.file == DesignFile::Damaged)
        return {Tr("Il modello \"%1\" della cartella %2 è danneggiato (%3): l'etichetta si "
                   "stampa con il modello Standard.")
                    .arg(name, folder, read.error)};
    if (!read.lacking.isEmpty())
        return {Tr("Nel modello \"%1\" %2.").arg(name, read.lacking.join(QStringLiteral("; ")))};
    return {};
}
