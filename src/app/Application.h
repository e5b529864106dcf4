#pragma once

#include <QApplication>

/// The application object. An error that no command caught ends up here and is shown in a box
/// with its own text; the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

/// Gives every window, those already shown too, the program's icon, so the task bar shows it.
/// Drawing it takes a tenth of the time to the login screen: it is done once that has painted.
void SetProgramIcon();
