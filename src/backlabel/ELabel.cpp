#include "ELabel.h"

#include "archive/ProgramSettings.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>

namespace {

const QString BaseKey = QStringLiteral("ELabel/IndirizzoBase");

QString Tr(const char* text) {
    return QCoreApplication::translate("ELabel", text);
}

} // namespace

QString LotInPageName(const QString& lot) {
    QString name;
    bool joint = false;
    for (const QChar c : lot) {
        const char16_t code = c.unicode();
        if ((code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
            (code >= u'a' && code <= u'z') || code == u'.' || code == u'_') {
            if (joint && !name.isEmpty())
                name += u'-';
            name += c;
            joint = false;
        } else {
            joint = true;
        }
    }
    return name;
}

QString ELabelPageName(Orientation orientation, int position, const QString& lot) {
    const QString inName = LotInPageName(lot);
    return QStringLiteral("%1-%2%3.html")
        .arg(QChar(orientation == Orientation::Verticale ? u'v' : u'o'))
        .arg(position, 4, 10, QChar(u'0'))
        .arg(inName.isEmpty() ? QString() : u'-' + inName);
}

std::optional<QString> LotOfPage(const QString& fileName, Orientation orientation, int position) {
    const QString alone = ELabelPageName(orientation, position, QString());
    if (fileName == alone)
        return QString();
    const QString prefix = alone.chopped(int(qstrlen(".html"))) + u'-';
    if (fileName.size() <= prefix.size() + int(qstrlen(".html")) || !fileName.startsWith(prefix) ||
        !fileName.endsWith(QLatin1String(".html")))
        return std::nullopt;
    return fileName.chopped(int(qstrlen(".html"))).mid(prefix.size());
}

QString ELabelPagePath(const QDir& programFolder, Orientation orientation, int position,
                       const QString& lot) {
    return programFolder.filePath(QLatin1String(ELabelFolderName) + u'/' +
                                  ELabelPageName(orientation, position, lot));
}

BaseAddress CheckBaseAddress(const QString& typed) {
    BaseAddress checked;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return checked;
    const auto refuse = [&checked](const QString& why) {
        checked.error = why;
        return checked;
    };
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        return refuse(Tr("L'indirizzo non può contenere spazi."));
    if (text.size() > LongestBaseAddress)
        return refuse(Tr("L'indirizzo è lungo %1 caratteri: ne sono ammessi al massimo %2, "
                         "perché il QR code resti leggibile.")
                          .arg(text.size())
                          .arg(LongestBaseAddress));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return refuse(Tr("\"%1\" non è un indirizzo web: scrivilo per intero, per esempio "
                         "https://www.cantinarossi.it/etichette/")
                          .arg(text));
    // A name or password in the address would be printed on every bottle, in the QR code.
    if (!url.userInfo().isEmpty())
        return refuse(Tr("L'indirizzo non può contenere un nome utente o una password "
                         "(\"nome@\", \"nome:password@\"): il QR code li mostrerebbe a chiunque "
                         "lo legga."));
    if (url.hasQuery() || url.hasFragment())
        return refuse(Tr("L'indirizzo non può contenere \"?\" né \"#\": il nome di ogni pagina "
                         "va aggiunto in fondo."));
    checked.address = text;
    if (!text.endsWith(u'/')) {
        checked.address += u'/';
        checked.slashAdded = true;
    }
    return checked;
}

QString ELabelAddress(const QString& base, Orientation orientation, int position,
                      const QString& lot) {
    const BaseAddress checked = CheckBaseAddress(base);
    if (checked.address.isEmpty() || position < 1)
        return {};
    // A phone's reader takes the code's bytes as they are: the host goes in its ASCII form
    // (punycode), anything else outside ASCII percent-encoded.
    return QString::fromLatin1(
        QUrl(checked.address + ELabelPageName(orientation, position, lot), QUrl::StrictMode)
            .toEncoded());
}

QString ReadELabelBase(const QDir& programFolder) {
    return ReadProgramSettings(programFolder)
        .value_or(SettingValues())
        .value(BaseKey)
        .toString()
        .trimmed();
}

bool WriteELabelBase(const QDir& programFolder, const QString& base) {
    return WriteProgramSettings(programFolder, {{BaseKey, base}});
}

namespace {

struct Language {
    const char* code;
    const char* name;
};
// The EU's languages but Italian, as its institutions list them: by their own names.
const Language Languages[] = {
    {"bg", "Български"},   {"es", "Español"},   {"cs", "Čeština"},  {"da", "Dansk"},
    {"de", "Deutsch"},     {"et", "Eesti"},     {"el", "Ελληνικά"}, {"en", "English"},
    {"fr", "Français"},    {"ga", "Gaeilge"},   {"hr", "Hrvatski"}, {"lv", "Latviešu"},
    {"lt", "Lietuvių"},    {"hu", "Magyar"},    {"mt", "Malti"},    {"nl", "Nederlands"},
    {"pl", "Polski"},      {"pt", "Português"}, {"ro", "Română"},   {"sk", "Slovenčina"},
    {"sl", "Slovenščina"}, {"fi", "Suomi"},     {"sv", "Svenska"},
};

const QString LanguagesKey = QStringLiteral("ELabel/Lingue");

} // namespace

const QStringList& ELabelLanguages() {
    static const QStringList codes = [] {
        QStringList all;
        for (const Language& language : Languages)
            all.append(QLatin1String(language.code));
        return all;
    }();
    return codes;
}

QString LanguageName(const QString& code) {
    if (code == u"it")
        return QStringLiteral("Italiano");
    for (const Language& language : Languages) {
        if (code == QLatin1String(language.code))
            return QString::fromUtf8(language.name);
    }
    return code;
}

QStringList DefaultELabelLanguages() {
    return {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
}

QStringList ReadELabelLanguages(const QDir& programFolder) {
    const SettingValues values = ReadProgramSettings(programFolder).value_or(SettingValues());
    if (!values.contains(LanguagesKey))
        return DefaultELabelLanguages();
    QStringList kept;
    // Written by hand, "de, en" reads as a list; kept by the program, as one.
    const QStringList typed = values.value(LanguagesKey).toStringList().join(u',').split(u',');
    for (const QString& code : ELabelLanguages()) {
        if (std::any_of(typed.begin(), typed.end(),
                        [&](const QString& each) { return each.trimmed().toLower() == code; }))
            kept.append(code);
    }
    return kept;
}

bool WriteELabelLanguages(const QDir& programFolder, const QStringList& languages) {
    return WriteProgramSettings(
        programFolder,
        {{LanguagesKey, languages.isEmpty() ? QVariant(QString()) : QVariant(languages)}});
}
