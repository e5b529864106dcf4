#pragma once

#include "backlabel/ELabelPublication.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Putting the folder E-label on the winery's web site, and looking at what the site then gives
// to a phone that reads a QR code. Runs on any thread, one file at a time; the screens run it
// off theirs, the command line on its own.

/// What a publication needs to know.
struct PublishSettings {
    QDir programFolder;
    PublishTarget target; ///< checked, not empty
    QString base;         ///< the base address the QR codes hold, checked, not empty
    QString caFile;       ///< certificate authorities trusted besides the system's; may be empty
    QString password;     ///< WebDAV's, for the user of the address; empty: none asked
    QString home;         ///< the folder whose .ssh holds the key and known_hosts
};

/// The settings kept in the program folder (Brindora.ini) and the user's home, or why they do not
/// make a publication (in Italian). No password yet.
std::optional<PublishSettings> SettingsToPublish(const QDir& programFolder, QString* why);

/// The file being sent, checked or removed, and how far the run has come.
struct PublishStep {
    enum Kind { Sending, Checking, Removing } kind = Sending;
    QString file;  ///< "v-0012-L24-07.html"
    int index = 0; ///< of this kind of step, from 0
    int count = 0;
};

/// A file that could not be sent or removed: its name, the address it was going to, and why
/// (the server's or libcurl's words, or Brindora's for what it refused).
struct PublishFailure {
    QString file;
    QString address;
    QString reason;
};

/// What the site gave for a page, fetched at the address its QR code holds.
struct PageFetched {
    QString file;
    QString address;
    bool online = false; ///< HTTP 200 with the mark the page has here
    QString reason;      ///< in Italian, what was found instead; empty when online
};

/// How a run went.
struct PublishOutcome {
    QStringList sent;                      ///< files sent, in the order sent
    int unchanged = 0;                     ///< files already on the site as they are here
    QStringList removed;                   ///< pages removed (Remove)
    std::optional<PublishFailure> failure; ///< the first failure; the run stopped there
    QList<PageFetched> checked;
    bool cancelled = false;
    /// The server refused the name and password (WebDAV: HTTP 401).
    bool passwordRefused = false;
    /// The server took the name and password at least once.
    bool passwordTaken = false;
    bool ok() const;
};

/// One publication or removal at a time. Build it, then call Publish() or Remove() on any
/// thread; Cancel() from any other.
class Publisher {
public:
    explicit Publisher(PublishSettings settings);
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    /// Called, on the running thread, before each file; the run waits for it to return.
    void onStep(std::function<void(const PublishStep&)> step) { step_ = std::move(step); }
    /// Called, on the running thread, as the bytes of a file go out.
    void onBytes(std::function<void(qint64 done, qint64 total)> bytes) {
        bytes_ = std::move(bytes);
    }

    /// Sends the pages of the folder E-label that the site does not have as they are here, each
    /// to a temporary name and then renamed, `index.html` last; stops at the first failure.
    /// Then fetches every page back at the address its QR code holds and compares its mark,
    /// and keeps what it found in the folder E-label for the label check.
    PublishOutcome Publish();

    /// Removes the pages `files` from the site and from the folder E-label, stopping at the
    /// first that cannot be removed. A page the site no longer has counts as removed.
    PublishOutcome Remove(const QStringList& files);

    /// Stops the run between two files, or in the middle of one; the run then says it was
    /// cancelled.
    void Cancel() { cancelled_ = true; }

    /// The pages of the folder E-label that its `index.html` does not list (an electronic label
    /// turned off, a card withdrawn, a lot no longer shown), sorted; they stay on the site for
    /// the bottles that carry their QR code.
    static QStringList UnlistedPages(const QDir& programFolder);

    /// The file in the folder E-label that keeps what was sent, and to which address (never
    /// sent itself).
    static constexpr char SentFileName[] = ".pubblicate";

    struct Transfer; // libcurl's side

private:
    PublishSettings settings_;
    std::atomic<bool> cancelled_{false};
    std::function<void(const PublishStep&)> step_;
    std::function<void(qint64, qint64)> bytes_;
    std::unique_ptr<Transfer> transfer_;
};
