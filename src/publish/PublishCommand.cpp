#include "PublishCommand.h"

#include "Keyring.h"
#include "Publisher.h"
#include "TerminalPassword.h"
#include "backlabel/ELabel.h"
#include "labelcheck/ELabelSite.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("PublishCommand", text);
}

// Writes the pages and says what it wrote and left out; true when every card got its page.
bool Generate(const QDir& programFolder, QTextStream& out, QTextStream& errors, bool* written) {
    const ELabelPagesMade made = GenerateELabelPages(programFolder);
    for (int i = 0; i < made.written.written && i < made.pages.size(); ++i)
        out << Tr("scritta %1").arg(made.pages[i]) << '\n';
    *written = made.written.ok();
    if (made.written.ok())
        out << Tr("scritto %1/index.html, l'indice delle pagine")
                   .arg(QLatin1String(ELabelFolderName))
            << '\n';
    else
        errors << Tr("Errore: non è stato possibile scrivere %1 (%2).")
                      .arg(made.written.failed, made.written.reason)
               << '\n';
    for (const QString& card : made.leftOut)
        errors << Tr("Senza pagina: %1.").arg(card) << '\n';
    for (const QString& card : made.cleaned)
        errors << Tr("Attenzione: tolti dalla pagina i caratteri di controllo, che non si vedono "
                     "e possono stravolgere il testo: %1. Correggi i testi di questa scheda.")
                      .arg(card)
               << '\n';
    return made.written.ok() && made.leftOut.isEmpty();
}

} // namespace

int GeneratePagesCommand(const QDir& programFolder, QTextStream& out, QTextStream& errors) {
    bool written = false;
    return Generate(programFolder, out, errors, &written) ? 0 : 1;
}

int PublishCommand(const QDir& programFolder, QTextStream& out, QTextStream& errors) {
    QString why;
    std::optional<PublishSettings> settings = SettingsToPublish(programFolder, &why);
    if (!settings) {
        errors << why << '\n';
        return 1;
    }
    bool written = false;
    const bool everyCard = Generate(programFolder, out, errors, &written);
    if (!written) {
        errors << Tr("Non è stato pubblicato nulla.") << '\n';
        return 1;
    }
    out.flush();

    bool fromKeyring = false;
    const QString user = settings->target.url.userName();
    if (settings->target.protocol == PublishProtocol::WebDav && !user.isEmpty()) {
        const KeyringAnswer kept = KeyringPassword(settings->target.address);
        if (kept.password) {
            settings->password = *kept.password;
            fromKeyring = true;
        } else {
            const std::optional<QString> typed = AskPasswordOnTerminal(
                Tr("Password di %1 per %2: ").arg(user, settings->target.url.host()));
            if (!typed) {
                errors << Tr("Manca la password di %1 per %2: non è stato pubblicato nulla.")
                              .arg(user, settings->target.address)
                       << '\n';
                return 1;
            }
            settings->password = *typed;
        }
    }

    Publisher publisher(*settings);
    publisher.onStep([&out](const PublishStep& step) {
        if (step.kind == PublishStep::Sending)
            out << Tr("invio %1 (%2 di %3)").arg(step.file).arg(step.index + 1).arg(step.count)
                << '\n';
        out.flush();
    });
    const PublishOutcome outcome = publisher.Publish();
    settings->password.fill(u'\0');
    if (outcome.passwordRefused && fromKeyring)
        ForgetFromKeyring(settings->target.address);

    out << Tr("File inviati: %1; già nel sito come qui: %2.")
               .arg(outcome.sent.size())
               .arg(outcome.unchanged)
        << '\n';
    for (const PageFetched& page : outcome.checked) {
        if (page.online)
            out << Tr("nel sito come generata: %1 (%2)").arg(page.file, page.address) << '\n';
        else
            out << Tr("NON nel sito come generata: %1 (%2): %3")
                       .arg(page.file, page.address, page.reason)
                << '\n';
    }
    out.flush();
    if (outcome.failure)
        errors << Tr("Errore: %1 → %2: %3")
                      .arg(outcome.failure->file, outcome.failure->address, outcome.failure->reason)
               << '\n';
    for (const PageFetched& page : outcome.checked) {
        if (!page.online)
            errors << Tr("Errore: %1 non è nel sito come generata, all'indirizzo %2: %3")
                          .arg(page.file, page.address, page.reason)
                   << '\n';
    }
    if (outcome.cancelled)
        errors << Tr("Pubblicazione annullata.") << '\n';
    if (!outcome.ok()) {
        errors << Tr("La pubblicazione non è riuscita.") << '\n';
        return 1;
    }
    if (!everyCard) {
        errors << Tr("Le pagine scritte sono nel sito come generate, ma qualche scheda è rimasta "
                     "senza pagina.")
               << '\n';
        return 1;
    }
    out << Tr("Pubblicazione riuscita: ogni pagina è nel sito come generata.") << '\n';
    return 0;
}
