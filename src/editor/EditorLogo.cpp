#include "Editor.h"
#include "EditorControls.h"
#include "Zoom.h"
#include "archive/Logo.h"
#include "archive/ProgramSettings.h"
#include "design/LabelTemplate.h"
#include "widgets/MessageBox.h"
#include "widgets/Picture.h"

#include <QFileDialog>

// The logo box: the card's logo file as the card comes up, and the commands that load a
// picture, save it, clear it and show it enlarged.

namespace {

// The key of Brindora.ini that keeps where the logo dialogs were last.
const QString LogoFolderKey = QStringLiteral("Logo");

// A pattern that matches its letters in either case ("*.jpg" as "*.[jJ][pP][gG]"): a camera
// names its pictures "FOTO.JPG", and file dialogs may compare names case by case.
QString EitherCase(const QString& pattern) {
    QString result;
    for (const QChar c : pattern)
        result += c.isLetter() && c.toLower() != c.toUpper()
                      ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper())
                      : QString(c);
    return result;
}

// "Description (*.a; *.b)|*.a;*.b|..." as Qt's name filters, "Description (*.[aA] *.[bB])".
// The dialogs hide the patterns and show the description alone.
QStringList NameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (const qsizetype open = description.lastIndexOf(u'('); open > 0)
            description = description.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = EitherCase(pattern.trimmed());
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return result;
}

} // namespace

void Editor::btnCaricaFotoClick() {
    QFileDialog dlgFile(this, tr("Selezionare un file di immagine in formato Jpeg o Bitmap."));
    dlgFile.setObjectName(QStringLiteral("dlgFile"));
    dlgFile.setAcceptMode(QFileDialog::AcceptOpen);
    dlgFile.setFileMode(QFileDialog::ExistingFile);
    dlgFile.setOption(QFileDialog::HideNameFilterDetails);
    dlgFile.setNameFilters(NameFilters(tr("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|"
                                          "Immagine PNG (*.png)|*.png|"
                                          "Immagine Bitmap (*.bmp)|*.bmp")));
    dlgFile.setDirectory(LastFolder(programFolder_, LogoFolderKey, QDir::homePath()));
    if (dlgFile.exec() != QDialog::Accepted || dlgFile.selectedFiles().isEmpty())
        return;
    RememberFolder(LogoFolderKey, dlgFile.selectedFiles().constFirst());
    LoadLogoFile(dlgFile.selectedFiles().constFirst());
}

void Editor::RememberFolder(const QString& purpose, const QString& chosenFile) {
    // Only where the next dialog starts: a folder not kept is no loss worth a message.
    KeepLastFolder(programFolder_, purpose, chosenFile);
}

void Editor::LoadLogoFile(const QString& path) {
    // Decided by content, so a picture with the wrong extension still loads; a photo larger
    // than the box prints is read scaled down. What cannot be read leaves the logo as it was.
    const PictureRead read = ReadPicture(path, LogoPrintPixels(orientation_));
    switch (read.problem) {
    case PictureProblem::None:
        ui_->imgFoto->setPicture(read.picture);
        return;
    case PictureProblem::Missing: // gone since the dialog listed it
    case PictureProblem::Unreadable:
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: il file \"%1\" non è un'immagine leggibile.\n\r\n\r"
                       "Il logo non è stato cambiato.")
                        .arg(QDir::toNativeSeparators(path)));
        return;
    case PictureProblem::TooLarge:
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: l'immagine del file \"%1\" è troppo grande.\n\r\n\r"
                       "Il logo non è stato cambiato.")
                        .arg(QDir::toNativeSeparators(path)));
        return;
    }
}

void Editor::LoadLogoFor(int position) {
    const QString key = QString::number(position);
    const PictureRead read =
        ReadLogo(programFolder_, orientation_, key, LogoPrintPixels(orientation_));
    ui_->imgFoto->setPicture(read.picture.isNull() ? imgBianco_ : read.picture);
    ui_->logoAsRead = read.fileDigest;
    if (read.problem != PictureProblem::Unreadable && read.problem != PictureProblem::TooLarge)
        return;
    // Shown in its place is the white picture; the file stays until another logo is loaded.
    const QString file = QDir::toNativeSeparators(
        programFolder_.relativeFilePath(LogoPath(programFolder_, orientation_, key)));
    ShowMessage(this, MessageKind::Warning,
                (read.problem == PictureProblem::TooLarge
                     ? tr("Attenzione: il logo di questa scheda, il file %1, è un'immagine "
                          "troppo grande per essere letta.")
                     : tr("Attenzione: il logo di questa scheda, il file %1, non è un'immagine "
                          "leggibile."))
                        .arg(file) +
                    tr("\n\r\n\rAl suo posto è mostrata l'immagine bianca. Salvando la scheda "
                       "il file non viene sostituito, finché non si carica un altro logo."));
}

void Editor::btnSalvaFotoClick() {
    QFileDialog dlgSalvaFile(
        this, tr("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    dlgSalvaFile.setObjectName(QStringLiteral("dlgSalvaFile"));
    dlgSalvaFile.setAcceptMode(QFileDialog::AcceptSave);
    dlgSalvaFile.setOption(QFileDialog::HideNameFilterDetails);
    dlgSalvaFile.setNameFilters(NameFilters(tr("File Jpeg (*.jpg)|*.jpg")));
    dlgSalvaFile.setDefaultSuffix(QStringLiteral("jpg"));
    dlgSalvaFile.selectFile(QStringLiteral("Foto.jpg"));
    dlgSalvaFile.setSizeGripEnabled(true);
    dlgSalvaFile.setDirectory(LastFolder(programFolder_, LogoFolderKey, QDir::homePath()));
    if (dlgSalvaFile.exec() != QDialog::Accepted || dlgSalvaFile.selectedFiles().isEmpty())
        return;
    RememberFolder(LogoFolderKey, dlgSalvaFile.selectedFiles().constFirst());
    // A failed write keeps the user's picture on the screen and says so.
    if (!SavePicture(ui_->imgFoto->picture(), dlgSalvaFile.selectedFiles().constFirst()))
        ShowMessage(this, MessageKind::Warning,
                    tr("Attenzione: non è stato possibile salvare l'immagine nel file indicato."));
}

void Editor::btnCancFotoClick() {
    ui_->imgFoto->setPicture(imgGomma_);
}

void Editor::btnZoomFotoClick() {
    Zoom frmZoom(ui_->imgFoto->picture(), this);
    frmZoom.exec();
}
