#pragma once

#include "archive/Orientation.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

/// The folder of the program folder where the pages of the electronic labels are written, to be
/// copied to the winery's web site as it is.
inline constexpr char ELabelFolderName[] = "E-label";

/// The lot as a page's name carries it: letters, digits, "." and "_" as they are, any other run
/// of characters one "-", none at either end ("L 24/07" is "L-24-07"); empty for no lot.
QString LotInPageName(const QString& lot);

/// The page of the card at `position` for the bottles of `lot`: "v-0012-L24-07.html"
/// (vertical) or "o-0012-L24-07.html" (horizontal), the position in at least four digits;
/// "v-0012.html" for a card without a lot. A new lot gets a new page, so the bottles of a lot
/// already sold keep showing what was true of them.
QString ELabelPageName(Orientation orientation, int position, const QString& lot);

/// The lot, as the page's name carries it, when `fileName` is a page of the card at `position`
/// ("L24-07" for "v-0012-L24-07.html", empty for "v-0012.html"); none when it is not.
std::optional<QString> LotOfPage(const QString& fileName, Orientation orientation, int position);

/// The page's file in the program folder: `E-label/v-0012-L24-07.html`.
QString ELabelPagePath(const QDir& programFolder, Orientation orientation, int position,
                       const QString& lot);

/// A base address as the user typed it, checked.
struct BaseAddress {
    QString address;         ///< trimmed, ending with "/"; empty when none was typed or on error
    QString error;           ///< why it cannot be used, in Italian; empty when it can
    bool slashAdded = false; ///< the "/" the page names follow was added
};

/// The longest base address taken: a longer one makes the QR code so dense that a phone reads
/// it badly from a small label.
inline constexpr int LongestBaseAddress = 200;

/// Checks the address the pages will be found under ("https://www.cantinarossi.it/etichette/"):
/// http or https, a host, no user name or password, no blanks, no "?" or "#" (the page name
/// goes at the end), at most
/// LongestBaseAddress characters; a "/" is added at the end when missing. Empty is no address.
BaseAddress CheckBaseAddress(const QString& typed);

/// The address the card's QR code encodes: the base address and the page's name, in ASCII (the
/// host in punycode, the rest percent-encoded); empty when the base address is none or cannot
/// be used, or the card has no position yet.
QString ELabelAddress(const QString& base, Orientation orientation, int position,
                      const QString& lot);

/// The base address kept in the program folder's Brindora.ini (`[ELabel]` `IndirizzoBase`), as
/// it is there; empty when none is kept.
QString ReadELabelBase(const QDir& programFolder);

/// Keeps `base` in Brindora.ini; false when the file could not be written.
bool WriteELabelBase(const QDir& programFolder, const QString& base);

/// The languages of the EU a page may give besides Italian, by ISO 639-1 code, in the order
/// of their names in their own tongue, as the EU lists them.
const QStringList& ELabelLanguages();

/// A language's name in its own tongue ("Deutsch"); the code itself when it is none of the EU's.
QString LanguageName(const QString& code);

/// The languages the pages give besides Italian when the winery has chosen none.
QStringList DefaultELabelLanguages();

/// The languages kept in Brindora.ini (`[ELabel]` `Lingue`, codes with commas between), those of
/// the EU only, each once, in the EU's order; DefaultELabelLanguages() when none is kept. An
/// empty value keeps Italian alone.
QStringList ReadELabelLanguages(const QDir& programFolder);

/// Keeps `languages` in Brindora.ini; false when the file could not be written.
bool WriteELabelLanguages(const QDir& programFolder, const QStringList& languages);
