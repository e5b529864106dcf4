#include "CheckRules.h"
#include "ELabelSite.h"
#include "backlabel/ELabel.h"
#include "backlabel/ELabelPublication.h"
#include "backlabel/Ean.h"
#include "backlabel/Nutrition.h"
#include "printing/BackLabelTemplate.h"
#include "report/BarcodeView.h"
#include "report/ParagraphView.h"
#include "report/Report.h"
#include "report/TableView.h"
#include "report/TextView.h"

#include <algorithm>

// The back label: its boxes, its nutrition declaration, and its codes, the EAN-13 and the QR
// code of the electronic label with the page it leads to. The nutrition declaration's items
// are those of FIC art. 30(1) and Annex XV; with the QR code and its caption printed, the
// declaration and the ingredients may be given through the page alone: CMO art. 119(4)-(5).
// The EAN-13 prints at no less than 80 % of its nominal size, the smallest GS1 allows.

namespace Check {
namespace {

// What print leaves out of a paragraph or table of the back label: both shrink to fit down to
// the smallest characters allowed, and what still does not fit is cut. Empty when it fits.
QString CutFrom(const Report& back, const QString& name) {
    if (const auto* paragraph = back.FindObject<ParagraphView>(name))
        return paragraph->cut();
    if (const auto* table = back.FindObject<TableView>(name))
        return table->cut().join(u' ');
    return {};
}

// "Mancano grassi, proteine": the items a declaration lacks, and what to do.
QString MissingItems(const char* one, const char* several, const QStringList& missing) {
    return (missing.size() == 1 ? Translated(one) : Translated(several))
               .arg(missing.join(QStringLiteral(", "))) +
           u' ' +
           Translated("Scrivi le cifre, oppure segna \"quantità trascurabili\" dove è ammesso.");
}

// What the back label's codes lack: the EAN-13 asked for, and the QR code of the electronic
// label with what its page must hold. True when the QR code prints, and with it the caption:
// the ingredients and the declaration are then given through the page, not on the label.
bool CheckCodes(const Report& back, const BackLabel& backLabel, const TScheda& card,
                const CardPlace* place, std::vector<Finding>& findings) {
    const QString eanView = QStringLiteral("codEAN");
    if (backLabel.printEan) {
        const EanCheck ean = CheckEan(backLabel.ean);
        const auto* code = back.FindObject<BarcodeView>(eanView);
        if (backLabel.ean.isEmpty())
            findings.push_back(
                {eanView, Translated("Manca il codice EAN del codice a barre che la "
                                     "retro-etichetta chiede: scrivilo nella retro-etichetta, "
                                     "oppure togli \"Stampa il codice a barre\".")});
        else if (!ean.error.isEmpty())
            findings.push_back(
                {eanView, Translated("Il codice a barre non si stampa. %1").arg(ean.error)});
        else if (!code || code->isEmpty())
            findings.push_back(
                {eanView, Translated("Il codice a barre EAN non sta nel suo spazio della "
                                     "retro-etichetta nemmeno all'80 % della grandezza "
                                     "nominale, la più piccola ammessa: non si stampa.")});
    }
    if (!backLabel.eLabel)
        return false;

    const QString qrView = QStringLiteral("codQR");
    const auto* qr = back.FindObject<BarcodeView>(qrView);
    if (!qr || qr->isEmpty()) {
        QString why;
        if (place && place->position < 1)
            why = Translated("la sua pagina prende il nome dalla posizione della scheda in "
                             "archivio: salva la scheda.");
        else if (place && !place->eLabelBase.isEmpty() &&
                 !CheckBaseAddress(place->eLabelBase).error.isEmpty())
            why = Translated("l'indirizzo delle pagine \"%1\" non va bene (%2) Correggilo con "
                             "\"Indirizzo delle pagine\" nella retro-etichetta.")
                      .arg(place->eLabelBase, CheckBaseAddress(place->eLabelBase).error);
        else
            why = Translated("manca l'indirizzo delle pagine: scrivilo con \"Indirizzo delle "
                             "pagine\" nella retro-etichetta.");
        findings.push_back(
            {qrView, Translated("Il QR code dell'etichetta elettronica non si stampa: %1 Finché "
                                "manca, la retro-etichetta stampa gli ingredienti e la "
                                "dichiarazione nutrizionale.")
                         .arg(why)});
        return false;
    }

    // The page must hold what the label leaves to it.
    if (backLabel.ingredients.isEmpty())
        findings.push_back(
            {qrView, Translated("L'etichetta elettronica non ha l'elenco degli ingredienti: "
                                "scrivilo nella retro-etichetta, la sua pagina lo mostra.")});
    if (const QStringList missing = MissingNutrients(backLabel, true); !missing.isEmpty())
        findings.push_back(
            {qrView, MissingItems(QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale "
                                                                  "dell'etichetta elettronica è "
                                                                  "incompleta: manca %1."),
                                  QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale "
                                                                  "dell'etichetta elettronica è "
                                                                  "incompleta: mancano %1."),
                                  missing)});
    // What the page leaves in Italian in another language's section; the free texts are
    // named with the ingredients.
    // The page as it would be made now, once for both looks at it.
    const ELabelPage page = ELabelPageOf(
        card, backLabel, place ? place->orientation : Orientation::Verticale,
        place ? place->position : 0, place ? place->eLabelLanguages : DefaultELabelLanguages());
    QStringList untranslated = ELabelUntranslated(page);
    untranslated.removeIf([&](const QString& entry) {
        return std::any_of(backLabel.ingredients.begin(), backLabel.ingredients.end(),
                           [&](const Ingredient& item) {
                               return item.isFree() &&
                                      entry.section(QStringLiteral(": "), 1) == item.text;
                           });
    });
    // "Gaeilge: Ingredienti, uve; Malti: uve", a language at a time.
    QStringList byLanguage;
    QString language;
    for (const QString& entry : untranslated) {
        const QString code = entry.section(QStringLiteral(": "), 0, 0);
        const QString word = entry.section(QStringLiteral(": "), 1);
        if (code != language) {
            byLanguage << LanguageName(code) + QStringLiteral(": ") + word;
            language = code;
        } else {
            byLanguage.last() += QStringLiteral(", ") + word;
        }
    }
    if (!byLanguage.isEmpty())
        findings.push_back(
            {qrView, Translated("Nella pagina dell'etichetta elettronica restano in italiano, "
                                "perché il programma non ne ha la traduzione: %1.")
                         .arg(byLanguage.join(QStringLiteral("; ")))});
    if (place && place->position > 0) {
        const QString path = ELabelPagePath(place->programFolder, place->orientation,
                                            place->position, LoadText(card.Lotto));
        const QString shown =
            QLatin1String(ELabelFolderName) + u'/' +
            ELabelPageName(place->orientation, place->position, LoadText(card.Lotto));
        const QString kept = ReadELabelFingerprint(path);
        const QString wanted = ELabelFingerprint(page);
        if (kept.isEmpty())
            findings.push_back(
                {qrView, Translated("La pagina dell'etichetta elettronica %1 non è ancora stata "
                                    "generata: salva la scheda, premi Genera pagine nella "
                                    "retro-etichetta e copia la cartella E-label nel sito.")
                             .arg(shown)});
        else if (kept != wanted)
            findings.push_back(
                {qrView, Translated("La pagina dell'etichetta elettronica %1 non è aggiornata: "
                                    "salva la scheda, premi Genera pagine nella retro-etichetta "
                                    "e copia di nuovo la cartella E-label nel sito.")
                             .arg(shown)});
        // Where Brindora publishes the pages itself, what its last look at the site found.
        else if (const std::optional<QString> why = WhyPageNotOnline(
                     place->programFolder,
                     ELabelPageName(place->orientation, place->position, LoadText(card.Lotto)),
                     wanted))
            findings.push_back(
                {qrView, Translated("La pagina dell'etichetta elettronica %1 non risulta "
                                    "pubblicata come generata: %2. Premi Pubblica nella "
                                    "retro-etichetta.")
                             .arg(shown, *why)});
    }
    // Its caption ("Ingredienti e valori nutrizionali") is checked with the other boxes: a cut
    // one is a finding of its own.
    return true;
}

// The list of ingredients as the dictionary reads it: one still as typed by hand in an earlier
// version, free texts the dictionary knows by its own term (which, typed, are no allergen),
// and the free texts it does not know, which print as typed in every language.
void CheckIngredients(const BackLabel& backLabel, std::vector<Finding>& findings) {
    const QString view = QStringLiteral("txtIngredienti");
    if (!backLabel.ingredientsTyped.isEmpty())
        findings.push_back(
            {view, Translated("Gli ingredienti di questa retro-etichetta sono ancora il testo "
                              "scritto a mano \"%1\": apri la retro-etichetta, controlla "
                              "l'elenco letto dal dizionario e premi Applica e chiudi.")
                       .arg(backLabel.ingredientsTyped)});
    QStringList unknown;
    for (const Ingredient& item : backLabel.ingredients) {
        if (!item.isFree())
            continue;
        const IngredientTerm* term = IngredientDictionary::Wine().known(item.text);
        if (!term) {
            unknown << item.text;
            continue;
        }
        QString text = Translated("\"%1\" negli ingredienti è testo libero, ma il dizionario "
                                  "lo conosce come \"%2\": toglilo e scegli il termine "
                                  "dall'elenco.")
                           .arg(item.text, term->name(QStringLiteral("it")));
        if (term->allergen != AllergenKind::None)
            text += u' ' + Translated("Scritto così non è trattato come allergene: non va in "
                                      "grassetto né nella frase \"Contiene\".");
        findings.push_back({view, text});
    }
    if (!unknown.isEmpty())
        findings.push_back(
            {view, Translated("Negli ingredienti c'è testo libero che il dizionario non conosce: "
                              "\"%1\". Si stampa come scritto, anche nelle pagine in altre "
                              "lingue, e non è mai trattato come allergene: se è un ingrediente "
                              "della norma, sceglilo dall'elenco.")
                       .arg(unknown.join(QStringLiteral("\", \"")))});
}

} // namespace

void CheckBackLabel(
    const Report& back, const BackLabel* backLabel, const TScheda& card, const CardPlace* place,
    const std::function<void(const TextView& view, const QString& noun)>& examine,
    const std::function<void(const QString& view, const QString& noun, const QString& text)>& note,
    std::vector<Finding>& findings) {
    for (const QString& name : BackLabelViews) {
        const QString noun =
            Translated("Sulla retro-etichetta, \"%1\"").arg(BackLabelLineCaption(name));
        if (const auto* view = back.FindObject<TextView>(name)) {
            examine(*view, noun);
            continue;
        }
        QString text;
        if (const auto* paragraph = back.FindObject<ParagraphView>(name)) {
            text = paragraph->text();
        } else if (const auto* table = back.FindObject<TableView>(name)) {
            QStringList cells;
            for (const TableView::Row& row : table->rows()) {
                for (const TableView::Cell& cell : row)
                    cells.append(cell.text);
            }
            text = cells.join(u' ');
        }
        note(name, noun, text);
        const QString cut = CutFrom(back, name);
        if (!cut.isEmpty())
            findings.push_back(
                {name, Translated("%1 non sta nel suo spazio nemmeno con i caratteri più "
                                  "piccoli ammessi (x alta %2 mm): in stampa resta fuori "
                                  "\"%3\". Accorcia il testo.")
                           .arg(noun, Figure(MinXHeightMm), Beginning(cut))});
    }
    if (backLabel)
        CheckIngredients(*backLabel, findings);
    // With the QR code and its caption printed, the page gives the declaration; the table is
    // not printed and its items are asked of the page.
    if (backLabel && !CheckCodes(back, *backLabel, card, place, findings)) {
        if (const QStringList missing = MissingNutrients(*backLabel); !missing.isEmpty())
            findings.push_back(
                {QStringLiteral("tblNutrizione"),
                 MissingItems(
                     QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale della "
                                                     "retro-etichetta è incompleta: manca %1."),
                     QT_TRANSLATE_NOOP("LabelCheck", "La dichiarazione nutrizionale della "
                                                     "retro-etichetta è incompleta: mancano %1."),
                     missing)});
    }
}

} // namespace Check

QStringList BackLabelShortcomings(const Report& back, const BackLabel& backLabel) {
    using namespace Check;
    QStringList shortcomings;
    for (const char* name : {"txtIngredienti", "txtAllergeni", "txtEnergia", "tblNutrizione"}) {
        const QString view = QLatin1String(name);
        if (const QString cut = CutFrom(back, view); !cut.isEmpty())
            shortcomings << Translated("Sulla retro-etichetta, \"%1\" non sta nel suo spazio "
                                       "nemmeno con i caratteri più piccoli ammessi: in stampa "
                                       "resta fuori \"%2\".")
                                .arg(BackLabelLineCaption(view), Beginning(cut));
    }
    const auto* qr = back.FindObject<BarcodeView>(QStringLiteral("codQR"));
    if (backLabel.eLabel && (!qr || qr->isEmpty()))
        shortcomings << Translated("Il QR code dell'etichetta elettronica non si stampa (manca "
                                   "l'indirizzo delle pagine, o non va bene): la "
                                   "retro-etichetta stampa invece gli ingredienti e la "
                                   "dichiarazione nutrizionale.");
    return shortcomings;
}
