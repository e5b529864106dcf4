#pragma once

#include <QDir>
#include <memory>

class Avvio;
class Editor;

/// The long-lived screens of the program and the moves between them: the start menu opens an
/// editor and hides itself; leaving an editor brings the start menu back.
class Shell {
public:
    /// `programFolder` holds the program's data files.
    explicit Shell(const QDir& programFolder);
    ~Shell();

    /// Shows the first screen.
    void Start();

    Avvio& frmAvvio() { return *avvio_; }
    Editor& frmVerticali() { return *verticali_; }
    Editor& frmOrizzontali() { return *orizzontali_; }

private:
    void ShowEditor(Editor& editor);
    void EditorLeft(Editor& editor);

    std::unique_ptr<Avvio> avvio_;
    std::unique_ptr<Editor> verticali_;
    std::unique_ptr<Editor> orizzontali_;
};
