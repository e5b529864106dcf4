#include "Shell.h"

#include "Avvio.h"
#include "editor/Editor.h"

Shell::Shell(const QDir& programFolder)
    : avvio_(std::make_unique<Avvio>())
    , verticali_(std::make_unique<Editor>(Orientation::Verticale, programFolder))
    , orizzontali_(std::make_unique<Editor>(Orientation::Orizzontale, programFolder)) {
    QObject::connect(avvio_.get(), &Avvio::verticaliRequested, avvio_.get(),
                     [this] { ShowEditor(*verticali_); });
    QObject::connect(avvio_.get(), &Avvio::orizzontaliRequested, avvio_.get(),
                     [this] { ShowEditor(*orizzontali_); });
    for (Editor* editor : {verticali_.get(), orizzontali_.get()})
        QObject::connect(editor, &Editor::left, editor, [this, editor] { EditorLeft(*editor); });
}

Shell::~Shell() = default;

void Shell::Start() {
    avvio_->showMaximized();
}

void Shell::ShowEditor(Editor& editor) {
    editor.showMaximized();
    avvio_->hide();
}

void Shell::EditorLeft(Editor& editor) {
    avvio_->showMaximized();
    editor.hide();
}
