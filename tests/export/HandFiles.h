#pragma once

// Archives and spreadsheet files written out by hand, for the export tests.

#include <QByteArray>
#include <QList>
#include <array>

namespace {

// The offsets of the length bytes of the twenty fields of a 2735-byte card.
constexpr int Offsets[20] = {0,   51,  102, 153, 169,  270,  321,  372,  473,  574,
                             675, 776, 877, 978, 1229, 1480, 1731, 1982, 2233, 2484};
enum Field {
    Prodotto,
    Imbottigliatore,
    Lotto,
    Prezzo,
    Cima,
    Nome,
    Sottotitolo,
    Rigo01,
    Rigo02,
    Rigo03,
    Rigo04,
    Rosso,
    Calce,
    Note,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03
};

// A card as the archive holds it: windows-1252 bytes of each field. The room after each text
// holds leftovers that no reader may show.
using CardBytes = std::array<QByteArray, 20>;

inline QByteArray Record(const CardBytes& card) {
    QByteArray record(2735, '#');
    for (int field = 0; field < 20; ++field) {
        record[Offsets[field]] = char(card[field].size());
        record.replace(Offsets[field] + 1, card[field].size(), card[field]);
    }
    return record;
}

// The card of the fixture: blanks around texts, markup characters, an accented letter, the euro
// sign (byte 0x80), and every field different so that the column order shows.
inline CardBytes FullCard() {
    CardBytes card;
    card[Prodotto] = "  Vermentino <Riserva>  ";
    card[Imbottigliatore] = "Cantina Rossi & Figli";
    card[Lotto] = "007";
    card[Prezzo] = "12,50";
    card[Cima] = "\tDenominazione d'origine ";
    card[Nome] = "Perch\xe9";
    card[Sottotitolo] = "Sottotitolo";
    card[Rigo01] = "rigo uno";
    card[Rigo02] = "rigo  due";
    card[Rigo03] = "rigo tre";
    card[Rigo04] = "rigo quattro";
    card[Rosso] = "Rosso 2021";
    card[Calce] = "a > b";
    card[Note] = " Prezzo \x80 12 ";
    card[File01] = "scheda.pdf";
    card[Desc01] = "Scheda tecnica";
    return card;
}

// The file as the spreadsheet applications expect it, written out by hand.
inline QByteArray ExpectedFile(const QByteArray& worksheet, const QList<QByteArray>& rows) {
    QByteArray file =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\"><head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet><x:Name>" +
        worksheet +
        "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
        "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
        "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
        "<style>.testo{mso-number-format:\"\\@\";}</style></head><body><table x:str><tr>";
    const char* headers[14][2] = {{"280", "Prodotto"},
                                  {"280", "Imbottigliatore"},
                                  {"250", "Lotto"},
                                  {"200", "Prezzo"},
                                  {"280", "Etichetta rigo 1"},
                                  {"280", "Etichetta rigo 2"},
                                  {"280", "Etichetta rigo 3"},
                                  {"280", "Etichetta rigo 4"},
                                  {"280", "Etichetta rigo 5"},
                                  {"280", "Etichetta rigo 6"},
                                  {"280", "Etichetta rigo 7"},
                                  {"280", "Etichetta rigo 8"},
                                  {"280", "Etichetta rigo 9"},
                                  {"400", "Note"}};
    for (const auto& [width, header] : headers)
        file += QByteArray("<td style=\"text-align: left; font-weight: bold;\" width=") + width +
                ">" + header + "</td>";
    file += "</tr>";
    for (const QByteArray& row : rows)
        file += row;
    return file + "</table></body></html>";
}

inline QByteArray Row(const QList<QByteArray>& cells) {
    QByteArray row = "<tr>";
    for (const QByteArray& cell : cells)
        row += "<td class=testo style=\"text-align: left;\">" + cell + "</td>";
    return row + "</tr>";
}

// The row of FullCard(): trimmed, escaped, and Rosso before Sottotitolo.
const QByteArray FullRow =
    Row({"Vermentino &lt;Riserva&gt;", "Cantina Rossi &amp; Figli", "007", "12,50",
         "Denominazione d'origine", "Perch\xe9", "Rosso 2021", "Sottotitolo", "rigo uno",
         "rigo  due", "rigo tre", "rigo quattro", "a &gt; b", "Prezzo \x80 12"});
const QByteArray EmptyRow = Row(QList<QByteArray>(14));

} // namespace
