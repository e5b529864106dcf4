#include "Shell.h"

#include "Avvio.h"
#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "editor/Editor.h"

Shell::Shell(const QDir& programFolder)
    : password_(std::make_unique<Password>(programFolder))
    , avvio_(std::make_unique<Avvio>(programFolder))
    , cambiaPassword_(std::make_unique<CambiaPassword>(programFolder))
    , verticali_(std::make_unique<Editor>(Orientation::Verticale, programFolder))
    , orizzontali_(std::make_unique<Editor>(Orientation::Orizzontale, programFolder)) {
    QObject::connect(password_.get(), &Password::accessGranted, password_.get(),
                     [this] { AccessGranted(); });
    QObject::connect(password_.get(), &Password::cambiaPasswordRequested, password_.get(),
                     [this] { ShowCambiaPassword(); });
    QObject::connect(cambiaPassword_.get(), &CambiaPassword::closed, cambiaPassword_.get(),
                     [this] { password_->ShowEmpty(); });
    QObject::connect(avvio_.get(), &Avvio::verticaliRequested, avvio_.get(),
                     [this] { ShowEditor(*verticali_); });
    QObject::connect(avvio_.get(), &Avvio::orizzontaliRequested, avvio_.get(),
                     [this] { ShowEditor(*orizzontali_); });
    for (Editor* editor : {verticali_.get(), orizzontali_.get()})
        QObject::connect(editor, &Editor::left, editor, [this, editor] { EditorLeft(*editor); });
}

Shell::~Shell() = default;

void Shell::Start() {
    password_->show();
}

void Shell::AccessGranted() {
    // The login screen stays hidden, but in existence, until the program ends.
    avvio_->showMaximized();
    password_->hide();
}

void Shell::ShowCambiaPassword() {
    cambiaPassword_->show();
    password_->hide();
}

void Shell::ShowEditor(Editor& editor) {
    editor.showMaximized();
    avvio_->hide();
}

void Shell::EditorLeft(Editor& editor) {
    avvio_->showMaximized();
    editor.hide();
}
