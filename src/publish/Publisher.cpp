#include "Publisher.h"

#include "archive/WholeWrite.h"
#include "backlabel/ELabel.h"
#include "backlabel/ELabelPages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Publisher", text);
}

const QString IndexName = QStringLiteral("index.html");
const QString PagePattern = QStringLiteral("[vo]-*.html");

// The name a file is sent under before it takes its own, so that a phone never gets half a
// page; a run cut short leaves it behind, and the next one writes over it.
QString SendingName(const QString& name) {
    return u'.' + name + QStringLiteral(".invio");
}

QString Sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What was last sent, and where: the pages of the folder that the site has as they are here.
struct SentRecord {
    QString target;
    QMap<QString, QString> files; // name -> SHA-256 of the bytes sent
};

constexpr char SentHeading[] = "Brindora: i file inviati al sito";

QString ELabelFile(const QDir& programFolder, const QString& name) {
    return programFolder.filePath(QLatin1String(ELabelFolderName) + u'/' + name);
}

// A file of Brindora's own in the folder E-label that could not be written: named by itself and
// by where it lies.
PublishFailure LocalFailure(const QDir& programFolder, const char* name, const QString& why) {
    return {QLatin1String(name),
            QDir::toNativeSeparators(ELabelFile(programFolder, QLatin1String(name))), why};
}

// Kept for one address only: a new address has none of the pages yet.
SentRecord ReadSent(const QDir& programFolder, const QString& target) {
    SentRecord record{target, {}};
    QFile file(ELabelFile(programFolder, QLatin1String(Publisher::SentFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (file.error() != QFileDevice::NoError || lines.value(0) != QLatin1String(SentHeading) ||
        lines.value(1) != QStringLiteral("destinazione\t") + target)
        return record;
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 3 && fields[0] == u"file")
            record.files.insert(fields[1], fields[2]);
    }
    return record;
}

// False with the system's reason when the record cannot be kept.
bool WriteSent(const QDir& programFolder, const SentRecord& record, QString* reason) {
    QString text = QLatin1String(SentHeading) + u'\n';
    text += QStringLiteral("destinazione\t") + record.target + u'\n';
    for (auto file = record.files.begin(); file != record.files.end(); ++file)
        text += QStringLiteral("file\t%1\t%2\n").arg(file.key(), file.value());
    QSaveFile file(ELabelFile(programFolder, QLatin1String(Publisher::SentFileName)));
    if (file.open(QIODevice::WriteOnly) && WriteWhole(file, text.toUtf8()) && CommitWhole(file))
        return true;
    *reason = file.errorString();
    return false;
}

// A path as an SFTP command takes it: quoted, with its quotes and backslashes escaped.
QByteArray Quoted(const QString& path) {
    QByteArray quoted = "\"";
    for (const char c : path.toUtf8()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// The first line a web server answers with, shortened for a person: "HTTP 404 Not Found".
QString StatusText(const QByteArray& line, long status) {
    static const QRegularExpression version(QStringLiteral(R"(^HTTP/\S+\s+)"));
    QString text = QString::fromLatin1(line).trimmed();
    text.remove(version);
    return QStringLiteral("HTTP ") + (text.isEmpty() ? QString::number(status) : text);
}

} // namespace

bool PublishOutcome::ok() const {
    return !failure && !cancelled &&
           std::all_of(checked.begin(), checked.end(),
                       [](const PageFetched& page) { return page.online; });
}

std::optional<PublishSettings> SettingsToPublish(const QDir& programFolder, QString* why) {
    PublishSettings settings;
    settings.programFolder = programFolder;
    const QString target = ReadPublishTarget(programFolder);
    settings.target = CheckPublishTarget(target);
    if (target.isEmpty()) {
        *why = Tr("Manca l'indirizzo di pubblicazione, dove Brindora mette le pagine nel sito: "
                  "scrivilo con \"Indirizzo delle pagine...\" nella retro-etichetta.");
        return std::nullopt;
    }
    if (!settings.target.error.isEmpty()) {
        *why = Tr("L'indirizzo di pubblicazione \"%1\" non va bene: %2")
                   .arg(target, settings.target.error);
        return std::nullopt;
    }
    const QString base = ReadELabelBase(programFolder);
    const BaseAddress checked = CheckBaseAddress(base);
    if (checked.address.isEmpty()) {
        *why = checked.error.isEmpty()
                   ? Tr("Manca l'indirizzo delle pagine, a cui i QR code portano: scrivilo con "
                        "\"Indirizzo delle pagine...\" nella retro-etichetta.")
                   : Tr("L'indirizzo delle pagine \"%1\" non va bene: %2").arg(base, checked.error);
        return std::nullopt;
    }
    settings.base = checked.address;
    settings.caFile = ReadPublishCaFile(programFolder);
    if (!settings.caFile.isEmpty() && !QFileInfo(settings.caFile).isReadable()) {
        *why = Tr("Il file dei certificati %1 (CertificatoCA nella sezione [ELabel] di "
                  "Brindora.ini) non si legge.")
                   .arg(settings.caFile);
        return std::nullopt;
    }
    settings.home = qEnvironmentVariable("HOME", QDir::homePath());
    return settings;
}

// One libcurl handle for the whole run, so that the connection (and SSH's login) is made once.
struct Publisher::Transfer {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_slist* quote = nullptr;
    QByteArray statusLine; // the last "HTTP/1.1 ..." of the answer
    QByteArray body;
    qsizetype bodyLimit = 0; // what is kept of an answer's body
    QByteArray upload;
    qsizetype uploaded = 0;
    int hostKey = -1;        // how the server's key compared with known_hosts; -1 when not asked
    bool folderMade = false; // WebDAV: the publication's folder is there
    std::atomic<bool>* cancelled = nullptr;
    std::function<void(qint64, qint64)>* bytes = nullptr;

    Transfer() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl = curl_easy_init();
    }
    ~Transfer() {
        FreeLists();
        if (curl)
            curl_easy_cleanup(curl);
    }
    void FreeLists() {
        curl_slist_free_all(headers);
        curl_slist_free_all(quote);
        headers = nullptr;
        quote = nullptr;
    }

    static size_t Read(char* buffer, size_t size, size_t count, void* data) {
        auto* self = static_cast<Transfer*>(data);
        const qsizetype n =
            std::min<qsizetype>(qsizetype(size * count), self->upload.size() - self->uploaded);
        std::memcpy(buffer, self->upload.constData() + self->uploaded, size_t(n));
        self->uploaded += n;
        return size_t(n);
    }
    // An authentication's second round sends the body again.
    static int Seek(void* data, curl_off_t offset, int origin) {
        auto* self = static_cast<Transfer*>(data);
        if (origin != SEEK_SET || offset < 0 || offset > self->upload.size())
            return CURL_SEEKFUNC_CANTSEEK;
        self->uploaded = qsizetype(offset);
        return CURL_SEEKFUNC_OK;
    }
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const qsizetype room = transfer->bodyLimit - transfer->body.size();
        if (room > 0)
            transfer->body.append(data, std::min<qsizetype>(room, qsizetype(size * count)));
        return size * count;
    }
    static size_t Header(char* data, size_t size, size_t count, void* self) {
        const QByteArray line(data, qsizetype(size * count));
        if (line.startsWith("HTTP/"))
            static_cast<Transfer*>(self)->statusLine = line.trimmed();
        return size * count;
    }
    static int Progress(void* data, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow) {
        auto* self = static_cast<Transfer*>(data);
        if (*self->cancelled)
            return 1;
        if (*self->bytes && ulTotal > 0)
            (*self->bytes)(qint64(ulNow), qint64(ulTotal));
        return *self->cancelled ? 1 : 0;
    }
    // Only a key known_hosts holds for this server is taken: an unknown one, or one that
    // changed, might be someone else's.
    static int HostKey(CURL*, const curl_khkey*, const curl_khkey*, enum curl_khmatch match,
                       void* data) {
        static_cast<Transfer*>(data)->hostKey = int(match);
        return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
    }

    void Start(const PublishSettings& settings, const QByteArray& url) {
        curl_easy_reset(curl);
        FreeLists();
        error[0] = '\0';
        statusLine.clear();
        body.clear();
        bodyLimit = 0;
        upload.clear();
        uploaded = 0;
        hostKey = -1;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brindora");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
        // A server that stops answering is given up after a minute without a byte.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::Header);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        if (!settings.caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(settings.caFile).constData());
    }

    // Logs in to the site: with SFTP the user's key (or the agent holding it) and the server's
    // key checked against known_hosts; with WebDAV the name and password, over HTTPS only.
    void LogIn(const PublishSettings& settings) {
        if (settings.target.protocol == PublishProtocol::Sftp) {
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
            const QDir ssh(QDir(settings.home).filePath(QStringLiteral(".ssh")));
            long methods = CURLSSH_AUTH_AGENT;
            for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
                const QString key = ssh.filePath(QLatin1String(name));
                if (!QFileInfo::exists(key))
                    continue;
                methods |= CURLSSH_AUTH_PUBLICKEY;
                curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE,
                                 QFile::encodeName(key).constData());
                // Without its .pub file libssh2 works the public key out of the private one.
                const QString pub = key + QStringLiteral(".pub");
                curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE,
                                 QFileInfo::exists(pub) ? QFile::encodeName(pub).constData() : "");
                break;
            }
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, methods);
            curl_easy_setopt(
                curl, CURLOPT_SSH_KNOWNHOSTS,
                QFile::encodeName(ssh.filePath(QStringLiteral("known_hosts"))).constData());
            curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &Transfer::HostKey);
            curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
        } else {
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
            const QString user = settings.target.url.userName();
            if (!user.isEmpty()) {
                curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
                curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
                curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
            }
        }
    }

    void Upload(const QByteArray& bytes) {
        upload = bytes;
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Transfer::Read);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, &Transfer::Seek);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, this);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    }

    void AddHeader(const QByteArray& line) {
        headers = curl_slist_append(headers, line.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    void Quote(const QList<QByteArray>& commands, CURLoption option) {
        for (const QByteArray& command : commands)
            quote = curl_slist_append(quote, command.constData());
        curl_easy_setopt(curl, option, quote);
    }

    long Status() const {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // libcurl's words for what went wrong, the server's detail when it gave one; Brindora's for
    // a server key it refused.
    QString Reason(CURLcode code, const PublishSettings& settings) const {
        const QUrl& url = settings.target.url;
        const bool ownPort = url.port() > 0 && url.port() != 22;
        // As ssh-keyscan, ssh and known_hosts name the server.
        const QString scan =
            ownPort ? QStringLiteral("-p %1 %2").arg(url.port()).arg(url.host()) : url.host();
        const QString login =
            ownPort ? QStringLiteral("-p %1 %2@%3").arg(url.port()).arg(url.userName(), url.host())
                    : QStringLiteral("%1@%2").arg(url.userName(), url.host());
        const QString known =
            ownPort ? QStringLiteral("[%1]:%2").arg(url.host()).arg(url.port()) : url.host();
        if (hostKey == CURLKHMATCH_MISSING)
            return Tr("la chiave del server %1 non è tra quelle che conosci (%2/.ssh/known_hosts), "
                      "e Brindora non si collega a un server che non conosce. Controllala una "
                      "volta sola, da un terminale: ssh-keyscan %3 | ssh-keygen -lf - ne mostra "
                      "l'impronta; se è quella che ti ha dato il fornitore del sito, aggiungila "
                      "con ssh-keyscan %3 >> ~/.ssh/known_hosts (oppure collegati una volta con "
                      "ssh %4 e rispondi yes).")
                .arg(known, settings.home, scan, login);
        if (hostKey == CURLKHMATCH_MISMATCH)
            return Tr("la chiave del server %1 non è quella che conosci (%2/.ssh/known_hosts): "
                      "potrebbe essere un altro server che si finge il tuo, e non è stato inviato "
                      "nulla. Se il fornitore del sito ti conferma di averla cambiata, togli la "
                      "vecchia con ssh-keygen -R \"%1\" e aggiungi la nuova.")
                .arg(known, settings.home);
        QString text = QString::fromUtf8(error).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(curl_easy_strerror(code));
        if (code == CURLE_LOGIN_DENIED && settings.target.protocol == PublishProtocol::Sftp)
            text += Tr(" (il server non ha accettato la tua chiave SSH: Brindora usa "
                       "~/.ssh/id_ed25519, id_ecdsa o id_rsa, oppure quella tenuta da ssh-agent; "
                       "una chiave con passphrase va data prima a ssh-add, e la chiave pubblica "
                       "va aggiunta al server, per esempio con ssh-copy-id)");
        return text;
    }
};

Publisher::Publisher(PublishSettings settings)
    : settings_(std::move(settings))
    , transfer_(std::make_unique<Transfer>()) {
    transfer_->cancelled = &cancelled_;
    transfer_->bytes = &bytes_;
}

Publisher::~Publisher() = default;

namespace {

// The address of `name` in the publication's folder: for WebDAV without the user's name,
// which goes apart with the password.
QByteArray TargetAddress(const PublishSettings& settings, const QString& name,
                         bool withUser = true) {
    QUrl url = settings.target.url;
    url.setPath(url.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
    if (!withUser)
        url.setUserInfo(QString());
    return url.toEncoded();
}

// The path of `name` as the SFTP server takes it in a command: from its root, or from the
// user's home for an address that begins with "/~/", as libcurl reads it.
QString ServerPath(const PublishSettings& settings, const QString& name) {
    QString path = settings.target.url.path(QUrl::FullyDecoded) + name;
    if (path.startsWith(QStringLiteral("/~/")))
        path = path.mid(3);
    return path;
}

// What a WebDAV answer other than success means for a person.
QString HttpRefusal(Publisher::Transfer& transfer, const PublishSettings& settings, long status,
                    PublishOutcome& outcome) {
    const QString answer = StatusText(transfer.statusLine, status);
    if (status == 401) {
        if (settings.target.url.userName().isEmpty())
            return Tr("il server chiede un nome utente e una password (%1): scrivi il nome utente "
                      "nell'indirizzo di pubblicazione, per esempio https://nome@%2/")
                .arg(answer, settings.target.url.host());
        outcome.passwordRefused = true;
        return Tr("il server non ha accettato il nome utente %1 con la password data (%2)")
            .arg(settings.target.url.userName(), answer);
    }
    if (status == 403)
        return Tr("il server non permette di scrivere qui (%1)").arg(answer);
    return Tr("il server ha risposto %1").arg(answer);
}

// WebDAV: makes the collection at `url` ("https://host/a/b/"), and the ones above it the server
// says are missing. Empty when it is there; otherwise the reason.
QString MakeCollection(Publisher::Transfer& transfer, const PublishSettings& settings,
                       const QUrl& url, int depth, PublishOutcome& outcome) {
    transfer.Start(settings, url.toEncoded());
    transfer.LogIn(settings);
    curl_easy_setopt(transfer.curl, CURLOPT_CUSTOMREQUEST, "MKCOL");
    const CURLcode code = curl_easy_perform(transfer.curl);
    if (code != CURLE_OK)
        return transfer.Reason(code, settings);
    const long status = transfer.Status();
    if (status == 201 || status == 405) // made, or already there
        return {};
    if (status == 409 && depth < 16) {
        QUrl parent = url;
        QString path = url.path(QUrl::FullyDecoded);
        path.chop(1);
        path = path.left(path.lastIndexOf(u'/') + 1);
        if (path.isEmpty() || path == u"/")
            return Tr("il server ha risposto %1 creando la cartella %2")
                .arg(StatusText(transfer.statusLine, status), url.path());
        parent.setPath(path, QUrl::DecodedMode);
        if (QString why = MakeCollection(transfer, settings, parent, depth + 1, outcome);
            !why.isEmpty())
            return why;
        return MakeCollection(transfer, settings, url, depth + 1, outcome);
    }
    if (status == 401 || status == 403)
        return HttpRefusal(transfer, settings, status, outcome);
    return Tr("il server ha risposto %1 creando la cartella %2")
        .arg(StatusText(transfer.statusLine, status), url.path(QUrl::FullyDecoded));
}

// Sends one file to its temporary name and renames it into place; the failure's reason, empty
// when it went.
QString SendFile(Publisher::Transfer& transfer, const PublishSettings& settings,
                 const QString& name, const QByteArray& bytes, PublishOutcome& outcome) {
    const QString sending = SendingName(name);
    if (settings.target.protocol == PublishProtocol::Sftp) {
        transfer.Start(settings, TargetAddress(settings, sending));
        transfer.LogIn(settings);
        transfer.Upload(bytes);
        curl_easy_setopt(transfer.curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
        const QByteArray rename = "rename " + Quoted(ServerPath(settings, sending)) + ' ' +
                                  Quoted(ServerPath(settings, name));
        transfer.Quote({rename}, CURLOPT_POSTQUOTE);
        CURLcode code = curl_easy_perform(transfer.curl);
        if (code == CURLE_QUOTE_ERROR) {
            // SFTP's rename does not replace a file on most servers (OpenSSH among them): the
            // old page goes first, then the new one takes its name at once.
            QUrl folder = settings.target.url;
            transfer.Start(settings, folder.toEncoded());
            transfer.LogIn(settings);
            curl_easy_setopt(transfer.curl, CURLOPT_NOBODY, 1L);
            transfer.Quote({"*rm " + Quoted(ServerPath(settings, name)), rename}, CURLOPT_QUOTE);
            code = curl_easy_perform(transfer.curl);
        }
        return code == CURLE_OK ? QString() : transfer.Reason(code, settings);
    }

    // WebDAV: the folder first, once a run (servers answer a PUT into a missing one in more
    // ways than one); then PUT under the temporary name, and MOVE onto the page's own,
    // replacing it.
    if (!transfer.folderMade) {
        QUrl folder = settings.target.url;
        folder.setUserInfo(QString());
        if (QString why = MakeCollection(transfer, settings, folder, 0, outcome); !why.isEmpty())
            return why;
        transfer.folderMade = true;
    }
    transfer.Start(settings, TargetAddress(settings, sending, false));
    transfer.LogIn(settings);
    transfer.Upload(bytes);
    if (const CURLcode code = curl_easy_perform(transfer.curl); code != CURLE_OK)
        return transfer.Reason(code, settings);
    if (const long status = transfer.Status(); status < 200 || status > 299)
        return HttpRefusal(transfer, settings, status, outcome);
    outcome.passwordTaken = true;
    transfer.Start(settings, TargetAddress(settings, sending, false));
    transfer.LogIn(settings);
    curl_easy_setopt(transfer.curl, CURLOPT_CUSTOMREQUEST, "MOVE");
    transfer.AddHeader("Destination: " + TargetAddress(settings, name, false));
    transfer.AddHeader("Overwrite: T");
    const CURLcode code = curl_easy_perform(transfer.curl);
    if (code != CURLE_OK)
        return transfer.Reason(code, settings);
    const long status = transfer.Status();
    if (status < 200 || status > 299)
        return HttpRefusal(transfer, settings, status, outcome);
    return {};
}

} // namespace

PublishOutcome Publisher::Publish() {
    PublishOutcome outcome;
    const QDir& programFolder = settings_.programFolder;
    const QDir folder(programFolder.filePath(QLatin1String(ELabelFolderName)));
    QStringList names = folder.entryList({PagePattern}, QDir::Files, QDir::Name);
    const QStringList pages = names;
    // The index last: it never links a page the site does not have yet.
    names << IndexName;
    SentRecord sent = ReadSent(programFolder, settings_.target.address);

    struct ToSend {
        QString name;
        QByteArray bytes;
    };
    std::vector<ToSend> toSend;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            outcome.failure = {name, QDir::toNativeSeparators(file.fileName()),
                               name == IndexName && !file.exists()
                                   ? Tr("manca: genera prima le pagine")
                                   : file.errorString()};
            return outcome;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            outcome.failure = {name, QDir::toNativeSeparators(file.fileName()), file.errorString()};
            return outcome;
        }
        if (sent.files.value(name) != Sha256(bytes))
            toSend.push_back({name, bytes});
        else
            ++outcome.unchanged;
    }

    for (std::size_t i = 0; i < toSend.size(); ++i) {
        const ToSend& file = toSend[i];
        if (step_)
            step_({PublishStep::Sending, file.name, int(i), int(toSend.size())});
        if (cancelled_) {
            outcome.cancelled = true;
            return outcome;
        }
        const QString reason = SendFile(*transfer_, settings_, file.name, file.bytes, outcome);
        if (cancelled_) {
            outcome.cancelled = true;
            return outcome;
        }
        if (!reason.isEmpty()) {
            outcome.failure = {file.name, QString::fromLatin1(TargetAddress(settings_, file.name)),
                               reason};
            return outcome;
        }
        outcome.sent << file.name;
        sent.files.insert(file.name, Sha256(file.bytes));
        QString why;
        if (!WriteSent(programFolder, sent, &why)) {
            outcome.failure = LocalFailure(programFolder, SentFileName, why);
            return outcome;
        }
    }

    // What a phone gets at the address of each page's QR code: every page, those no longer
    // listed too, since bottles still carry them.
    OnlineChecks checks{settings_.target.address, settings_.base, {}};
    const QStringList toCheck = pages + QStringList{IndexName};
    Transfer& transfer = *transfer_;
    QString unreachable; // the site cannot be reached at all: the rest are not tried
    for (int i = 0; i < toCheck.size(); ++i) {
        const QString& name = toCheck[i];
        if (step_)
            step_({PublishStep::Checking, name, i, int(toCheck.size())});
        if (cancelled_) {
            outcome.cancelled = true;
            return outcome;
        }
        PageFetched page{name, ELabelFileAddress(settings_.base, name), false, {}};
        const QString local = ReadELabelFingerprint(folder.filePath(name));
        if (!unreachable.isEmpty()) {
            page.reason = unreachable;
        } else {
            transfer.Start(settings_, page.address.toLatin1());
            curl_easy_setopt(transfer.curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(transfer.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            // As a phone does, through the site's redirections; past any cache on the way.
            curl_easy_setopt(transfer.curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(transfer.curl, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(transfer.curl, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(transfer.curl, CURLOPT_TIMEOUT, 60L);
            transfer.AddHeader("Cache-Control: no-cache");
            transfer.bodyLimit = 4 << 20;
            const CURLcode code = curl_easy_perform(transfer.curl);
            if (cancelled_) {
                outcome.cancelled = true;
                return outcome;
            }
            const long status = transfer.Status();
            if (code != CURLE_OK) {
                page.reason =
                    Tr("non è stato possibile leggerla: %1").arg(transfer.Reason(code, settings_));
                if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
                    code == CURLE_OPERATION_TIMEDOUT)
                    unreachable = page.reason;
            } else if (status != 200) {
                page.reason =
                    Tr("il sito ha risposto %1").arg(StatusText(transfer.statusLine, status));
            } else if (name == IndexName) {
                page.online = true;
            } else {
                const QString served = ELabelFingerprintIn(transfer.body);
                page.online = !served.isEmpty() && served == local;
                if (served.isEmpty())
                    page.reason = Tr("il sito dà una pagina che non è di Brindora");
                else if (!page.online)
                    page.reason = Tr("il sito dà un'altra versione della pagina");
            }
        }
        outcome.checked << page;
        if (name != IndexName)
            checks.pages.insert(name, {local, page.online, page.reason});
        // A file the site does not give as it is here goes again next time.
        if (!page.online)
            sent.files.remove(name);
    }
    QString why;
    if (!WriteSent(programFolder, sent, &why))
        outcome.failure = LocalFailure(programFolder, SentFileName, why);
    else if (!WriteOnlineChecks(programFolder, checks))
        outcome.failure =
            LocalFailure(programFolder, OnlineChecksFileName, Tr("il file non si può scrivere"));
    return outcome;
}

PublishOutcome Publisher::Remove(const QStringList& files) {
    PublishOutcome outcome;
    const QDir& programFolder = settings_.programFolder;
    SentRecord sent = ReadSent(programFolder, settings_.target.address);
    std::optional<OnlineChecks> checks = ReadOnlineChecks(programFolder);
    Transfer& transfer = *transfer_;
    static const QRegularExpression page(QStringLiteral(R"(^[vo]-[0-9A-Za-z._-]+\.html$)"));
    for (int i = 0; i < files.size(); ++i) {
        const QString& name = files[i];
        if (step_)
            step_({PublishStep::Removing, name, i, int(files.size())});
        if (cancelled_) {
            outcome.cancelled = true;
            return outcome;
        }
        const QString address = QString::fromLatin1(TargetAddress(settings_, name));
        if (!page.match(name).hasMatch()) {
            outcome.failure = {name, address, Tr("non è una pagina di un'etichetta elettronica")};
            return outcome;
        }
        QString reason;
        if (settings_.target.protocol == PublishProtocol::Sftp) {
            transfer.Start(settings_, settings_.target.url.toEncoded());
            transfer.LogIn(settings_);
            curl_easy_setopt(transfer.curl, CURLOPT_NOBODY, 1L);
            transfer.Quote({"rm " + Quoted(ServerPath(settings_, name))}, CURLOPT_QUOTE);
            const CURLcode code = curl_easy_perform(transfer.curl);
            if (code != CURLE_OK) {
                reason = transfer.Reason(code, settings_);
                // Not there any more counts as removed.
                transfer.Start(settings_, TargetAddress(settings_, name));
                transfer.LogIn(settings_);
                curl_easy_setopt(transfer.curl, CURLOPT_NOBODY, 1L);
                if (curl_easy_perform(transfer.curl) == CURLE_REMOTE_FILE_NOT_FOUND)
                    reason.clear();
            }
        } else {
            transfer.Start(settings_, TargetAddress(settings_, name, false));
            transfer.LogIn(settings_);
            curl_easy_setopt(transfer.curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            const CURLcode code = curl_easy_perform(transfer.curl);
            const long status = transfer.Status();
            if (code != CURLE_OK)
                reason = transfer.Reason(code, settings_);
            else if (status != 404 && (status < 200 || status > 299))
                reason = HttpRefusal(transfer, settings_, status, outcome);
            else if (status != 404)
                outcome.passwordTaken = true;
        }
        if (cancelled_) {
            outcome.cancelled = true;
            return outcome;
        }
        if (!reason.isEmpty()) {
            outcome.failure = {name, address, reason};
            return outcome;
        }
        QFile local(ELabelFile(programFolder, name));
        if (local.exists() && !local.remove()) {
            outcome.failure = {name, QDir::toNativeSeparators(local.fileName()),
                               local.errorString()};
            return outcome;
        }
        outcome.removed << name;
        sent.files.remove(name);
        if (checks)
            checks->pages.remove(name);
        QString why;
        if (!WriteSent(programFolder, sent, &why)) {
            outcome.failure = LocalFailure(programFolder, SentFileName, why);
            return outcome;
        }
        if (checks && !WriteOnlineChecks(programFolder, *checks)) {
            outcome.failure = LocalFailure(programFolder, OnlineChecksFileName,
                                           Tr("il file non si può scrivere"));
            return outcome;
        }
    }
    return outcome;
}

QStringList Publisher::UnlistedPages(const QDir& programFolder) {
    const QDir folder(programFolder.filePath(QLatin1String(ELabelFolderName)));
    QFile index(folder.filePath(IndexName));
    QSet<QString> listed;
    if (index.open(QIODevice::ReadOnly)) {
        static const QRegularExpression link(QStringLiteral(R"re(<a href="([^"]+)")re"));
        const QString html = QString::fromUtf8(index.readAll());
        for (const QRegularExpressionMatch& match : link.globalMatch(html))
            listed.insert(match.captured(1));
    }
    QStringList unlisted;
    for (const QString& name : folder.entryList({PagePattern}, QDir::Files, QDir::Name)) {
        if (!listed.contains(name))
            unlisted << name;
    }
    return unlisted;
}
