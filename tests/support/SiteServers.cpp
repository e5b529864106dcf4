#include "SiteServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Sshd = QStringLiteral("/usr/sbin/sshd");

QString Nginx() {
    return QStandardPaths::findExecutable(
        QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// A port of 127.0.0.1 nothing listens on now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool Answers(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool answered = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return answered;
}

// Until the server listens on every port, or has ended: a server starts in well under a
// second; ten are allowed for a loaded machine.
bool Listening(QProcess& server, std::initializer_list<int> ports) {
    if (!server.waitForStarted(10000))
        return false;
    for (int i = 0; i < 400; ++i) {
        if (server.state() != QProcess::Running)
            return false;
        if (std::all_of(ports.begin(), ports.end(), Answers))
            return true;
        QThread::msleep(25);
    }
    return false;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void Stop(std::unique_ptr<QProcess>& server) {
    if (!server)
        return;
    server->terminate();
    if (!server->waitForFinished(10000)) {
        server->kill();
        server->waitForFinished(10000);
    }
    server.reset();
}

size_t Keep(char* data, size_t size, size_t count, void* body) {
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

QString SiteServers::Missing() {
    if (!QFileInfo(Sshd).isExecutable())
        return QStringLiteral("/usr/sbin/sshd is missing (Debian package openssh-server)");
    if (Nginx().isEmpty())
        return QStringLiteral("nginx is missing (Debian package nginx)");
    for (const char* tool : {"ssh-keygen", "ssh-keyscan", "openssl"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is missing").arg(QLatin1String(tool));
    }
    return {};
}

SiteServers::SiteServers() {
    if (const passwd* user = getpwuid(geteuid()))
        user_ = QString::fromLocal8Bit(user->pw_name);
    const QDir dir(dir_.path());
    for (const char* folder : {"etc", "home/.ssh", "www", "run", "nginx/tmp"})
        dir.mkpath(QLatin1String(folder));
    chmod(QFile::encodeName(dir.filePath(QStringLiteral("home/.ssh"))).constData(), 0700);
    const QString etc = dir.filePath(QStringLiteral("etc"));
    const bool keys =
        Run(QStringLiteral("ssh-keygen"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
             QStringLiteral("-N"), QString(), QStringLiteral("-f"), etc + "/host_key"}) &&
        Run(QStringLiteral("ssh-keygen"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
             QStringLiteral("-N"), QString(), QStringLiteral("-f"), etc + "/other_key"}) &&
        Run(QStringLiteral("ssh-keygen"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
             QStringLiteral("-N"), QString(), QStringLiteral("-C"), QStringLiteral("cantina"),
             QStringLiteral("-f"), home() + "/.ssh/id_ed25519"}) &&
        QFile::copy(home() + "/.ssh/id_ed25519.pub", etc + "/authorized_keys");
    // The HTTPS server's certificate, for 127.0.0.1, and the WebDAV user's password file.
    QByteArray hash;
    const bool tls =
        Run(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             etc + "/tls.key", QStringLiteral("-out"), caFile(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")}) &&
        Run(QStringLiteral("openssl"),
            {QStringLiteral("passwd"), QStringLiteral("-apr1"), Password()}, &hash) &&
        Write(etc + "/htpasswd", "cantina:" + hash.trimmed() + '\n');
    if (!keys || !tls) {
        if (error_.isEmpty())
            error_ = QStringLiteral("the keys and the certificate could not be made");
        return;
    }
    sshPort_ = FreePort();
    httpPort_ = FreePort();
    httpsPort_ = FreePort();
    if (StartSsh() && StartWeb() && !WriteKnownHosts(KnownHost::Plain))
        error_ = QStringLiteral("ssh-keyscan found no key of the server");
}

SiteServers::~SiteServers() {
    StopSsh();
    StopWeb();
}

QString SiteServers::www() const {
    return dir_.filePath(QStringLiteral("www"));
}

QString SiteServers::home() const {
    return dir_.filePath(QStringLiteral("home"));
}

QString SiteServers::sftpTarget() const {
    return QStringLiteral("sftp://%1@127.0.0.1:%2%3/etichette/")
        .arg(user_)
        .arg(sshPort_)
        .arg(www());
}

QString SiteServers::webDavTarget() const {
    return QStringLiteral("https://cantina@127.0.0.1:%1/dav/etichette/").arg(httpsPort_);
}

QString SiteServers::base() const {
    return QStringLiteral("http://127.0.0.1:%1/etichette/").arg(httpPort_);
}

QString SiteServers::caFile() const {
    return dir_.filePath(QStringLiteral("etc/tls.crt"));
}

bool SiteServers::Run(const QString& program, const QStringList& arguments, QByteArray* out) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error_ = QStringLiteral("%1 %2 failed: %3")
                     .arg(program, arguments.join(u' '),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

bool SiteServers::StartSsh() {
    // As root, sshd wants the folder it drops its privileges into, as the system's service
    // makes it.
    if (geteuid() == 0)
        QDir().mkpath(QStringLiteral("/run/sshd"));
    const QString etc = dir_.filePath(QStringLiteral("etc"));
    const QString config =
        QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\n"
                       "PidFile %3/sshd.pid\nAuthorizedKeysFile %2/authorized_keys\n"
                       "StrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                       "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                       "AllowUsers %4\nSubsystem sftp internal-sftp%5\n")
            .arg(sshPort_)
            .arg(etc, dir_.filePath(QStringLiteral("run")), user_,
                 readOnly_ ? QStringLiteral(" -R") : QString());
    if (!Write(etc + "/sshd_config", config.toUtf8())) {
        error_ = QStringLiteral("sshd_config could not be written");
        return false;
    }
    sshd_ = std::make_unique<QProcess>();
    sshd_->setStandardErrorFile(dir_.filePath(QStringLiteral("run/sshd.log")), QIODevice::Append);
    sshd_->start(Sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                        etc + "/sshd_config"});
    if (!Listening(*sshd_, {sshPort_})) {
        QFile log(dir_.filePath(QStringLiteral("run/sshd.log")));
        log.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("sshd did not start on port %1: %2")
                     .arg(sshPort_)
                     .arg(QString::fromUtf8(log.readAll()));
        return false;
    }
    return true;
}

bool SiteServers::StartWeb() {
    const QString nginx = dir_.filePath(QStringLiteral("nginx"));
    const QString temp = nginx + QStringLiteral("/tmp");
    QString config;
    // As root, the workers would otherwise run as nobody, who cannot enter the test's folder.
    if (geteuid() == 0)
        config += QStringLiteral("user root;\n");
    config +=
        QStringLiteral("daemon off;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
                       "worker_processes 1;\nevents { worker_connections 64; }\n"
                       "http {\n  access_log off;\n  client_body_temp_path %2/body;\n"
                       "  proxy_temp_path %2/proxy;\n  fastcgi_temp_path %2/fastcgi;\n"
                       "  uwsgi_temp_path %2/uwsgi;\n  scgi_temp_path %2/scgi;\n"
                       "  types { text/html html; }\n  default_type application/octet-stream;\n"
                       "  server { listen 127.0.0.1:%3; root %4; }\n"
                       "  server {\n    listen 127.0.0.1:%5 ssl;\n"
                       "    ssl_certificate %6/tls.crt;\n    ssl_certificate_key %6/tls.key;\n"
                       "    location /dav/ {\n      alias %4/;\n"
                       "      dav_methods PUT DELETE MKCOL COPY MOVE;\n"
                       "      dav_access user:rw group:r all:r;\n"
                       "      auth_basic \"Brindora\";\n      auth_basic_user_file %6/htpasswd;\n")
            .arg(nginx, temp)
            .arg(httpPort_)
            .arg(www())
            .arg(httpsPort_)
            .arg(dir_.filePath(QStringLiteral("etc")));
    if (readOnly_)
        config += QStringLiteral("      limit_except GET HEAD { deny all; }\n");
    config += QStringLiteral("    }\n  }\n}\n");
    if (!Write(nginx + QStringLiteral("/nginx.conf"), config.toUtf8())) {
        error_ = QStringLiteral("nginx.conf could not be written");
        return false;
    }
    nginx_ = std::make_unique<QProcess>();
    nginx_->setStandardErrorFile(nginx + QStringLiteral("/error.log"), QIODevice::Append);
    nginx_->start(Nginx(),
                  {QStringLiteral("-e"), nginx + QStringLiteral("/error.log"), QStringLiteral("-p"),
                   nginx, QStringLiteral("-c"), nginx + QStringLiteral("/nginx.conf")});
    if (!Listening(*nginx_, {httpPort_, httpsPort_})) {
        QFile log(nginx + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("nginx did not start: ") + QString::fromUtf8(log.readAll());
        return false;
    }
    return true;
}

bool SiteServers::WriteKnownHosts(KnownHost known) {
    const QString path = home() + QStringLiteral("/.ssh/known_hosts");
    QByteArray lines;
    if (known == KnownHost::Plain || known == KnownHost::Hashed) {
        QStringList arguments{QStringLiteral("-p"), QString::number(sshPort_),
                              QStringLiteral("127.0.0.1")};
        if (known == KnownHost::Hashed)
            arguments.prepend(QStringLiteral("-H"));
        if (!Run(QStringLiteral("ssh-keyscan"), arguments, &lines) || lines.trimmed().isEmpty())
            return false;
    } else if (known == KnownHost::Other) {
        QFile other(dir_.filePath(QStringLiteral("etc/other_key.pub")));
        if (!other.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> fields = other.readAll().split(' ');
        lines = QStringLiteral("[127.0.0.1]:%1 ").arg(sshPort_).toLatin1() + fields.value(0) + ' ' +
                fields.value(1) + '\n';
    }
    return Write(path, lines);
}

bool SiteServers::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    StopSsh();
    StopWeb();
    return StartSsh() && StartWeb();
}

void SiteServers::StopSsh() {
    Stop(sshd_);
}

void SiteServers::StopWeb() {
    Stop(nginx_);
}

SiteServers::Fetched SiteServers::Fetch(const QString& address) {
    Fetched fetched;
    CURL* curl = curl_easy_init();
    const QByteArray url = address.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
    curl_easy_cleanup(curl);
    return fetched;
}
