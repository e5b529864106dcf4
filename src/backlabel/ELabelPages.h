#pragma once

#include "BackLabel.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <vector>

/// What the page of a card's electronic label shows: the product as its labels name it, and
/// the back label's ingredients and nutrition declaration.
struct ELabelPage {
    Orientation orientation = Orientation::Verticale;
    int position = 0;
    QString lot;       ///< the card's lot, which names the page with its position: "L24-07"
    QString product;   ///< "Barolo"
    QString category;  ///< "Barolo DOCG", as the front writes it; may be empty
    QString bottler;   ///< "Imbottigliato da Cantina Rossi - Alba - Italia"; may be empty
    QString allergens; ///< the statement the back label prints: "Contiene solfiti"
    BackLabel backLabel;
    /// The languages the page gives after Italian, by code ("de", "en", "fr").
    QStringList languages;
    /// Listed in the index; a withdrawn card's page is not, though it stays online for the
    /// bottles that point at it.
    bool listed = true;
    /// The pages of the card's earlier lots ("v-0012-L24-07.html"), listed in the index under
    /// it; they stay as they were.
    QStringList earlierPages;
};

/// A short mark of everything the page shows, kept in the page (`<meta
/// name="brindora-impronta">`): a page whose mark differs from its card's was made from
/// something else.
QString ELabelFingerprint(const ELabelPage& page);

/// The page: one self-contained UTF-8 HTML file (polyglot markup, which an XML parser reads
/// too), for a phone's screen: a section in Italian and one for each of its `languages`, each
/// with its `lang`, reached by a menu of plain links at the top; inline style only, no
/// script, no picture, no link out of the page, every text escaped.
QByteArray ELabelPageHtml(const ELabelPage& page);

/// Whether the program has every fixed word of a page and every term of the dictionary in
/// `language`, so that none of its pages leaves anything in Italian but free texts.
bool TranslatedInFull(const QString& language);

/// What the page leaves in Italian inside another language's section, for want of a
/// translation: "de: conservanti e antiossidanti", "en: affinato in barrique" (a free text).
QStringList ELabelUntranslated(const ELabelPage& page);

/// The list of the pages, `index.html`: for each, a link named by its product, and its category
/// under it, as the page heads them.
QByteArray ELabelIndexHtml(const std::vector<ELabelPage>& pages);

/// The mark kept in the page file at `path`; empty when the file is missing, unreadable or
/// carries none.
QString ReadELabelFingerprint(const QString& path);

/// The mark kept in a page's `html` as a web server gave it; empty when it carries none.
QString ELabelFingerprintIn(const QByteArray& html);

/// How writing the pages went.
struct ELabelPagesWritten {
    int written = 0; ///< pages written (the index not counted)
    QString failed;  ///< the file that could not be written, relative to the program folder
    QString reason;  ///< the system's words for it
    bool ok() const { return failed.isEmpty(); }
};

/// Writes every page and then `index.html`, which lists the pages `listed`, into the folder
/// E-label of `programFolder`, made if missing; each file takes the place of the old one only once
/// it is whole on the disk. Stops at the first file that cannot be written. Other files of the
/// folder are left alone.
ELabelPagesWritten WriteELabelPages(const QDir& programFolder,
                                    const std::vector<ELabelPage>& pages);

/// Whether a page leaves `c` out: controls but the tab and line breaks, DEL, and the marks that
/// override or embed the direction of the text (U+202A-U+202E, U+2066-U+2069).
bool IsDroppedFromPages(QChar c);

/// How many characters of what `page` shows it leaves out (IsDroppedFromPages).
qsizetype DroppedFromPage(const ELabelPage& page);
