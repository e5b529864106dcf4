// GLib's headers come before Qt's, which define "signals" as a word of their own.
// clang-format off
#include <gio/gio.h>
// clang-format on

// "Pubblica" as a winery uses it: the back label's button, the password window, the
// publication's window with its bar, list and Annulla, and the removal of a page no longer
// listed after the question; against real servers (sshd and nginx, tests/support/SiteServers),
// with what the editor's label check says before and after.

#include "editor/Editor.h"
#include "labelcheck/CheckLine.h"
#include "labelcheck/LabelCheck.h"
#include "publish/Keyring.h"
#include "publish/Pubblica.h"
#include "support/Files.h"
#include "support/Ingredients.h"
#include "support/ModalBoxes.h"
#include "support/SiteServers.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

template <typename T> T* In(QWidget* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        qWarning("no %s", name);
    return found;
}

void Type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void Shoot(QWidget* window, const QString& name) {
    if (const QString shots = qEnvironmentVariable("BRINDORA_SCREENSHOTS"); !shots.isEmpty())
        window->grab().save(shots + u'/' + name + QStringLiteral(".png"));
}

const QString PageName = QStringLiteral("v-0001.html");

// Catches the publication's window as it shows, before its run begins, to follow its steps.
class WindowWatch : public QObject {
public:
    std::function<void(PubblicaDialog*)> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == u"frmPubblica" && shown) {
            shown(static_cast<PubblicaDialog*>(watched));
            shown = nullptr;
        }
        return false;
    }
};

// A desktop keyring of the test's own: a session bus (dbus-daemon, with no service to start by
// itself) and GNOME Keyring's secret service on it, its login keyring made and unlocked with a
// password given on its input.
class Keyring {
public:
    static QString Missing() {
        for (const char* program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return QStringLiteral("%1 is missing (Debian packages dbus-daemon, dbus-bin, "
                                      "gnome-keyring)")
                    .arg(QLatin1String(program));
        }
        return {};
    }

    Keyring() {
        const QDir dir(dir_.path());
        dir.mkpath(QStringLiteral("bus"));
        dir.mkpath(QStringLiteral("home"));
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n<busconfig><type>session</type>"
                         "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                         "<policy context=\"default\"><allow send_destination=\"*\" "
                         "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                         "</policy></busconfig>\n")
                         .arg(dir.filePath(QStringLiteral("bus")))
                         .toUtf8());
        config.close();
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted() || !bus_.waitForReadyRead(10000))
            return;
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("bus")));
        daemon_.setProcessEnvironment(environment);
        daemon_.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                       QStringLiteral("--components=secrets")});
        daemon_.write("chiave del portachiavi");
        daemon_.closeWriteChannel();
        // Ready once the secret service has its name on the bus.
        ready_ = QTest::qWaitFor(
                     [&] {
                         QProcess ask;
                         ask.setProcessEnvironment(environment);
                         ask.start(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                    QStringLiteral("--dest=org.freedesktop.DBus"),
                                    QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                    QStringLiteral("string:org.freedesktop.secrets")});
                         ask.waitForFinished(10000);
                         return ask.readAllStandardOutput().contains("boolean true") ||
                                daemon_.state() == QProcess::NotRunning;
                     },
                     20000) &&
                 daemon_.state() == QProcess::Running;
    }

    ~Keyring() {
        for (QProcess* process : {&daemon_, &bus_}) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished(10000);
        }
    }

    bool ready() const { return ready_; }
    QString address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess bus_, daemon_;
    QString address_;
    bool ready_ = false;
};

} // namespace

class TestPubblica : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pubblicaPutsThePagesOnlineAndTheCheckFollows();
    void annullaStopsTheRunBetweenTwoFiles();
    void anUnknownServerKeyIsRefusedInTheWindow();
    void aPageNoLongerListedGoesOnlyAfterTheQuestion();
    void withoutAPublicationAddressNothingIsSent();
    void publicationAddressIsCheckedAndKept_data();
    void publicationAddressIsCheckedAndKept();
    // Last: the process keeps its connection to the keyring's bus once it has one.
    void theKeyringKeepsThePasswordAndForgetsARefusedOne();

private:
    /// Starts the site's servers (skips when they are not installed).
    void StartSite();
    /// A saved vertical card whose back label has the electronic label, with Brindora.ini
    /// pointing at the site through `target`.
    void SaveCard(const QString& target);
    /// Opens the back label and presses Pubblica; `password` answers the password window when
    /// not null, `window` works the publication's window, which it must close.
    void Publish(const std::function<void(QWidget*)>& window, const QString* password = nullptr,
                 bool remember = false);
    /// Waits for the publication's run to end: Chiudi is shown in place of Annulla.
    static bool Ended(QWidget* window);
    /// The label check's findings about the card's page not being online as generated.
    QStringList NotOnline() const;

    std::unique_ptr<SiteServers> site_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ModalBoxes> modal_;
};

void TestPubblica::initTestCase() {
    // No desktop keyring of the machine's: the password window offers none.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void TestPubblica::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    modal_ = std::make_unique<ModalBoxes>();
}

void TestPubblica::StartSite() {
    if (const QString missing = SiteServers::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    site_ = std::make_unique<SiteServers>();
    QVERIFY2(site_->error().isEmpty(), qPrintable(site_->error()));
    qputenv("HOME", QFile::encodeName(site_->home()));
}

void TestPubblica::cleanup() {
    if (modal_)
        QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join(u',')));
    modal_.reset();
    editor_.reset();
    folder_.reset();
    site_.reset();
}

void TestPubblica::SaveCard(const QString& target) {
    QVERIFY(site_);
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")),
                       QStringLiteral("[ELabel]\nIndirizzoBase=%1\nPubblicazione=%2\n"
                                      "CertificatoCA=%3\n")
                           .arg(site_->base(), target, site_->caFile())
                           .toUtf8()));
    editor_ = std::make_unique<Editor>(Orientation::Verticale, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    Type(In<QLineEdit>(editor_.get(), "txtProdotto"), QStringLiteral("Barolo"));
    modal_->onNextModal([](QWidget* screen) {
        PickIngredients(screen, {QStringLiteral("uve"), QStringLiteral("solfiti")});
        QTest::mouseClick(In<QCheckBox>(screen, "chkELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnApplica"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdSalva"), Qt::LeftButton);
    QVERIFY(modal_->waitForBoxes(1));
    modal_->clear();
}

void TestPubblica::Publish(const std::function<void(QWidget*)>& window, const QString* password,
                           bool remember) {
    bool reached = false;
    modal_->onNextModal([&](QWidget* screen) {
        QCOMPARE(screen->objectName(), QStringLiteral("frmRetroEtichetta"));
        if (password)
            modal_->onNextModal([&](QWidget* asked) {
                QCOMPARE(asked->objectName(), QStringLiteral("frmPasswordPubblicazione"));
                QCOMPARE(asked->windowTitle(), QStringLiteral(" Password del sito"));
                // Without a keyring the password serves this time only.
                auto* ricorda = In<QCheckBox>(asked, "chkRicorda");
                QCOMPARE(ricorda->isEnabled(), remember);
                if (remember)
                    QTest::mouseClick(ricorda, Qt::LeftButton);
                auto* typed = In<QLineEdit>(asked, "txtPassword");
                QCOMPARE(typed->echoMode(), QLineEdit::Password);
                Type(typed, *password);
                QTest::mouseClick(In<QPushButton>(asked, "btnPubblica"), Qt::LeftButton);
            });
        modal_->onNextModal([&](QWidget* shown) {
            reached = true;
            QCOMPARE(shown->objectName(), QStringLiteral("frmPubblica"));
            QCOMPARE(shown->windowTitle(), QStringLiteral(" Pubblica le pagine"));
            window(shown);
            if (shown->isVisible()) { // a failed step leaves it open
                QVERIFY(Ended(shown));
                QTest::mouseClick(In<QPushButton>(shown, "btnChiudi"), Qt::LeftButton);
            }
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnPubblica"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QVERIFY2(reached, "no publication window");
}

bool TestPubblica::Ended(QWidget* window) {
    return QTest::qWaitFor([window] { return In<QPushButton>(window, "btnChiudi")->isVisible(); },
                           60000);
}

QStringList TestPubblica::NotOnline() const {
    QStringList texts;
    for (const Finding& finding : In<CheckLine>(editor_.get(), "btnVerifica")->findings()) {
        if (finding.view == u"codQR" && finding.text.contains(QStringLiteral("non risulta")))
            texts << finding.text;
    }
    return texts;
}

// WebDAV: the password asked unseen, the pages sent and read back, each told; the label check
// asks for Pubblica until the page is online as generated.
void TestPubblica::pubblicaPutsThePagesOnlineAndTheCheckFollows() {
    StartSite();
    SaveCard(site_->webDavTarget());
    // Generated but not published yet.
    modal_->onNextModal([this](QWidget* screen) {
        QTest::mouseClick(In<QPushButton>(screen, "btnGeneraPagine"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    modal_->clear();
    QTRY_COMPARE(NotOnline(),
                 QStringList{QStringLiteral(
                     "La pagina dell'etichetta elettronica E-label/v-0001.html non risulta "
                     "pubblicata come generata: Brindora non l'ha ancora trovata nel sito. Premi "
                     "Pubblica nella retro-etichetta.")});

    const QString password = SiteServers::Password();
    Publish(
        [](QWidget* window) {
            QVERIFY(Ended(window));
            Shoot(window, QStringLiteral("frmPubblica"));
            QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                     QStringLiteral("Pubblicazione riuscita: ogni pagina è nel sito come "
                                    "generata."));
            QCOMPARE(Items(In<QListWidget>(window, "lstRisultati")),
                     (QStringList{QStringLiteral("File inviati: 2 (v-0001.html, index.html); già "
                                                 "nel sito come qui: 0."),
                                  QStringLiteral("Nel sito come generata: v-0001.html"),
                                  QStringLiteral("Nel sito come generata: index.html")}));
            QCOMPARE(Items(In<QListWidget>(window, "lstNonElencate")), QStringList());
            QVERIFY(!In<QPushButton>(window, "btnTogli")->isEnabled());
            QTest::mouseClick(In<QPushButton>(window, "btnChiudi"), Qt::LeftButton);
        },
        &password);
    QVERIFY2(modal_->boxes().isEmpty(), qPrintable(modal_->boxes().value(0).text));
    const SiteServers::Fetched page = SiteServers::Fetch(site_->base() + PageName);
    QCOMPARE(page.status, 200L);
    QCOMPARE(page.body, FileBytes(folder_->filePath(QStringLiteral("E-label/") + PageName)));
    QTRY_COMPARE(NotOnline(), QStringList());

    // The site down, and the record of what was sent lost, so that the page goes again: the
    // window names the file, the address and why.
    QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("E-label/.pubblicate"))));
    site_->StopWeb();
    Publish(
        [](QWidget* window) {
            QVERIFY(Ended(window));
            const QStringList items = Items(In<QListWidget>(window, "lstRisultati"));
            QVERIFY2(items.size() == 2 &&
                         items.front() ==
                             QStringLiteral("Nessun file inviato; già nel sito come qui: 0.") &&
                         items.back().startsWith(
                             QStringLiteral("Errore: v-0001.html → https://cantina@127.0.0.1:")),
                     qPrintable(items.join(u'\n')));
            QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                     QStringLiteral("La pubblicazione non è riuscita: v-0001.html non è stato "
                                    "inviato."));
        },
        &password);
    // The last look at the site stands until a run gets that far: a failed one changes nothing.
    QTRY_COMPARE(NotOnline(), QStringList());
}

// Annulla pressed as the second file is about to go: the run stops there and says so, never
// success; the site has the page and not the index.
void TestPubblica::annullaStopsTheRunBetweenTwoFiles() {
    StartSite();
    SaveCard(site_->sftpTarget());
    WindowWatch watch;
    QStringList steps;
    watch.shown = [&steps](PubblicaDialog* window) {
        connect(window, &PubblicaDialog::stepShown, window,
                [&steps, window](const PublishStep& step) {
                    steps << step.file;
                    if (step.kind == PublishStep::Sending && step.index == 1)
                        QTest::mouseClick(In<QPushButton>(window, "btnAnnulla"), Qt::LeftButton);
                });
    };
    qApp->installEventFilter(&watch);
    Publish([](QWidget* window) {
        QVERIFY(Ended(window));
        QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                 QStringLiteral("Pubblicazione annullata: il sito ha solo una parte delle pagine "
                                "nuove (file inviati: 1), e l'indice non è stato aggiornato se non "
                                "è tra questi."));
        QCOMPARE(Items(In<QListWidget>(window, "lstRisultati")),
                 QStringList{
                     QStringLiteral("File inviati: 1 (v-0001.html); già nel sito come qui: 0.")});
        QTest::mouseClick(In<QPushButton>(window, "btnChiudi"), Qt::LeftButton);
    });
    qApp->removeEventFilter(&watch);
    QCOMPARE(steps, (QStringList{PageName, QStringLiteral("index.html")}));
    QVERIFY(QFileInfo::exists(site_->www() + QStringLiteral("/etichette/") + PageName));
    QVERIFY(!QFileInfo::exists(site_->www() + QStringLiteral("/etichette/index.html")));
    QTRY_COMPARE(NotOnline(),
                 QStringList{QStringLiteral(
                     "La pagina dell'etichetta elettronica E-label/v-0001.html non risulta "
                     "pubblicata come generata: Brindora non l'ha ancora trovata nel sito. Premi "
                     "Pubblica nella retro-etichetta.")});
}

// A server whose key known_hosts does not hold: nothing is sent, and the window names the
// file, the address and how to add the key.
void TestPubblica::anUnknownServerKeyIsRefusedInTheWindow() {
    StartSite();
    SaveCard(site_->sftpTarget());
    QVERIFY(site_->WriteKnownHosts(SiteServers::KnownHost::Missing));
    const QString address = site_->sftpTarget() + PageName;
    Publish([&address](QWidget* window) {
        QVERIFY(Ended(window));
        const QStringList items = Items(In<QListWidget>(window, "lstRisultati"));
        QCOMPARE(items.size(), 2);
        const QString named = QStringLiteral("Errore: v-0001.html → %1: ").arg(address);
        QVERIFY2(items.back().startsWith(named + QStringLiteral("la chiave del server "
                                                                "[127.0.0.1]:")),
                 qPrintable(items.back()));
        QVERIFY2(items.back().contains(QStringLiteral(">> ~/.ssh/known_hosts")),
                 qPrintable(items.back()));
        QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                 QStringLiteral("La pubblicazione non è riuscita: v-0001.html non è stato "
                                "inviato."));
    });
    QVERIFY(!QFileInfo::exists(site_->www() + QStringLiteral("/etichette/") + PageName));
}

// A page that is no longer in the index (its card's electronic label turned off) stays online;
// Togli dal sito asks first, a No keeps it, a Yes takes it off the site and the folder.
void TestPubblica::aPageNoLongerListedGoesOnlyAfterTheQuestion() {
    StartSite();
    SaveCard(site_->sftpTarget());
    const QString old = QStringLiteral("v-0007.html");
    QVERIFY(
        WriteBytes(folder_->filePath(QStringLiteral("E-label/") + old),
                   "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\" />\n"
                   "<meta name=\"brindora-impronta\" content=\"0123456789abcdef\" />\n"
                   "<title>Dolcetto</title>\n</head>\n<body><p>Dolcetto</p></body>\n</html>\n"));
    const QString question = QStringLiteral(
        "Togliere dal sito la pagina v-0007.html?\n\r\n\rLe bottiglie stampate con il suo QR "
        "code non mostreranno più nulla a chi lo legge: toglila solo se nessuna di quelle "
        "bottiglie è più in circolazione.");
    Publish([&](QWidget* window) {
        QVERIFY(Ended(window));
        QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                 QStringLiteral("Pubblicazione riuscita: ogni pagina è nel sito come generata."));
        auto* unlisted = In<QListWidget>(window, "lstNonElencate");
        QCOMPARE(Items(unlisted), QStringList{old});
        QCOMPARE(SiteServers::Fetch(site_->base() + old).status, 200L);
        auto* togli = In<QPushButton>(window, "btnTogli");
        QVERIFY(!togli->isEnabled());
        QTest::mouseClick(unlisted->viewport(), Qt::LeftButton, {},
                          unlisted->visualItemRect(unlisted->item(0)).center());
        QVERIFY(togli->isEnabled());

        modal_->setAnswer(QMessageBox::No);
        QTest::mouseClick(togli, Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QCOMPARE(modal_->boxes().back(),
                 (ModalBox{QMessageBox::Question, QStringLiteral("Conferma"), question,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No}));
        QCOMPARE(SiteServers::Fetch(site_->base() + old).status, 200L);
        QVERIFY(QFileInfo::exists(folder_->filePath(QStringLiteral("E-label/") + old)));

        modal_->setAnswer(QMessageBox::Yes);
        QTest::mouseClick(togli, Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(2));
        QVERIFY(Ended(window));
        QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                 QStringLiteral("Pagine tolte dal sito: 1."));
        QCOMPARE(Items(In<QListWidget>(window, "lstRisultati")).back(),
                 QStringLiteral("Pagine tolte dal sito e dalla cartella E-label: v-0007.html."));
        QCOMPARE(Items(unlisted), QStringList());
        QTest::mouseClick(In<QPushButton>(window, "btnChiudi"), Qt::LeftButton);
    });
    QCOMPARE(SiteServers::Fetch(site_->base() + old).status, 404L);
    QVERIFY(!QFileInfo::exists(folder_->filePath(QStringLiteral("E-label/") + old)));
    QCOMPARE(SiteServers::Fetch(site_->base() + PageName).status, 200L);
}

// Pubblica before the publication address is set: the user is told where to set it, and
// nothing is written or sent.
void TestPubblica::withoutAPublicationAddressNothingIsSent() {
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")),
                       "[ELabel]\nIndirizzoBase=https://www.cantinarossi.it/etichette/\n"));
    editor_ = std::make_unique<Editor>(Orientation::Verticale, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    modal_->onNextModal([this](QWidget* screen) {
        QTest::mouseClick(In<QPushButton>(screen, "btnPubblica"), Qt::LeftButton);
        QVERIFY(modal_->waitForBoxes(1));
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QCOMPARE(modal_->boxes(),
             QList<ModalBox>{WarningBox(QStringLiteral(
                 "Manca l'indirizzo di pubblicazione, dove Brindora mette le pagine nel sito: "
                 "scrivilo con \"Indirizzo delle pagine...\" nella retro-etichetta."))});
    QVERIFY(!QFileInfo::exists(folder_->filePath(QStringLiteral("E-label"))));
}

void TestPubblica::publicationAddressIsCheckedAndKept_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept"); // in Brindora.ini; empty when Salva refuses it
    const QString password = QStringLiteral(
        "L'indirizzo di pubblicazione non può contenere una password: Brindora la chiede quando "
        "serve, e con sftp usa la tua chiave SSH.");
    QTest::newRow("sftp with a password")
        << "sftp://cantina:segreto@www.cantinarossi.it/var/www/etichette/" << password << "";
    QTest::newRow("webdav with a password")
        << "https://cantina:segreto@dav.cantinarossi.it/etichette/" << password << "";
    QTest::newRow("sftp without a user")
        << "sftp://www.cantinarossi.it/etichette/"
        << "Manca il nome utente con cui entrare nel server: scrivilo prima del server, per "
           "esempio sftp://cantina@www.cantinarossi.it/etichette/"
        << "";
    QTest::newRow("http") << "http://cantina@dav.cantinarossi.it/etichette/"
                          << "Con http:// la password viaggerebbe in chiaro: usa https:// "
                             "(WebDAV) oppure sftp://."
                          << "";
    QTest::newRow("ftp") << "ftp://cantina@www.cantinarossi.it/"
                         << "\"ftp://cantina@www.cantinarossi.it/\" non è un indirizzo di "
                            "pubblicazione: scrivilo per intero, per esempio "
                            "sftp://cantina@www.cantinarossi.it/var/www/etichette/ oppure "
                            "https://cantina@dav.cantinarossi.it/etichette/"
                         << "";
    QTest::newRow("sftp") << "sftp://cantina@www.cantinarossi.it:2222/var/www/etichette"
                          << "Le pagine andranno in "
                             "sftp://cantina@www.cantinarossi.it:2222/var/www/etichette/ con "
                             "SFTP, entrando come cantina con la chiave SSH di ~/.ssh."
                          << "sftp://cantina@www.cantinarossi.it:2222/var/www/etichette/";
    QTest::newRow("webdav") << "https://cantina@dav.cantinarossi.it/etichette/"
                            << "Le pagine andranno in https://cantina@dav.cantinarossi.it/"
                               "etichette/ con WebDAV."
                            << "https://cantina@dav.cantinarossi.it/etichette/";
}

// The publication address typed in "Indirizzo delle pagine": checked as it is typed, a
// password in it refused (Brindora keeps none), and kept in Brindora.ini by Salva.
void TestPubblica::publicationAddressIsCheckedAndKept() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    const QString base = QStringLiteral("https://www.cantinarossi.it/etichette/");
    QVERIFY(WriteBytes(folder_->filePath(QStringLiteral("Brindora.ini")),
                       "[ELabel]\nIndirizzoBase=" + base.toUtf8() + '\n'));
    editor_ = std::make_unique<Editor>(Orientation::Verticale, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    bool reached = false;
    modal_->onNextModal([&](QWidget* screen) {
        modal_->onNextModal([&](QWidget* dialog) {
            reached = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("frmIndirizzoELabel"));
            QCOMPARE(In<QLabel>(dialog, "lblPubblicazione")->text(),
                     QStringLiteral("Senza indirizzo di pubblicazione, Pubblica non si può "
                                    "usare."));
            Type(In<QLineEdit>(dialog, "txtPubblicazione"), typed);
            QCOMPARE(In<QLabel>(dialog, "lblPubblicazione")->text(), shown);
            Shoot(dialog, QStringLiteral("frmIndirizzoELabel_pubblicazione"));
            QTest::mouseClick(In<QPushButton>(dialog, "btnSalva"), Qt::LeftButton);
            if (kept.isEmpty()) {
                QVERIFY(modal_->waitForBoxes(1));
                QCOMPARE(modal_->boxes().front().text,
                         QStringLiteral("Attenzione: l'indirizzo di pubblicazione non si può "
                                        "usare.\n\r\n\r") +
                             shown);
                QVERIFY(dialog->isVisible());
                QTest::mouseClick(In<QPushButton>(dialog, "btnAnnulla"), Qt::LeftButton);
            }
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(In<QPushButton>(screen, "btnIndirizzoELabel"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(screen, "btnAnnulla"), Qt::LeftButton);
    });
    QTest::mouseClick(In<Picture>(editor_.get(), "cmdRetro"), Qt::LeftButton);
    QVERIFY(reached);
    QCOMPARE(FileBytes(folder_->filePath(QStringLiteral("Brindora.ini"))),
             "[ELabel]\nIndirizzoBase=" + base.toUtf8() + '\n' +
                 (kept.isEmpty() ? QByteArray() : "Pubblicazione=" + kept.toUtf8() + '\n'));
}

// With a keyring running: the password asked once and kept when the user ticks Ricorda, then
// taken from the keyring without a question; one the server refuses is forgotten, and asked
// again next time.
void TestPubblica::theKeyringKeepsThePasswordAndForgetsARefusedOne() {
    StartSite();
    if (const QString missing = Keyring::Missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const Keyring keyring;
    QVERIFY2(keyring.ready(), "the keyring did not start");
    qputenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().toUtf8());
    // The bus going away with the test must not end the process, as GLib has it by default.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    QVERIFY(bus);
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    const auto done = qScopeGuard([bus] {
        g_object_unref(bus);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    });

    SaveCard(site_->webDavTarget());
    const QString target = site_->webDavTarget();
    const QString password = SiteServers::Password();
    const auto succeeds = [](QWidget* window) {
        QVERIFY(Ended(window));
        QCOMPARE(In<QLabel>(window, "lblStato")->text(),
                 QStringLiteral("Pubblicazione riuscita: ogni pagina è nel sito come generata."));
    };
    QCOMPARE(KeyringPassword(target).reached, true);
    QCOMPARE(KeyringPassword(target).password, std::nullopt);
    Publish(succeeds, &password, true);
    QCOMPARE(KeyringPassword(target).password, std::optional<QString>(password));

    // Sent again (what was sent forgotten here), with the keyring's password and no question.
    const QString sent = folder_->filePath(QStringLiteral("E-label/.pubblicate"));
    QVERIFY(QFile::remove(sent));
    Publish(succeeds);

    // A password the server no longer takes: told, and out of the keyring.
    QVERIFY(KeepInKeyring(target, QStringLiteral("vecchia")));
    QVERIFY(QFile::remove(sent));
    Publish([](QWidget* window) {
        QVERIFY(Ended(window));
        QVERIFY2(Items(In<QListWidget>(window, "lstRisultati"))
                     .back()
                     .endsWith(QStringLiteral("il server non ha accettato il nome utente cantina "
                                              "con la password data (HTTP 401 Unauthorized)")),
                 qPrintable(Items(In<QListWidget>(window, "lstRisultati")).join(u'\n')));
    });
    QCOMPARE(KeyringPassword(target).password, std::nullopt);
    // So the next time asks again; not kept unless asked.
    Publish(succeeds, &password, true);
}

QTEST_MAIN(TestPubblica)
#include "tst_pubblica.moc"
