#include "ArchiveCheck.h"

#include "LabelCheck.h"
#include "archive/Archive.h"
#include "archive/FileError.h"
#include "archive/Withdrawn.h"
#include "backlabel/ELabel.h"
#include "design/LabelTemplate.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <vector>

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("ArchiveCheck", text);
}

QString Listed(const std::vector<int>& positions) {
    QStringList numbers;
    for (const int position : positions)
        numbers << QString::number(position);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

ArchiveCheckResult CheckArchive(const QDir& programFolder, Orientation orientation,
                                QTextStream& out, QTextStream& errors) {
    const QString path = ArchivePath(programFolder, orientation);
    int cards = 0;
    int cardsWithFindings = 0;
    int findings = 0;
    // Withdrawn cards are not checked; without their list none can be told apart.
    WithdrawnCards withdrawn;
    std::vector<int> leftOut;
    try {
        withdrawn = ReadWithdrawn(programFolder, orientation);
    } catch (const FileError& error) {
        errors << Translated("Impossibile leggere l'elenco delle schede ritirate %1: %2")
                      .arg(QDir::toNativeSeparators(error.Path()), error.Reason())
               << '\n';
        errors.flush();
        return ArchiveCheckResult::Unreadable;
    }
    try {
        // Read only, unlike the screens: checking must neither create an archive nor need
        // the right to write to it.
        Archive archive = OpenArchive(path, ArchiveAccess::ReadOnly);
        // Each design's label built once, with what the check says of the design itself.
        struct DesignLabel {
            std::unique_ptr<Report> label;
            QStringList told;
        };
        std::map<QString, DesignLabel> labels;
        const QString eLabelBase = ReadELabelBase(programFolder);
        const QStringList eLabelLanguages = ReadELabelLanguages(programFolder);
        archive.ReadAllCards([&](int position, const TScheda& card) {
            if (withdrawn.count(position)) {
                leftOut.push_back(position);
                return;
            }
            ++cards;
            // The card's back label, when it has one, counts with the front; its file keeps
            // the card's design.
            const BackLabelRead back =
                ReadBackLabel(BackLabelPath(programFolder, orientation, position));
            DesignLabel& inDesign = labels[back.backLabel.design];
            if (!inDesign.label) {
                const DesignRead read =
                    LoadDesign(programFolder, orientation, back.backLabel.design);
                inDesign.label = LabelTemplate(read.design);
                inDesign.told = DesignProblems(back.backLabel.design, orientation, read);
            }
            Report* label = inDesign.label.get();
            FillLabel(*label, QImage(), card);
            std::vector<Finding> found;
            if (back.backLabel.isEmpty()) {
                found = CheckLabel(*label, card);
            } else {
                const std::unique_ptr<Report> filled = FilledBackLabel(
                    orientation, back.backLabel, *label, card,
                    ELabelAddress(eLabelBase, orientation, position, LoadText(card.Lotto)));
                const CardPlace place{programFolder, orientation, position, eLabelBase,
                                      eLabelLanguages};
                found = CheckLabel(*label, card, filled.get(), &back.backLabel, &place);
            }
            for (const QString& told : inDesign.told)
                found.push_back({QString(), told});
            if (back.file == BackLabelFile::Damaged)
                found.push_back(
                    {QString(), Translated("Il file %1 della retro-etichetta è danneggiato e non "
                                           "è stato letto.")
                                    .arg(QDir::toNativeSeparators(
                                        QDir(programFolder)
                                            .relativeFilePath(BackLabelPath(
                                                programFolder, orientation, position))))});
            if (found.empty())
                return;
            ++cardsWithFindings;
            findings += int(found.size());
            const QString product = LoadText(card.Prodotto);
            for (const Finding& finding : found)
                out << position << '\t' << product << '\t' << finding.text << '\n';
        });
    } catch (const FileError& error) {
        out.flush();
        errors << Translated("Impossibile leggere l'archivio %1: %2")
                      .arg(QDir::toNativeSeparators(error.Path()), error.Reason())
               << '\n';
        errors.flush();
        return ArchiveCheckResult::Unreadable;
    }

    const QString file = Info(orientation).ArchiveFile;
    if (!leftOut.empty())
        out << Translated("%1: schede ritirate, non controllate: %2.").arg(file, Listed(leftOut))
            << '\n';
    if (findings == 0) {
        out << (cards == 1
                    ? Translated("%1: 1 scheda controllata, nessun rilievo.").arg(file)
                    : Translated("%1: %2 schede controllate, nessun rilievo.").arg(file).arg(cards))
            << '\n';
    } else {
        out << Translated("%1: %2 su %3 con rilievi, %4 in tutto.")
                   .arg(file,
                        cardsWithFindings == 1 ? Translated("1 scheda")
                                               : Translated("%1 schede").arg(cardsWithFindings),
                        QString::number(cards),
                        findings == 1 ? Translated("1 rilievo")
                                      : Translated("%1 rilievi").arg(findings))
            << '\n';
    }
    out.flush();
    return findings == 0 ? ArchiveCheckResult::NothingFound : ArchiveCheckResult::Found;
}
