#include "Shell.h"

#include "Application.h"
#include "Avvio.h"
#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "editor/Editor.h"

#include <QEvent>
#include <QTimer>
#include <functional>

namespace {

// Calls `then` once, right after the first paint of `window` has reached the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: it runs once this paint is over and the window's picture is flushed.
            QTimer::singleShot(0, this, then_);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

Shell::Shell(const QDir& programFolder)
    : programFolder_(programFolder)
    , password_(std::make_unique<Password>(programFolder)) {
    QObject::connect(password_.get(), &Password::accessGranted, password_.get(),
                     [this] { AccessGranted(); });
    QObject::connect(password_.get(), &Password::cambiaPasswordRequested, password_.get(),
                     [this] { ShowCambiaPassword(); });
}

Shell::~Shell() = default;

void Shell::CreateScreens() {
    if (avvio_)
        return;
    // Creating the start menu sets the process-wide formats: it comes before the editors.
    avvio_ = std::make_unique<Avvio>(programFolder_);
    cambiaPassword_ = std::make_unique<CambiaPassword>(programFolder_);
    verticali_ = std::make_unique<Editor>(Orientation::Verticale, programFolder_);
    orizzontali_ = std::make_unique<Editor>(Orientation::Orizzontale, programFolder_);
    QObject::connect(cambiaPassword_.get(), &CambiaPassword::closed, cambiaPassword_.get(),
                     [this] { password_->ShowEmpty(); });
    QObject::connect(avvio_.get(), &Avvio::verticaliRequested, avvio_.get(),
                     [this] { ShowEditor(*verticali_); });
    QObject::connect(avvio_.get(), &Avvio::orizzontaliRequested, avvio_.get(),
                     [this] { ShowEditor(*orizzontali_); });
    for (Editor* editor : {verticali_.get(), orizzontali_.get()})
        QObject::connect(editor, &Editor::left, editor, [this, editor] { EditorLeft(*editor); });
}

void Shell::Start() {
    // The login screen is all that shows at start; the other screens take longer to build
    // than it does, so they are built while the user reads it.
    firstPaint_ = std::make_unique<AfterFirstPaint>(password_.get(), [this] {
        SetProgramIcon();
        CreateScreens();
    });
    password_->show();
}

void Shell::AccessGranted() {
    // The login screen stays hidden, but in existence, until the program ends.
    frmAvvio().showMaximized();
    password_->hide();
}

void Shell::ShowCambiaPassword() {
    frmCambiaPassword().show();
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
