#pragma once

#include "Publisher.h"

#include <QDialog>
#include <QDir>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

/// "Pubblica" from a screen: writes the pages as Genera pagine does, asks for the WebDAV
/// password when the keyring holds none, and shows the publication in its window
/// (PubblicaDialog) over `parent`. `notes` (in Italian) head the window's list, such as what
/// the screen knows of a card it shows unsaved. Tells in a message box what stops it before.
void PublishFromScreen(QWidget* parent, const QDir& programFolder, const QStringList& notes);

/// The WebDAV password for a publication (`frmPasswordPubblicazione`): typed unseen, and kept in
/// the desktop's keyring when the user asks and one runs.
class PasswordPubblicazione : public QDialog {
    Q_OBJECT
public:
    PasswordPubblicazione(const PublishTarget& target, bool keyring, QWidget* parent = nullptr);
    QString password() const;
    bool remember() const;

private:
    QLineEdit* txtPassword_ = nullptr;
    QCheckBox* chkRicorda_ = nullptr;
};

/// The publication's window (`frmPubblica`): as soon as it shows, it sends the pages the site
/// does not have as they are here, then fetches every page back at the address of its QR code;
/// a bar and the file at hand show how far it has come, and "Annulla" stops it between two
/// files or in the middle of one. The list tells each file sent, each failure with its file,
/// address and reason, and how each page was found. The pages no longer in the index are listed
/// apart, and "Togli dal sito..." removes those chosen, after a question. The work runs off the
/// screen's thread.
class PubblicaDialog : public QDialog {
    Q_OBJECT
public:
    PubblicaDialog(PublishSettings settings, const QStringList& notes, QWidget* parent = nullptr);
    ~PubblicaDialog() override;

    /// Whether the server took the name and password, or refused them, in any run.
    bool passwordTaken() const { return passwordTaken_; }
    bool passwordRefused() const { return passwordRefused_; }

    /// While a run goes on, "Annulla" and Esc stop it instead of closing the window.
    void reject() override;

signals:
    /// A step of the run has been shown; the run goes on once every receiver has returned.
    void stepShown(const PublishStep& step);
    /// A run has ended and its outcome is shown.
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Work { Publish, Remove };
    void Run(Work work, const QStringList& files = {});
    void ShowStep(const PublishStep& step);
    void ShowBytes(qint64 done, qint64 total);
    void ShowOutcome(Work work, const PublishOutcome& outcome);
    void ShowUnlisted();
    void btnTogliClick();
    void Refresh();

    PublishSettings settings_;
    std::unique_ptr<Publisher> publisher_;
    QThread* thread_ = nullptr;
    bool started_ = false;
    bool cancelling_ = false;
    bool passwordTaken_ = false;
    bool passwordRefused_ = false;
    PublishStep step_;
    int shownPermille_ = -1;
    QLabel* lblStato_ = nullptr;
    QProgressBar* barAvanzamento_ = nullptr;
    QListWidget* lstRisultati_ = nullptr;
    QListWidget* lstNonElencate_ = nullptr;
    QPushButton* btnTogli_ = nullptr;
    QPushButton* btnAnnulla_ = nullptr;
    QPushButton* btnChiudi_ = nullptr;
};
