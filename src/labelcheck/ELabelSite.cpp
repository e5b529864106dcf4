#include "ELabelSite.h"

#include "LabelCheck.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/WholeWrite.h"
#include "archive/Withdrawn.h"
#include "backlabel/ELabel.h"
#include "backlabel/Nutrition.h"
#include "design/LabelTemplate.h"
#include "report/Report.h"
#include "report/TextView.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("ELabelSite", text);
}

} // namespace

ELabelPage ELabelPageOf(const TScheda& card, const BackLabel& backLabel, Orientation orientation,
                        int position, const QStringList& languages) {
    // The card's front as it prints, so the page repeats what the labels say.
    const std::unique_ptr<Report> label = LabelTemplate(orientation);
    FillLabel(*label, QImage(), card);
    const FromFront front = TakeFromFront(*label, card);

    ELabelPage page;
    page.orientation = orientation;
    page.position = position;
    page.lot = LoadText(card.Lotto);
    page.backLabel = backLabel;
    page.languages = languages;
    const auto* name = label->FindObject<TextView>(QStringLiteral("txtNome"));
    page.product = name && !name->text().isEmpty() ? name->text() : LoadText(card.Prodotto);
    const QString lot = LoadText(card.Lotto);
    for (const LabelText& pair : LabelTexts) {
        const auto* view = label->FindObject<TextView>(QLatin1String(pair.View));
        if (!view || view->text() == page.product)
            continue;
        const QList<ParticularMatch> matches = FindParticulars(view->text(), lot);
        if (std::any_of(matches.begin(), matches.end(), [](const ParticularMatch& match) {
                return match.particular == Particular::Category;
            })) {
            page.category = view->text();
            break;
        }
    }
    page.bottler = front.bottler;
    page.allergens = AllergenStatement(front.allergens, backLabel.ingredients);
    return page;
}

ELabelPagesMade GenerateELabelPages(const QDir& programFolder) {
    ELabelPagesMade made;
    std::vector<ELabelPage> pages;
    const QStringList languages = ReadELabelLanguages(programFolder);
    for (const Orientation orientation : {Orientation::Verticale, Orientation::Orizzontale}) {
        const QString path = ArchivePath(programFolder, orientation);
        if (!QFileInfo::exists(path))
            continue; // no cards yet
        // A withdrawn card's page is written as any other, since bottles point at it, but the
        // index leaves it out. Without the list of withdrawn cards none can be told apart.
        WithdrawnCards withdrawn;
        try {
            withdrawn = ReadWithdrawn(programFolder, orientation);
        } catch (const FileError& error) {
            made.leftOut.append(
                Translated("le schede di %1: l'elenco delle schede ritirate non si legge (%2)")
                    .arg(Info(orientation).ArchiveFile, error.Reason()));
            continue;
        }
        try {
            // Read only: generating pages must neither create nor lock an archive. A damaged
            // piece after the last whole card is for the archive check to tell.
            OpenArchive(path, ArchiveAccess::ReadOnly)
                .ReadWholeCards([&](int position, const TScheda& card) {
                    const QString backPath = BackLabelPath(programFolder, orientation, position);
                    const BackLabelRead back = ReadBackLabel(backPath);
                    if (back.file == BackLabelFile::Damaged)
                        made.leftOut.append(
                            Translated("la scheda %1 di %2: il file %3 della retro-etichetta è "
                                       "danneggiato")
                                .arg(position)
                                .arg(Info(orientation).ArchiveFile,
                                     QDir::toNativeSeparators(
                                         programFolder.relativeFilePath(backPath))));
                    else if (back.backLabel.eLabel) {
                        pages.push_back(
                            ELabelPageOf(card, back.backLabel, orientation, position, languages));
                        pages.back().listed = withdrawn.count(position) == 0;
                        if (const qsizetype dropped = DroppedFromPage(pages.back()))
                            made.cleaned.append(
                                (dropped == 1 ? Translated("la scheda %1 di %2 (%3 carattere)")
                                              : Translated("la scheda %1 di %2 (%3 caratteri)"))
                                    .arg(QString::number(position), Info(orientation).ArchiveFile,
                                         QString::number(dropped)));
                    }
                });
        } catch (const FileError& error) {
            made.leftOut.append(Translated("le schede di %1: l'archivio non si legge (%2)")
                                    .arg(Info(orientation).ArchiveFile, error.Reason()));
        }
    }
    // A generation that was cut (the program killed) may have left a page's temporary file,
    // which copying the folder to the web site would publish.
    const QDir folder(programFolder.filePath(QLatin1String(ELabelFolderName)));
    for (const QString& names : {QStringLiteral("[vo]-*.html"), QStringLiteral("index.html")})
        RemoveCutWrites(folder, names);
    // The pages of a card's earlier lots stay online for the bottles already sold; the index
    // lists them under the card's current page.
    const QStringList present =
        folder.entryList({QStringLiteral("[vo]-*.html")}, QDir::Files, QDir::Name);
    for (ELabelPage& page : pages) {
        const QString current = ELabelPageName(page.orientation, page.position, page.lot);
        for (const QString& name : present) {
            if (name != current && LotOfPage(name, page.orientation, page.position))
                page.earlierPages << name;
        }
    }
    for (const ELabelPage& page : pages)
        made.pages << QLatin1String(ELabelFolderName) + u'/' +
                          ELabelPageName(page.orientation, page.position, page.lot);
    made.written = WriteELabelPages(programFolder, pages);
    return made;
}
