#include "Application.h"

#include <QMessageBox>
#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Brindora"));
    // Windows are hidden and shown in turn; the start menu alone decides when the program ends.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // An exception must never unwind through Qt's event dispatch.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), applicationName(),
                              QString::fromStdString(error.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationName(), tr("Errore imprevisto."));
    }
    return false;
}
