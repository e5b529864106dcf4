#pragma once

#include <QDir>
#include <memory>

class Avvio;
class CambiaPassword;
class Editor;
class Password;

/// The long-lived screens of the program and the moves between them: the login screen, the
/// main window, opens the start menu on the right password and leads to the change-password
/// screen, which leads back to it; the start menu opens an editor and hides itself; leaving an
/// editor brings the start menu back.
class Shell {
public:
    /// `programFolder` holds the program's data files and its password file.
    explicit Shell(const QDir& programFolder);
    ~Shell();

    /// Shows the first screen, the login screen.
    void Start();

    Password& frmPassword() { return *password_; }
    Avvio& frmAvvio() { return *avvio_; }
    CambiaPassword& frmCambiaPassword() { return *cambiaPassword_; }
    Editor& frmVerticali() { return *verticali_; }
    Editor& frmOrizzontali() { return *orizzontali_; }

private:
    void AccessGranted();
    void ShowCambiaPassword();
    void ShowEditor(Editor& editor);
    void EditorLeft(Editor& editor);

    // In the order the screens are created.
    std::unique_ptr<Password> password_;
    std::unique_ptr<Avvio> avvio_;
    std::unique_ptr<CambiaPassword> cambiaPassword_;
    std::unique_ptr<Editor> verticali_;
    std::unique_ptr<Editor> orizzontali_;
};
