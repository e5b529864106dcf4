#include "Application.h"

#include "widgets/Artwork.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>
#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Brindora"));
    // On Wayland the desktop takes the icon of the launcher named here (scripts/install puts it
    // in the menu); elsewhere SetProgramIcon gives it to the windows.
    setDesktopFileName(QStringLiteral("brindora"));
    // The program speaks Italian whatever the system's language: Qt's own buttons and file
    // dialogs too ("Annulla", "Apri").
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    // Windows are hidden and shown in turn; closing the login screen or the start menu is what
    // ends the program.
    setQuitOnLastWindowClosed(false);
}

void SetProgramIcon() {
    // Drawn at the sizes task bars and window lists ask for: an SVG icon would load its plugin
    // and draw larger sizes in the middle of some later paint.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(
            Artwork(QStringLiteral(":/assets/app/brindora.svg"), QSize(size, size))));
    QApplication::setWindowIcon(icon);
}

namespace {

// The error's own text, shown as it stands: a path in it is never read as markup.
void ShowError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

bool Application::notify(QObject* receiver, QEvent* event) {
    // An exception must never unwind through Qt's event dispatch.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(activeWindow(), QString::fromStdString(error.what()));
    } catch (...) {
        ShowError(activeWindow(), tr("Errore imprevisto."));
    }
    return false;
}
