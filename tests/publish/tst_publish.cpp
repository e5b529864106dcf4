// Putting the e-label pages on a real site and reading them back as a phone does: OpenSSH's
// sshd (SFTP) and nginx (HTTP, and WebDAV over HTTPS) started here on free ports, the built
// program run as `brindora --pubblica` on a program folder the test lays out. The QR code of
// a printed back label is read by zbarimg and its address fetched; a new lot, an electronic
// label turned off, a site that is down, read-only or unknown; a run cancelled.

#include "archive/Archive.h"
#include "backlabel/BackLabel.h"
#include "backlabel/ELabel.h"
#include "backlabel/ELabelPages.h"
#include "backlabel/ELabelPublication.h"
#include "publish/Publisher.h"
#include "support/Codes.h"
#include "support/Files.h"
#include "support/PdfPages.h"
#include "support/SiteServers.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Fault { Down, ReadOnly, UnknownKey, ChangedKey, WrongPassword, NoPassword };

} // namespace

Q_DECLARE_METATYPE(SiteServers::KnownHost)
Q_DECLARE_METATYPE(Fault)

namespace {

const QString Page1 = QStringLiteral("v-0001-L24-07.html");
const QString Page2 = QStringLiteral("v-0002.html");
const QString Index = QStringLiteral("index.html");

TScheda Card(const QString& name, const QString& lot) {
    TScheda card;
    StoreText(card.Prodotto, name);
    StoreText(card.Nome, name);
    StoreText(card.Sottotitolo, QStringLiteral("DOCG"));
    StoreText(card.Rigo01, QStringLiteral("Imbottigliato da Cantina Rossi, Alba"));
    StoreText(card.Rosso, QStringLiteral("Contiene solfiti"));
    StoreText(card.Lotto, lot);
    return card;
}

BackLabel WithELabel(const QString& ingredients) {
    BackLabel back;
    back.ingredients = ImportIngredients(ingredients).list;
    back[Analyte::Alcohol] = 13.5;
    back[Analyte::Sugar] = 2;
    back[Nutrient::Fat] = {std::nullopt, true};
    back[Nutrient::Saturates] = {std::nullopt, true};
    back[Nutrient::Protein] = {std::nullopt, true};
    back[Nutrient::Salt] = {std::nullopt, true};
    back.eLabel = true;
    return back;
}

// A winery's program folder: the program, two vertical cards with the electronic label (the
// first with a lot), and Brindora.ini with the site's addresses.
class Winery {
public:
    Winery(const SiteServers& site, const QString& target)
        : site_(site) {
        const QString program = path(QStringLiteral("brindora"));
        ready_ = folder_.isValid() && QFile::copy(QStringLiteral(BRINDORA_EXECUTABLE), program) &&
                 QFile::setPermissions(program,
                                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
                 WriteBytes(path(QStringLiteral("Brindora.ini")),
                            QStringLiteral("[ELabel]\nIndirizzoBase=%1\nPubblicazione=%2\n"
                                           "CertificatoCA=%3\n")
                                .arg(site.base(), target, site.caFile())
                                .toUtf8());
        if (!ready_)
            return;
        Archive archive = OpenArchive(dir(), Orientation::Verticale, ArchiveAccess::Write);
        archive.AppendCard(Card(QStringLiteral("Barolo"), QStringLiteral("L24-07")));
        archive.AppendCard(Card(QStringLiteral("Dolcetto"), QString()));
        archive.Close();
        ready_ = WriteBackLabel(dir(), Orientation::Verticale, 1,
                                WithELabel(QStringLiteral("uve, conservanti: SOLFITI"))) &&
                 WriteBackLabel(dir(), Orientation::Verticale, 2,
                                WithELabel(QStringLiteral("uve, antiossidanti: SOLFITI")));
    }

    bool ready() const { return ready_; }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QDir dir() const { return QDir(folder_.path()); }
    QByteArray page(const QString& name) const {
        return FileBytes(path(QStringLiteral("E-label/") + name));
    }

    // The program run with no display, the site's home as the user's and no desktop keyring;
    // `input` is what a script pipes in.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    Run Brindora(const QStringList& arguments, const QByteArray& input = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("HOME"), site_.home());
        QProcess brindora;
        brindora.setProcessEnvironment(environment);
        brindora.setWorkingDirectory(folder_.path());
        brindora.start(path(QStringLiteral("brindora")), arguments);
        brindora.write(input);
        brindora.closeWriteChannel();
        Run run;
        if (!brindora.waitForFinished(120000) || brindora.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = brindora.exitCode();
        run.out = QString::fromUtf8(brindora.readAllStandardOutput());
        run.err = QString::fromUtf8(brindora.readAllStandardError());
        return run;
    }

private:
    const SiteServers& site_;
    QTemporaryDir folder_;
    QTemporaryDir runtime_;
    bool ready_ = false;
};

QString Described(const Winery::Run& run) {
    return QStringLiteral("exit %1\n--- out:\n%2--- err:\n%3")
        .arg(run.exitCode)
        .arg(run.out, run.err);
}

// What the site's folder holds, by name.
QStringList OnSite(const SiteServers& site) {
    return QDir(site.www() + QStringLiteral("/etichette"))
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestPublish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theSiteGivesWhatTheQrCodeReads_data();
    void theSiteGivesWhatTheQrCodeReads();
    void aFailureIsNamedAndNeverSuccess_data();
    void aFailureIsNamedAndNeverSuccess();
    void aCancelledRunSaysSo_data();
    void aCancelledRunSaysSo();
    void pagesNoLongerListedGoOnlyWhenAsked();
    void aPasswordTypedOnTheTerminalIsNotShown();

private:
    std::unique_ptr<SiteServers> Site();
};

void TestPublish::initTestCase() {
    // No desktop keyring of the machine's: every password comes from the test.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::unique_ptr<SiteServers> TestPublish::Site() {
    auto site = std::make_unique<SiteServers>();
    if (!site->error().isEmpty())
        qWarning("%s", qPrintable(site->error()));
    return site;
}

void TestPublish::theSiteGivesWhatTheQrCodeReads_data() {
    QTest::addColumn<bool>("sftp");
    QTest::addColumn<SiteServers::KnownHost>("known");
    QTest::newRow("sftp") << true << SiteServers::KnownHost::Plain;
    QTest::newRow("sftp, known_hosts hashed") << true << SiteServers::KnownHost::Hashed;
    QTest::newRow("webdav") << false << SiteServers::KnownHost::Plain;
}

// Published, the page is at the address the printed QR code holds, byte for byte; the next run
// sends nothing; a new lot sends its page and the index only, and the old lot's page stays
// online; an electronic label turned off leaves the index, and its page stays online.
void TestPublish::theSiteGivesWhatTheQrCodeReads() {
    QFETCH(bool, sftp);
    QFETCH(SiteServers::KnownHost, known);
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY2(CanScanCodes(), "zbarimg (zbar-tools) reads the QR code back");
    const std::unique_ptr<SiteServers> site = Site();
    QVERIFY(site->error().isEmpty());
    QVERIFY(site->WriteKnownHosts(known));
    const QString target = sftp ? site->sftpTarget() : site->webDavTarget();
    const Winery winery(*site, target);
    QVERIFY(winery.ready());
    // A script gives the WebDAV password as the first line of its input.
    const QByteArray input = sftp ? QByteArray() : SiteServers::Password().toUtf8() + '\n';

    Winery::Run run = winery.Brindora({QStringLiteral("--pubblica")}, input);
    QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
    const QString etichette = site->www() + QStringLiteral("/etichette/");
    QVERIFY2(run.out.contains(QStringLiteral("scritta E-label/%1\n").arg(Page1)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("File inviati: 3; già nel sito come qui: 0.\n")),
             qPrintable(run.out));
    for (const QString& page : {Page1, Page2})
        QVERIFY2(run.out.contains(
                     QStringLiteral("nel sito come generata: %1 (%2%1)\n").arg(page, site->base())),
                 qPrintable(run.out));
    QVERIFY(run.out.endsWith(
        QStringLiteral("Pubblicazione riuscita: ogni pagina è nel sito come generata.\n")));
    // The folder as it is here, nothing else: no temporary name left, no file of Brindora's own.
    QCOMPARE(OnSite(*site), (QStringList{Index, Page1, Page2}));
    for (const QString& name : {Index, Page1, Page2})
        QCOMPARE(FileBytes(etichette + name), winery.page(name));

    // The back label as printed: its QR code leads to the page, as the site gives it.
    const QString pdf = winery.path(QStringLiteral("retro.pdf"));
    run = winery.Brindora({QStringLiteral("--stampa"), QStringLiteral("verticali"),
                           QStringLiteral("--lato"), QStringLiteral("retro"),
                           QStringLiteral("--schede"), QStringLiteral("1"), QStringLiteral("--pdf"),
                           pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
    const QList<QImage> sheets = RasterisePdf(pdf, 300);
    QCOMPARE(sheets.size(), 1);
    const QStringList codes = ScanCodes(sheets.front());
    QCOMPARE(codes, QStringList{QStringLiteral("QR-Code:") + site->base() + Page1});
    const SiteServers::Fetched fetched = SiteServers::Fetch(codes.front().mid(8));
    QCOMPARE(fetched.status, 200L);
    QCOMPARE(fetched.body, winery.page(Page1));

    // Nothing changed, nothing sent.
    run = winery.Brindora({QStringLiteral("--pubblica")}, input);
    QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
    QVERIFY2(run.out.contains(QStringLiteral("File inviati: 0; già nel sito come qui: 3.\n")),
             qPrintable(run.out));

    // A new lot: its page and the index go, the old lot's page stays as the bottles know it.
    const QByteArray oldLot = winery.page(Page1);
    {
        Archive archive = OpenArchive(winery.dir(), Orientation::Verticale, ArchiveAccess::Write);
        archive.WriteCard(1, Card(QStringLiteral("Barolo"), QStringLiteral("L25-01")));
        archive.Close();
    }
    const QString newPage = QStringLiteral("v-0001-L25-01.html");
    run = winery.Brindora({QStringLiteral("--pubblica")}, input);
    QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
    QVERIFY2(run.out.contains(
                 QStringLiteral("invio %1 (1 di 2)\ninvio index.html (2 di 2)\n").arg(newPage)),
             qPrintable(run.out));
    for (const auto& [name, bytes] :
         {std::pair{Page1, oldLot}, std::pair{newPage, winery.page(newPage)}}) {
        const SiteServers::Fetched page = SiteServers::Fetch(site->base() + name);
        QCOMPARE(page.status, 200L);
        QCOMPARE(page.body, bytes);
    }
    QVERIFY(SiteServers::Fetch(site->base() + Index).body.contains(Page1.toUtf8()));

    // The electronic label turned off: out of the index, here and on the site, still online.
    BackLabel off = WithELabel(QStringLiteral("uve, antiossidanti: SOLFITI"));
    off.eLabel = false;
    QVERIFY(WriteBackLabel(winery.dir(), Orientation::Verticale, 2, off));
    const QByteArray dolcetto = winery.page(Page2);
    run = winery.Brindora({QStringLiteral("--pubblica")}, input);
    QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
    QCOMPARE(winery.page(Page2), dolcetto);
    QVERIFY(!winery.page(Index).contains(Page2.toUtf8()));
    const SiteServers::Fetched index = SiteServers::Fetch(site->base() + Index);
    QCOMPARE(index.body, winery.page(Index));
    const SiteServers::Fetched unlisted = SiteServers::Fetch(site->base() + Page2);
    QCOMPARE(unlisted.status, 200L);
    QCOMPARE(unlisted.body, dolcetto);
    QVERIFY2(run.out.contains(QStringLiteral("nel sito come generata: %1").arg(Page2)),
             qPrintable(run.out));
}

void TestPublish::aFailureIsNamedAndNeverSuccess_data() {
    QTest::addColumn<bool>("sftp");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason"); // part of what stands after the address; %1 the port
    QTest::newRow("sftp, server down") << true << Fault::Down << QStringLiteral("connect");
    QTest::newRow("sftp, read-only")
        << true << Fault::ReadOnly << QStringLiteral("ermission denied");
    QTest::newRow("sftp, unknown host key")
        << true << Fault::UnknownKey
        << QStringLiteral("la chiave del server [127.0.0.1]:%1 non è tra quelle che conosci");
    QTest::newRow("sftp, another host key")
        << true << Fault::ChangedKey
        << QStringLiteral("la chiave del server [127.0.0.1]:%1 non è quella che conosci");
    QTest::newRow("webdav, server down") << false << Fault::Down << QStringLiteral("connect");
    QTest::newRow("webdav, read-only")
        << false << Fault::ReadOnly
        << QStringLiteral("il server non permette di scrivere qui (HTTP 403 Forbidden)");
    QTest::newRow("webdav, wrong password")
        << false << Fault::WrongPassword
        << QStringLiteral("il server non ha accettato il nome utente cantina con la password data "
                          "(HTTP 401 Unauthorized)");
    QTest::newRow("webdav, no password given") << false << Fault::NoPassword << QString();
}

// Whatever stops a publication, the file, the address and the reason are on the error output,
// the exit code is 1, success is never said, and the site takes no page.
void TestPublish::aFailureIsNamedAndNeverSuccess() {
    QFETCH(bool, sftp);
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const std::unique_ptr<SiteServers> site = Site();
    QVERIFY(site->error().isEmpty());
    const QString target = sftp ? site->sftpTarget() : site->webDavTarget();
    const Winery winery(*site, target);
    QVERIFY(winery.ready());
    QByteArray input = sftp ? QByteArray() : SiteServers::Password().toUtf8() + '\n';
    switch (fault) {
    case Fault::Down:
        sftp ? site->StopSsh() : site->StopWeb();
        break;
    case Fault::ReadOnly:
        QVERIFY(site->SetReadOnly(true));
        break;
    case Fault::UnknownKey:
        QVERIFY(site->WriteKnownHosts(SiteServers::KnownHost::Missing));
        break;
    case Fault::ChangedKey:
        QVERIFY(site->WriteKnownHosts(SiteServers::KnownHost::Other));
        break;
    case Fault::WrongPassword:
        input = "sbagliata\n";
        break;
    case Fault::NoPassword:
        input.clear();
        break;
    }
    const Winery::Run run = winery.Brindora({QStringLiteral("--pubblica")}, input);
    QVERIFY2(run.exitCode == 1, qPrintable(Described(run)));
    QVERIFY(!run.out.contains(QStringLiteral("riuscita")));
    QVERIFY(!QFileInfo::exists(site->www() + QStringLiteral("/etichette/") + Page1));
    if (fault == Fault::NoPassword) {
        QVERIFY2(run.err.endsWith(QStringLiteral("Manca la password di cantina per %1: non è "
                                                 "stato pubblicato nulla.\n")
                                      .arg(target)),
                 qPrintable(run.err));
        return;
    }
    const QString port = QUrl(target).port() > 0 ? QString::number(QUrl(target).port()) : QString();
    const QString named = QStringLiteral("Errore: %1 → %2%1: ").arg(Page1, target);
    const qsizetype at = run.err.indexOf(named);
    QVERIFY2(at >= 0, qPrintable(Described(run)));
    const QString why = run.err.mid(at + named.size()).section(u'\n', 0, 0);
    QVERIFY2(why.contains(reason.contains(QStringLiteral("%1")) ? reason.arg(port) : reason),
             qPrintable(why));
    QVERIFY(run.err.endsWith(QStringLiteral("La pubblicazione non è riuscita.\n")));
    if (fault == Fault::UnknownKey)
        QVERIFY2(why.contains(
                     QStringLiteral("ssh-keyscan -p %1 127.0.0.1 >> ~/.ssh/known_hosts").arg(port)),
                 qPrintable(why));
}

void TestPublish::aCancelledRunSaysSo_data() {
    QTest::addColumn<bool>("betweenFiles");
    QTest::newRow("between two files") << true;
    QTest::newRow("in the middle of a file") << false;
}

// Annulla between two files, or while one is on its way: the run says it was cancelled, never
// success; the site has what went whole and no index, and the next run sends the rest.
void TestPublish::aCancelledRunSaysSo() {
    QFETCH(bool, betweenFiles);
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const std::unique_ptr<SiteServers> site = Site();
    QVERIFY(site->error().isEmpty());
    const Winery winery(*site, site->sftpTarget());
    QVERIFY(winery.ready());
    // A page long enough to go out in several pieces, so that it is cancelled on its way.
    if (!betweenFiles) {
        BackLabel large = WithELabel(QStringLiteral("uve"));
        large.ingredients.append(Ingredient::Free(QStringLiteral("uve scelte ").repeated(30000)));
        QVERIFY(WriteBackLabel(winery.dir(), Orientation::Verticale, 1, large));
    }
    QCOMPARE(winery.Brindora({QStringLiteral("--pagine")}).exitCode, 0);
    qputenv("HOME", QFile::encodeName(site->home()));
    QString why;
    const std::optional<PublishSettings> settings = SettingsToPublish(winery.dir(), &why);
    QVERIFY2(settings, qPrintable(why));
    {
        Publisher publisher(*settings);
        if (betweenFiles)
            publisher.onStep([&publisher](const PublishStep& step) {
                if (step.kind == PublishStep::Sending && step.index == 1)
                    publisher.Cancel();
            });
        else
            publisher.onBytes([&publisher](qint64, qint64) { publisher.Cancel(); });
        const PublishOutcome outcome = publisher.Publish();
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.checked.isEmpty());
        QCOMPARE(outcome.sent, betweenFiles ? QStringList{Page1} : QStringList());
    }
    QVERIFY(!QFileInfo::exists(site->www() + QStringLiteral("/etichette/") + Index));
    QCOMPARE(QFileInfo::exists(site->www() + QStringLiteral("/etichette/") + Page1), betweenFiles);
    // Until the run that goes through, the check says the pages are not online.
    QVERIFY(
        WhyPageNotOnline(winery.dir(), Page1,
                         ReadELabelFingerprint(winery.path(QStringLiteral("E-label/") + Page1))));

    Publisher again(*settings);
    const PublishOutcome outcome = again.Publish();
    QVERIFY(outcome.ok());
    QCOMPARE(outcome.sent,
             betweenFiles ? (QStringList{Page2, Index}) : (QStringList{Page1, Page2, Index}));
    QCOMPARE(
        WhyPageNotOnline(winery.dir(), Page1,
                         ReadELabelFingerprint(winery.path(QStringLiteral("E-label/") + Page1))),
        std::nullopt);
}

// A page out of the index stays on the site until it is removed on purpose; then it is gone
// from the site and from the folder E-label, and the index is left as it was.
void TestPublish::pagesNoLongerListedGoOnlyWhenAsked() {
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const std::unique_ptr<SiteServers> site = Site();
    QVERIFY(site->error().isEmpty());
    for (const bool sftp : {true, false}) {
        const Winery winery(*site, sftp ? site->sftpTarget() : site->webDavTarget());
        QVERIFY(winery.ready());
        BackLabel off = WithELabel(QStringLiteral("uve"));
        off.eLabel = false;
        QVERIFY(winery.Brindora({QStringLiteral("--pagine")}).exitCode == 0);
        QVERIFY(WriteBackLabel(winery.dir(), Orientation::Verticale, 2, off));
        const Winery::Run run = winery.Brindora({QStringLiteral("--pubblica")},
                                                SiteServers::Password().toUtf8() + '\n');
        QVERIFY2(run.exitCode == 0, qPrintable(Described(run)));
        QCOMPARE(Publisher::UnlistedPages(winery.dir()), QStringList{Page2});
        QCOMPARE(SiteServers::Fetch(site->base() + Page2).status, 200L);

        qputenv("HOME", QFile::encodeName(site->home()));
        QString why;
        std::optional<PublishSettings> settings = SettingsToPublish(winery.dir(), &why);
        QVERIFY2(settings, qPrintable(why));
        settings->password = SiteServers::Password();
        Publisher publisher(*settings);
        const PublishOutcome outcome = publisher.Remove({Page2});
        QVERIFY2(!outcome.failure,
                 qPrintable(outcome.failure ? outcome.failure->reason : QString()));
        QCOMPARE(outcome.removed, QStringList{Page2});
        QCOMPARE(SiteServers::Fetch(site->base() + Page2).status, 404L);
        QVERIFY(!QFileInfo::exists(winery.path(QStringLiteral("E-label/") + Page2)));
        QCOMPARE(Publisher::UnlistedPages(winery.dir()), QStringList());
        QCOMPARE(SiteServers::Fetch(site->base() + Index).body, winery.page(Index));
        // Removing what the site no longer has is no failure.
        QVERIFY(!Publisher(*settings).Remove({Page2}).failure);
        // Clean slate for the other protocol.
        QVERIFY(QDir(site->www() + QStringLiteral("/etichette")).removeRecursively());
    }
}

// On a terminal the WebDAV password is asked and typed without echo: what the terminal shows
// has the question and not the password (the program runs in a pseudo-terminal of script(1)).
void TestPublish::aPasswordTypedOnTheTerminalIsNotShown() {
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    QVERIFY2(!script.isEmpty(), "script (bsdutils) runs the program on a terminal");
    const std::unique_ptr<SiteServers> site = Site();
    QVERIFY(site->error().isEmpty());
    const Winery winery(*site, site->webDavTarget());
    QVERIFY(winery.ready());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), site->home());
    QProcess terminal;
    terminal.setProcessEnvironment(environment);
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.start(script,
                   {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                    QStringLiteral("'%1' --pubblica").arg(winery.path(QStringLiteral("brindora"))),
                    QStringLiteral("/dev/null")});
    QByteArray shown;
    const QByteArray prompt = "Password di cantina per 127.0.0.1: ";
    // Typed once the question is there: the program empties what was typed before it asks.
    QVERIFY(QTest::qWaitFor(
        [&] {
            terminal.waitForReadyRead(100);
            shown += terminal.readAll();
            return shown.contains(prompt) || terminal.state() == QProcess::NotRunning;
        },
        60000));
    QVERIFY2(shown.contains(prompt), shown.constData());
    terminal.write(SiteServers::Password().toUtf8() + '\r');
    QVERIFY(terminal.waitForFinished(120000));
    shown += terminal.readAll();
    QVERIFY2(terminal.exitCode() == 0, shown.constData());
    QVERIFY2(shown.contains("Pubblicazione riuscita"), shown.constData());
    QVERIFY2(!shown.contains(SiteServers::Password().toUtf8()), shown.constData());
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestPublish test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_publish.moc"
