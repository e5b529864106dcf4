#pragma once

#include <QDir>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

// Where Brindora itself puts the folder E-label on the winery's web site ("Pubblica"), and what
// it found there when it last looked: kept in the program folder, read by the label check.

/// How the pages reach the site.
enum class PublishProtocol { Sftp, WebDav };

/// A publication address as the user typed it, checked.
struct PublishTarget {
    QString address; ///< trimmed, ending with "/"; empty when none was typed or on error
    QString error;   ///< why it cannot be used, in Italian; empty when it can
    PublishProtocol protocol = PublishProtocol::Sftp;
    QUrl url; ///< the address parsed; valid only when `address` is not empty
    bool slashAdded = false;
};

/// Checks a publication address: `sftp://utente@host[:porta]/cartella/` (the user's SSH key
/// logs in) or `https://[utente@]host[:porta]/cartella/` (WebDAV, the password asked when it is
/// needed). No password in it, no blanks, no "?" or "#"; a "/" is added at the end when
/// missing. Empty is no publication.
PublishTarget CheckPublishTarget(const QString& typed);

/// The publication address kept in Brindora.ini (`[ELabel]` `Pubblicazione`), as it is there;
/// empty when none is kept.
QString ReadPublishTarget(const QDir& programFolder);

/// The file of certificate authorities to trust for the web site besides the system's
/// (`[ELabel]` `CertificatoCA`, a PEM file): for a site whose certificate the winery made
/// itself. Empty when none is kept.
QString ReadPublishCaFile(const QDir& programFolder);

/// Keeps the base address and the publication address in Brindora.ini in one write (no
/// publication key at all while there never was one); false when the file could not be
/// written.
bool WriteELabelAddresses(const QDir& programFolder, const QString& base, const QString& target);

/// The address a page of the folder E-label is found at under the base address, in ASCII as
/// the QR code holds it (ELabelAddress); empty when the base address is none or cannot be used.
QString ELabelFileAddress(const QString& base, const QString& fileName);

/// What the last check of the site found for one page: fetched at its address, whether the
/// server gave it with the mark the page had here (`<meta name="brindora-impronta">`).
struct PageOnline {
    QString fingerprint; ///< the mark the page had here when it was checked
    bool online = false; ///< served (HTTP 200) with that very mark
    QString reason;      ///< what was found instead, in Italian; empty when online
};

/// The last check of the site: for which publication and base address, and each page's result.
struct OnlineChecks {
    QString target;
    QString base;
    QMap<QString, PageOnline> pages; ///< by file name: "v-0012-L24-07.html"
};

/// The file in the folder E-label that keeps the last check (never sent to the site).
inline constexpr char OnlineChecksFileName[] = ".verificate";

/// The last check kept in the program folder; none when there is none or it cannot be read.
std::optional<OnlineChecks> ReadOnlineChecks(const QDir& programFolder);

/// Keeps `checks` in the program folder, in place of the last; false when it cannot be written.
bool WriteOnlineChecks(const QDir& programFolder, const OnlineChecks& checks);

/// Why the page `fileName`, which the card would have with the mark `fingerprint`, is not known
/// to be online as it is, by the last check of the publication address and base address now
/// kept in Brindora.ini, in Italian ("all'ultima verifica il sito ha risposto HTTP 404"). None
/// when there is nothing to tell: Brindora does not publish (no publication address), or the
/// last check found the page with that mark.
std::optional<QString> WhyPageNotOnline(const QDir& programFolder, const QString& fileName,
                                        const QString& fingerprint);
