#pragma once

#include <QDir>

#include <memory>

class Avvio;

/// The long-lived screens of the program and the moves between them.
class Shell {
public:
    /// `programFolder` holds the program's data files.
    explicit Shell(const QDir& programFolder);
    ~Shell();

    /// Shows the first screen.
    void Start();

    Avvio& frmAvvio() { return *avvio_; }

private:
    QDir programFolder_;
    std::unique_ptr<Avvio> avvio_;
};
