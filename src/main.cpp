#include "app/Application.h"
#include "app/Shell.h"

#include <QDir>

int main(int argc, char* argv[]) {
    // Draw in software, so the screens never depend on the graphics card or its driver.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    Application application(argc, argv);

    // Every data file of the program, the password file too, lives in the folder of its
    // executable. The login screen comes first.
    Shell shell(QDir(QCoreApplication::applicationDirPath()));
    shell.Start();
    return application.exec();
}
