/*
 * Finds where each orientation's designs live in the program folder, lists and loads them, and
 * writes them back whole through QSaveFile. LoadDesign turns a name into a built-in design or into
 * `<name>.ini`; when the file is missing or cannot be read it falls back to the standard design,
 * marked Missing or Damaged. LoadDesignFiles then reads the named pictures at print resolution and
 * registers the folder's fonts, returning the problems it finds as messages; DesignProblems turns
 * a read into text. The last design used for new cards is kept in the program settings.
 * AdoptDesignFile copies a chosen file into a design folder under a free name.
 */
#include "Design.h"
#include "archive/ProgramSettings.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QPdfDocument>
#include <QSaveFile>
#include <algorithm>
#include <map>

// The designs of a program folder: their folders and files, the pictures and fonts they name,
// the one a new card takes, and what is wrong with one.

namespace {

QString Tr(const char* text) {
    // Every message here shares the "Design" translation context.
    return QCoreApplication::translate("Design", text);
}

} // namespace

QString DesignFolderName(Orientation orientation) {
    // Only Verticale gives the vertical folder; any other orientation value gives the horizontal
    // one.
    return orientation == Orientation::Verticale ? QStringLiteral("Modelli_Etichette_Verticali")
                                                 : QStringLiteral("Modelli_Etichette_Orizzontali");
}

QDir DesignFolder(const QDir& programFolder, Orientation orientation) {
    return QDir(programFolder.filePath(DesignFolderName(orientation)));
}

QStringList DesignNames(const QDir& programFolder, Orientation orientation) {
    QStringList own;
    const QDir folder = DesignFolder(programFolder, orientation);
    // Only readable .ini files are listed. completeBaseName keeps every dot but the last, so
    // "a.b.ini" gives "a.b". Built-in names in any letter case are skipped, so the built-ins
    // appear only once, at the front.
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Readable)) {
        const QString name = file.completeBaseName();
        if (!IsBuiltInDesignName(name))
            own.append(name);
    }
    // User designs are sorted in locale order; the two built-ins always come first, standard then
    // adapted.
    std::sort(own.begin(), own.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return QStringList{StandardDesignName(), AdaptedStandardDesignName()} + own;
}

namespace {

// The pixels of `mm` at 300 dots per inch.
QSize PrintPixels(QSizeF mm) {
    // Millimetres divided by 25.4 give inches, times 300 gives pixels. Example: 25.4 × 50.8 mm
    // gives 300 × 600.
    return (mm / 25.4 * 300).toSize();
}

// `picture` scaled and cut to cover `size` whole, its middle kept.
QImage Covering(const QImage& picture, QSize size) {
    if (picture.isNull())
        return {};
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The cut keeps the middle. Example: a picture scaled to 400 × 300 to cover 300 × 300 is cut
    // starting at x 50, y 0.
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

// A picture file at the size it prints: an SVG drawn at `size`, a PDF's first page drawn to
// cover it, any other picture read whole and then scaled down to it; null if it is no picture.
// `pixels` gets the size of a picture read whole, and stays empty for a drawing.
QImage ReadPrintPicture(const QString& path, QSize size, bool cover, QSize* pixels) {
    // The suffix is compared without regard to case, so ".PDF" counts too. Only page 0 is drawn.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None || pdf.pageCount() < 1)
            return {};
        const QSizeF page = pdf.pagePointSize(0);
        if (page.isEmpty())
            return {};
        // The page size is fitted to `size`. When covering it is enlarged until it fills the size
        // and then cut by Covering; otherwise it fits inside.
        const QSize drawn =
            page.scaled(QSizeF(size), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio)
                .toSize();
        QImage rendered = pdf.render(0, drawn);
        return cover ? Covering(rendered, size) : rendered;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size is known before reading. An SVG is given a scaled size so that it renders straight
    // at print size rather than at its own size.
    const QSize own = reader.size();
    if (reader.format() == "svg" && own.isValid())
        reader.setScaledSize(
            QSizeF(own)
                .scaled(QSizeF(size), cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio)
                .toSize());
    QImage read = reader.read();
    if (read.isNull())
        return {};
    // Only a raster picture, read at its own size, reports pixels. An SVG does not, and the PDF
    // branch returns before this.
    if (reader.format() != "svg")
        *pixels = read.size();
    if (cover)
        return Covering(read, size);
    // Pictures are only scaled down, never up, so a small picture keeps its own pixels.
    if (read.width() > size.width() || read.height() > size.height())
        read = read.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return read;
}

// The families the standard designs name, which every machine prints in a font of the same
// measures (Liberation's), and so never counts as missing.
bool StandardFamily(const QString& family) {
    return family == u"Times New Roman" || family == u"Arial";
}

} // namespace

QStringList DesignFontFamilies(const QDir& folder) {
    // By path: a font file is loaded for this process once.
    static std::map<QString, QStringList> loaded;
    QStringList families;
    for (const QFileInfo& file : folder.entryInfoList(
             {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
              QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
             QDir::Files | QDir::Readable)) {
        const QString path = file.absoluteFilePath();
        auto found = loaded.find(path);
        if (found == loaded.end())
            found = loaded
                        .emplace(path, QFontDatabase::applicationFontFamilies(
                                           QFontDatabase::addApplicationFont(path)))
                        .first;
        // Each family is listed once, in the order first seen.
        for (const QString& family : found->second) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}

QStringList LoadDesignFiles(Design& design) {
    auto files = std::make_shared<DesignPictures>();
    QStringList lacking;
    const QSizeF label = LabelSizeMm(design.orientation);
    if (!design.background.isEmpty()) {
        const double bleed = design.bleedMm;
        // The background is drawn to cover the label plus the bleed on every side. Example: a 3 mm
        // bleed adds 6 mm to each dimension.
        files->background = ReadPrintPicture(design.folder.filePath(design.background),
                                             PrintPixels(label + QSizeF(2 * bleed, 2 * bleed)),
                                             true, &files->backgroundPixels);
        // Without a bleed the two are one picture, held once.
        const int margin = PrintPixels(QSizeF(bleed, bleed)).width();
        files->labelBackground =
            margin == 0 ? files->background
                        : files->background.copy(QRect(QPoint(margin, margin), PrintPixels(label)));
        if (files->background.isNull())
            lacking.append(Tr("lo sfondo \"%1\" manca o non è un'immagine").arg(design.background));
    }
    for (const DesignBox& box : design.boxes) {
        // Only ornament and picture boxes that name a real file, other than "standard", are read,
        // and only once each. A picture named by several boxes is read at the size of the first
        // box that names it.
        if ((box.kind != BoxKind::Ornament && box.kind != BoxKind::Picture) ||
            box.picture.isEmpty() || box.picture == u"standard" ||
            files->pictures.contains(box.picture))
            continue;
        QSize pixels;
        const QImage picture = ReadPrintPicture(design.folder.filePath(box.picture),
                                                PrintPixels(box.mm.size()), false, &pixels);
        if (pixels.isValid())
            files->picturePixels.insert(box.picture, pixels);
        if (picture.isNull())
            lacking.append(Tr("l'immagine \"%1\" manca o non è un'immagine").arg(box.picture));
        else
            files->pictures.insert(box.picture, picture);
    }
    // Called only to register the folder's fonts, so it must come before the hasFamily checks
    // below; its returned list is not needed.
    DesignFontFamilies(design.folder);
    QStringList told;
    for (const DesignBox& box : design.boxes) {
        // Only shown text boxes are checked. Each missing family is reported once, naming the
        // family Qt substitutes for it.
        if (box.kind != BoxKind::Text || !box.visible || StandardFamily(box.family) ||
            told.contains(box.family) || QFontDatabase::hasFamily(box.family))
            continue;
        told.append(box.family);
        lacking.append(Tr("il carattere \"%1\" non c'è: si stampa in %2")
                           .arg(box.family, QFontInfo(QFont(box.family)).family()));
    }
    // The design's files are replaced whole by the new shared set.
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

bool IsBuiltInDesignName(const QString& name) {
    // Compared without regard to case, as a Windows folder treats both spellings as one file.
    return name.compare(StandardDesignName(), Qt::CaseInsensitive) == 0 ||
           name.compare(AdaptedStandardDesignName(), Qt::CaseInsensitive) == 0;
}

bool IsDesignName(const QString& name) {
    // Rejects an empty or all-blank name, blanks at either end, and a leading dot, which covers
    // "." and "..". The check below also rejects "/", "\", ":" and control characters. Example:
    // "../x" fails on the dot, "a/b" on the slash.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.startsWith(u'.'))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

DesignRead LoadDesign(const QDir& programFolder, Orientation orientation, const QString& name) {
    // The built-in names are compared exactly here; a name in any other spelling is looked for as
    // a file in the folder.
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
    // ReadDesign may report success while the file recorded a read error; the file's error wins
    // and the design counts as Damaged.
    if (read.file == DesignFile::Read && file.error() != QFileDevice::NoError)
        read = Standing(StandardDesign(orientation), DesignFile::Damaged, file.errorString());
    if (read.file != DesignFile::Read)
        return read;
    // The card knows its design by the file's name, whatever the file calls itself.
    read.design.name = name;
    read.design.folder = folder;
    // Pictures and fonts are loaded only for a design read from a file; the built-ins return
    // earlier with nothing marked lacking.
    read.lacking = LoadDesignFiles(read.design);
    return read;
}

bool WriteDesign(const QDir& programFolder, const Design& design, QString* error) {
    // Stores the reason when `error` is given and returns false, so each check below fails in one
    // line.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString folderName = DesignFolderName(design.orientation);
    if (!IsDesignName(design.name))
        return fail(Tr("\"%1\" non può essere il nome di un file").arg(design.name));
    // mkpath also succeeds when the folder already exists.
    if (!programFolder.mkpath(folderName))
        return fail(Tr("la cartella %1 non si crea")
                        .arg(QDir::toNativeSeparators(programFolder.filePath(folderName))));
    QSaveFile file(DesignFolder(programFolder, design.orientation)
                       .filePath(design.name + QStringLiteral(".ini")));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Left uncommitted, the new content goes with the QSaveFile and the old file stays.
    if (!WriteWhole(file, DesignText(design)) || !CommitWhole(file))
        return fail(file.errorString());
    return true;
}

namespace {

QString LastDesignKey(Orientation orientation) {
    return orientation == Orientation::Verticale ? QStringLiteral("Modelli/Verticale")
                                                 : QStringLiteral("Modelli/Orizzontale");
}

} // namespace

QString LastDesign(const QDir& programFolder, Orientation orientation) {
    // With no readable settings the answer is empty, which means the standard design.
    const std::optional<SettingValues> values = ReadProgramSettings(programFolder);
    if (!values)
        return {};
    const QString name = values->value(LastDesignKey(orientation)).toString();
    // A stored standard name is returned as empty, so callers see only one form for the standard
    // design.
    return name == StandardDesignName() ? QString() : name;
}

bool KeepLastDesign(const QDir& programFolder, Orientation orientation, const QString& name) {
    // The settings are written only when the stored name would change.
    if (LastDesign(programFolder, orientation) == name)
        return true;
    return WriteProgramSettings(programFolder, {{LastDesignKey(orientation), name}});
}

QStringList DesignProblems(const QString& name, Orientation orientation, const DesignRead& read) {
    const QString folder = DesignFolderName(orientation);
    // At most one message: a missing file comes first, then a damaged one, then the lacking items
    // joined with "; ".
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

QString AdoptDesignFile(const QDir& folder, const QString& source, QString* error) {
    const QFileInfo chosen(source);
    // A file already in the folder is used by its name, with nothing copied.
    if (chosen.absoluteDir() == QDir(folder.absolutePath()))
        return chosen.fileName();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return {};
    }
    const QByteArray bytes = in.readAll();
    // readAll does not report failure itself, so the device's error is checked after it.
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = in.errorString();
        return {};
    }
    const QString stem = chosen.completeBaseName();
    // Names are tried as "logo.png", then "logo (2).png", "logo (3).png", and so on; a file with
    // no suffix gets none.
    const QString suffix = chosen.suffix().isEmpty() ? QString() : u'.' + chosen.suffix();
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? stem + suffix : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        const QString target = folder.filePath(name);
        QFile there(target);
        // An existing file with the same bytes is reused. One that differs, or cannot be opened,
        // moves on to the next number.
        if (there.exists()) {
            // The same file, copied before: used as it is.
            if (there.open(QIODevice::ReadOnly) && there.readAll() == bytes)
                return name;
            continue;
        }
        // The folder is created only when a copy is actually about to be written.
        if (!folder.mkpath(QStringLiteral("."))) {
            if (error)
                *error = Tr("la cartella %1 non si crea").arg(folder.path());
            return {};
        }
        QSaveFile out(target);
        // A short write counts as a failure. The file is committed only after every byte is
        // written; a QSaveFile that is not committed leaves no new file behind.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
            !CommitWhole(out)) {
            if (error)
                *error = out.errorString();
            return {};
        }
        return name;
    }
}
