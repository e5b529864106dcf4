#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A winery's web site on this machine, for the publication tests: OpenSSH's sshd (SFTP, the
/// user's key made here, its own sshd_config) and nginx (the pages over HTTP as a phone reads
/// them, and WebDAV over HTTPS with a password and a certificate made here), both on free
/// ports of 127.0.0.1 and serving one folder, `www/`. A home folder with `.ssh/id_ed25519` and
/// `known_hosts` (from ssh-keyscan) stands for the user's.
class SiteServers {
public:
    /// What this machine lacks to run them ("/usr/sbin/sshd is missing (openssh-server)"); empty
    /// when nothing.
    static QString Missing();

    /// Starts both servers; error() says why when they did not start.
    SiteServers();
    ~SiteServers();
    SiteServers(const SiteServers&) = delete;
    SiteServers& operator=(const SiteServers&) = delete;

    QString error() const { return error_; }

    /// The folder the site serves ("…/www"): the pages go into its `etichette/`.
    QString www() const;
    /// The user's home: `.ssh` with the key and known_hosts.
    QString home() const;
    /// `sftp://user@127.0.0.1:port/…/www/etichette/`.
    QString sftpTarget() const;
    /// `https://cantina@127.0.0.1:port/dav/etichette/`.
    QString webDavTarget() const;
    /// What the QR codes hold: `http://127.0.0.1:port/etichette/`.
    QString base() const;
    /// The certificate of the HTTPS server, to trust (`[ELabel] CertificatoCA`).
    QString caFile() const;
    /// The WebDAV user's password.
    static QString Password() { return QStringLiteral("Segreto 1!"); }

    /// How known_hosts knows the SSH server.
    enum class KnownHost { Plain, Hashed, Missing, Other };
    /// Writes known_hosts anew: the server's key as ssh-keyscan gives it (hashed with -H),
    /// nothing, or another server's key under this server's name. False when it could not.
    bool WriteKnownHosts(KnownHost known);

    /// Whether the servers take new files; a read-only server refuses any change of its
    /// folder (sshd's internal-sftp -R; nginx answers 403 to every change), for root as well.
    /// Restarts both. False when they did not start again.
    bool SetReadOnly(bool readOnly);
    /// Stops one server, as a site that is down.
    void StopSsh();
    void StopWeb();

    /// A page as a phone gets it at `address`: the HTTP status (0 when nothing answered) and
    /// the body.
    struct Fetched {
        long status = 0;
        QByteArray body;
    };
    static Fetched Fetch(const QString& address);

private:
    bool StartSsh();
    bool StartWeb();
    bool Run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr);

    QTemporaryDir dir_;
    QString error_;
    QString user_;
    int sshPort_ = 0, httpPort_ = 0, httpsPort_ = 0;
    bool readOnly_ = false;
    std::unique_ptr<QProcess> sshd_, nginx_;
};
