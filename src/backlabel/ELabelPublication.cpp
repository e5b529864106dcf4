#include "ELabelPublication.h"

#include "ELabel.h"
#include "archive/ProgramSettings.h"
#include "archive/WholeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

const QString BaseKey = QStringLiteral("ELabel/IndirizzoBase");
const QString TargetKey = QStringLiteral("ELabel/Pubblicazione");
const QString CaKey = QStringLiteral("ELabel/CertificatoCA");

QString Tr(const char* text) {
    return QCoreApplication::translate("ELabelPublication", text);
}

QString Setting(const QDir& programFolder, const QString& key) {
    return ReadProgramSettings(programFolder)
        .value_or(SettingValues())
        .value(key)
        .toString()
        .trimmed();
}

// A field of the checks' file holds no tab or line break: each is a blank.
QString OneLine(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

constexpr char ChecksHeading[] = "Brindora: le pagine trovate nel sito all'ultima verifica";

} // namespace

PublishTarget CheckPublishTarget(const QString& typed) {
    PublishTarget checked;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return checked;
    const auto refuse = [&checked](const QString& why) {
        checked.error = why;
        return checked;
    };
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return refuse(Tr("L'indirizzo di pubblicazione non può contenere spazi (uno spazio in "
                         "una cartella si scrive %20)."));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme == u"http")
        return refuse(Tr("Con http:// la password viaggerebbe in chiaro: usa https:// (WebDAV) "
                         "oppure sftp://."));
    if (!url.isValid() || (scheme != u"https" && scheme != u"sftp") || url.host().isEmpty())
        return refuse(Tr("\"%1\" non è un indirizzo di pubblicazione: scrivilo per intero, per "
                         "esempio sftp://cantina@www.cantinarossi.it/var/www/etichette/ oppure "
                         "https://cantina@dav.cantinarossi.it/etichette/")
                          .arg(text));
    // The password is asked when it is needed and kept, if at all, in the desktop's keyring:
    // never in Brindora.ini, where anyone who reads the folder would find it.
    if (!url.password().isEmpty() || url.userInfo().contains(u':'))
        return refuse(Tr("L'indirizzo di pubblicazione non può contenere una password: "
                         "Brindora la chiede quando serve, e con sftp usa la tua chiave SSH."));
    if (scheme == u"sftp" && url.userName().isEmpty())
        return refuse(Tr("Manca il nome utente con cui entrare nel server: scrivilo prima del "
                         "server, per esempio sftp://cantina@www.cantinarossi.it/etichette/"));
    if (url.hasQuery() || url.hasFragment())
        return refuse(Tr("L'indirizzo di pubblicazione non può contenere \"?\" né \"#\"."));
    checked.address = text;
    if (!text.endsWith(u'/')) {
        checked.address += u'/';
        checked.slashAdded = true;
    }
    checked.url = QUrl(checked.address, QUrl::StrictMode);
    checked.protocol = scheme == u"sftp" ? PublishProtocol::Sftp : PublishProtocol::WebDav;
    return checked;
}

QString ReadPublishTarget(const QDir& programFolder) {
    return Setting(programFolder, TargetKey);
}

QString ReadPublishCaFile(const QDir& programFolder) {
    return Setting(programFolder, CaKey);
}

bool WriteELabelAddresses(const QDir& programFolder, const QString& base, const QString& target) {
    // A winery that copies the folder itself gets no key it does not use.
    if (target.isEmpty() && ReadPublishTarget(programFolder).isEmpty())
        return WriteProgramSettings(programFolder, {{BaseKey, base}});
    return WriteProgramSettings(programFolder, {{BaseKey, base}, {TargetKey, target}});
}

QString ELabelFileAddress(const QString& base, const QString& fileName) {
    const BaseAddress checked = CheckBaseAddress(base);
    if (checked.address.isEmpty())
        return {};
    // As ELabelAddress encodes the QR code: the host in punycode, the rest percent-encoded.
    return QString::fromLatin1(QUrl(checked.address + fileName, QUrl::StrictMode).toEncoded());
}

std::optional<OnlineChecks> ReadOnlineChecks(const QDir& programFolder) {
    QFile file(programFolder.filePath(QLatin1String(ELabelFolderName) + u'/' +
                                      QLatin1String(OnlineChecksFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (file.error() != QFileDevice::NoError || lines.value(0) != QLatin1String(ChecksHeading))
        return std::nullopt;
    OnlineChecks checks;
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(0) == u"destinazione")
            checks.target = fields.value(1);
        else if (fields.value(0) == u"indirizzo")
            checks.base = fields.value(1);
        else if (fields.value(0) == u"pagina" && fields.size() >= 4)
            checks.pages.insert(fields[1], {fields[2], fields[3] == u"si", fields.value(4)});
    }
    return checks;
}

bool WriteOnlineChecks(const QDir& programFolder, const OnlineChecks& checks) {
    QString text = QLatin1String(ChecksHeading) + u'\n';
    text += QStringLiteral("destinazione\t%1\n").arg(OneLine(checks.target));
    text += QStringLiteral("indirizzo\t%1\n").arg(OneLine(checks.base));
    for (auto page = checks.pages.begin(); page != checks.pages.end(); ++page)
        text += QStringLiteral("pagina\t%1\t%2\t%3\t%4\n")
                    .arg(OneLine(page.key()), OneLine(page->fingerprint),
                         page->online ? QStringLiteral("si") : QStringLiteral("no"),
                         OneLine(page->reason));
    if (!programFolder.mkpath(QLatin1String(ELabelFolderName)))
        return false;
    QSaveFile file(programFolder.filePath(QLatin1String(ELabelFolderName) + u'/' +
                                          QLatin1String(OnlineChecksFileName)));
    return file.open(QIODevice::WriteOnly) && WriteWhole(file, text.toUtf8()) && CommitWhole(file);
}

std::optional<QString> WhyPageNotOnline(const QDir& programFolder, const QString& fileName,
                                        const QString& fingerprint) {
    const std::optional<SettingValues> settings = ReadProgramSettings(programFolder);
    const PublishTarget target =
        CheckPublishTarget(settings.value_or(SettingValues()).value(TargetKey).toString());
    if (target.address.isEmpty())
        return std::nullopt;
    const QString base =
        CheckBaseAddress(settings.value_or(SettingValues()).value(BaseKey).toString()).address;
    const std::optional<OnlineChecks> checks = ReadOnlineChecks(programFolder);
    if (!checks || checks->target != target.address || checks->base != base ||
        !checks->pages.contains(fileName))
        return Tr("Brindora non l'ha ancora trovata nel sito");
    const PageOnline& page = checks->pages[fileName];
    if (page.fingerprint != fingerprint)
        return Tr("è stata generata di nuovo dopo l'ultima pubblicazione");
    if (!page.online)
        return Tr("all'ultima verifica, %1").arg(page.reason);
    return std::nullopt;
}
