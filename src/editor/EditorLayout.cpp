/*
 * Holds the editor screen's fixed tables and the lookups over them. Placements gives each named
 * control one rectangle per orientation, and PlaceOf finds an entry by name and asks it for the
 * rectangle of the given orientation. EditBoxes ties each of the 14 edit boxes to its card field,
 * the box Enter moves to, its preview label, font size, colour and alignment. Previews sets the
 * look of each preview label, and Commands sets the command bar's buttons. FieldCaption and
 * FieldPlaceholder name a field for messages and for empty boxes, and ask the label check's line
 * names first.
 */
#include "EditorLayout.h"

#include "archive/Scheda.h"
#include "design/LabelTemplate.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

namespace {

// Gives the same rectangle as QRect(x, y, w, h). The rows for the design box and its command write
// QRect directly and get the same kind of value.
constexpr QRect Same(int x, int y, int w, int h) {
    return QRect(x, y, w, h);
}

// Left, top inside the panel; width x height. Vertical place, then horizontal.
const Placement Placements[] = {
    // The band of the top row and its four boxes.
    {"shpSfondo", Same(24, 88, 946, 66), Same(24, 88, 946, 66)},
    {"txtProdotto", Same(36, 118, 300, 22), Same(36, 118, 300, 22)},
    {"txtImbottigliatore", Same(348, 118, 300, 22), Same(348, 118, 300, 22)},
    {"txtLotto", Same(660, 118, 160, 22), Same(660, 118, 160, 22)},
    {"txtPrezzo", Same(832, 118, 126, 22), Same(832, 118, 126, 22)},
    // The label-shaped input area.
    {"icoIstruzioni", Same(24, 162, 570, 25), Same(24, 162, 514, 25)},
    {"bkgSfondo", Same(24, 184, 570, 368), Same(24, 184, 514, 374)},
    {"sfoIntestazione", Same(34, 204, 550, 37), Same(34, 196, 494, 37)},
    {"txtCima", Same(42, 212, 534, 22), Same(42, 204, 478, 22)},
    {"sfoLogo", Same(138, 256, 338, 60), Same(138, 252, 338, 60)},
    {"txtNome", Same(34, 332, 550, 26), Same(34, 332, 493, 26)},
    {"txtRosso", Same(34, 368, 550, 22), Same(34, 368, 493, 22)},
    {"txtSottotitolo", Same(56, 404, 505, 24), Same(34, 404, 493, 24)},
    {"txtRigo01", Same(56, 436, 242, 22), Same(34, 436, 230, 22)},
    {"txtRigo02", Same(319, 436, 242, 22), Same(297, 436, 230, 22)},
    {"txtRigo03", Same(56, 468, 140, 24), Same(34, 468, 140, 24)},
    {"txtRigo04", Same(421, 468, 140, 24), Same(387, 468, 140, 24)},
    {"bkgCalce", Same(34, 506, 550, 37), Same(34, 510, 494, 37)},
    {"txtCalce", Same(44, 514, 534, 22), Same(44, 518, 478, 22)},
    {"bkgNote", Same(24, 560, 570, 66), Same(24, 566, 946, 60)},
    {"txtNote", Same(36, 590, 546, 22), Same(36, 592, 922, 22)},
    // The back label's command, on the card's note band beside its caption: the command bar
    // has no room left between its boxes.
    {"cmdRetro", Same(462, 564, 120, 24), Same(838, 567, 120, 23)},
    // Withdrawing the card, beside it for the same reason.
    {"cmdRitira", Same(336, 564, 120, 24), Same(712, 567, 120, 23)},
    // The card's design, beside them: it belongs to the card as its back label does; and the
    // command that opens the design screen.
    {"lblModello", QRect(86, 569, 56, 16), QRect(400, 571, 56, 16)},
    {"cboModello", QRect(144, 564, 120, 24), QRect(458, 567, 180, 23)},
    {"cmdModello", QRect(268, 564, 64, 24), QRect(642, 567, 64, 23)},
    // The mock-up of the label.
    {"sfoArancione", Same(600, 162, 369, 464), Same(543, 199, 426, 331)},
    {"sfoEtichetta", Same(605, 167, 359, 454), Same(548, 204, 416, 321)},
    {"sfoCima", Same(610, 172, 349, 24), Same(554, 210, 405, 24)},
    {"sfoCalce", Same(610, 592, 349, 24), Same(554, 496, 405, 24)},
    {"titCima", Same(615, 174, 339, 20), Same(560, 212, 394, 20)},
    {"titCalce", Same(615, 594, 339, 20), Same(560, 498, 394, 20)},
    {"imgFoto", Same(616, 206, 338, 145), Same(554, 240, 405, 70)},
    {"titNome", Same(610, 366, 349, 38), Same(554, 314, 404, 36)},
    {"titRosso", Same(610, 404, 349, 20), Same(554, 348, 404, 20)},
    {"icoCornice", Same(648, 428, 280, 159), Same(624, 436, 265, 29)},
    {"titSottotitolo", Same(664, 458, 249, 26), Same(554, 368, 405, 26)},
    {"titRigo01", Same(672, 488, 233, 20), Same(554, 394, 405, 20)},
    {"titRigo02", Same(672, 510, 233, 20), Same(554, 414, 405, 20)},
    {"titRigo03", Same(672, 532, 114, 26), Same(554, 464, 190, 26)},
    {"titRigo04", Same(791, 532, 114, 26), Same(768, 464, 190, 26)},
    // The label check's line, in the room under the mock-up.
    {"btnVerifica", Same(600, 627, 369, 15), Same(543, 536, 426, 22)},
    // The hint line.
    {"shpInfo", Same(16, 642, 962, 32), Same(16, 642, 962, 32)},
};

// The colour of the name and subtitle boxes and of their preview labels, in EditBoxes and Previews
// alike.
const QColor Brown(0xA5, 0x2A, 0x2A);
// All three alignments centre vertically and differ only horizontally; the price box and the
// fourth line's box and preview take Right.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// Searches Placements in order by comparing name contents with qstrcmp, so a name built at run
// time matches its row too; with two rows of one name the first wins.
QRect PlaceOf(const char* name, Orientation orientation) {
    const auto found =
        std::find_if(std::begin(Placements), std::end(Placements),
                     [name](const Placement& p) { return qstrcmp(p.Name, name) == 0; });
    // An unknown name throws std::logic_error instead of giving an empty rectangle, so a misspelt
    // control name cannot quietly leave a control with no size at the panel's corner.
    if (found == std::end(Placements))
        throw std::logic_error(std::string("no place for ") + name);
    return found->In(orientation);
}

// The rows run in screen order, not field order, and each row's third name is the box Enter moves
// to. For example txtNome (field 5) leads to txtRosso, which stores field 11, and txtNote leads
// back to txtProdotto, closing the ring. Only boxes 4 to 12 have a preview label; the top row and
// the notes have none (nullptr).
const std::array<EditBoxSpec, 14> EditBoxes = {{
    {"txtProdotto", 0, "txtImbottigliatore", nullptr, 12, QColor(), Left},
    {"txtImbottigliatore", 1, "txtLotto", nullptr, 12, QColor(), Left},
    {"txtLotto", 2, "txtPrezzo", nullptr, 12, QColor(), Left},
    {"txtPrezzo", 3, "txtCima", nullptr, 12, QColor(), Right},
    {"txtCima", 4, "txtNome", "titCima", 12, QColor(), Centre},
    {"txtNome", 5, "txtRosso", "titNome", 16, Brown, Centre},
    {"txtRosso", 11, "txtSottotitolo", "titRosso", 12, QColor(Qt::black), Centre},
    {"txtSottotitolo", 6, "txtRigo01", "titSottotitolo", 14, Brown, Centre},
    {"txtRigo01", 7, "txtRigo02", "titRigo01", 12, QColor(), Centre},
    {"txtRigo02", 8, "txtRigo03", "titRigo02", 12, QColor(), Centre},
    {"txtRigo03", 9, "txtRigo04", "titRigo03", 14, QColor(), Left},
    {"txtRigo04", 10, "txtCalce", "titRigo04", 14, QColor(), Right},
    {"txtCalce", 12, "txtNote", "titCalce", 12, QColor(), Centre},
    {"txtNote", 13, "txtProdotto", nullptr, 12, QColor(), Left},
}};

// The index must be below SchedaFields.size(), or at() throws std::out_of_range. The caption is
// looked up as the box name, "txt" followed by the field's name, so the label check and the editor
// name a line alike.
QString FieldCaption(std::size_t index) {
    // The label's lines go by the names the label check uses too.
    const QString view = QStringLiteral("txt") + QLatin1String(SchedaFields.at(index).Name);
    // A non-empty caption from the label check wins, and the table below is not consulted.
    if (const QString line = LabelLineCaption(view); !line.isEmpty())
        return line;
    // Rows 4 to 12 are the label's lines and carry no caption of their own here; rows 14 to 19 are
    // the hidden attachment fields, which have no box on the screen.
    static const std::array<const char*, 20> captions = {
        QT_TRANSLATE_NOOP("Editor", "Prodotto"),
        QT_TRANSLATE_NOOP("Editor", "Imbottigliatore"),
        QT_TRANSLATE_NOOP("Editor", "Lotto"),
        QT_TRANSLATE_NOOP("Editor", "Prezzo"),
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        QT_TRANSLATE_NOOP("Editor", "Note"),
        QT_TRANSLATE_NOOP("Editor", "Documento 1"),
        QT_TRANSLATE_NOOP("Editor", "Documento 2"),
        QT_TRANSLATE_NOOP("Editor", "Documento 3"),
        QT_TRANSLATE_NOOP("Editor", "Descrizione del documento 1"),
        QT_TRANSLATE_NOOP("Editor", "Descrizione del documento 2"),
        QT_TRANSLATE_NOOP("Editor", "Descrizione del documento 3"),
    };
    // Adding a field to SchedaFields stops the build until the table gets a row for it, so at()
    // cannot go past the table's end.
    static_assert(captions.size() == SchedaFields.size());
    // The text is translated here, at call time, so the language in use now applies;
    // QT_TRANSLATE_NOOP above only marks the strings for extraction.
    return QCoreApplication::translate("Editor", captions.at(index));
}

// Like FieldCaption, the index must be below SchedaFields.size().
QString FieldPlaceholder(std::size_t index) {
    const QString view = QStringLiteral("txt") + QLatin1String(SchedaFields.at(index).Name);
    // A label line shows its caption with an example, joined as "%1 — es. %2".
    if (const QString line = LabelLineCaption(view); !line.isEmpty())
        return QCoreApplication::translate("Editor", "%1 — es. %2")
            .arg(line, LabelLineExample(view));
    // Only the product, bottler, lot and notes boxes (fields 0, 1, 2 and 13, as in EditBoxes) have
    // a fixed example; the price and the hidden fields get an empty placeholder.
    switch (index) {
    case 0:
        return QCoreApplication::translate("Editor", "es. Barolo Riserva 2019");
    case 1:
        return QCoreApplication::translate("Editor", "es. Cantina Rossi, Alba");
    case 2:
        return QCoreApplication::translate("Editor", "es. L24-07");
    case 13:
        return QCoreApplication::translate("Editor", "es. 1200 bottiglie, consegna a maggio");
    default:
        return {};
    }
}

// One row per preview label named in EditBoxes, each giving its font family, point size, two style
// flags, colour and alignment. The rows match their boxes' colour and alignment, but the preview
// fonts are larger than the boxes' own sizes, for example 30 against 16 for the name.
const std::array<PreviewSpec, 9> Previews = {{
    {"titCima", "Arial", 13, true, false, QColor(Qt::white), Centre},
    {"titCalce", "Arial", 13, true, false, QColor(Qt::white), Centre},
    {"titNome", "Times New Roman", 30, true, false, Brown, Centre},
    {"titRosso", "Times New Roman", 14, true, false, QColor(Qt::black), Centre},
    {"titSottotitolo", "Times New Roman", 22, true, true, Brown, Centre},
    {"titRigo01", "Times New Roman", 14, false, false, QColor(Qt::black), Centre},
    {"titRigo02", "Times New Roman", 14, false, false, QColor(Qt::black), Centre},
    {"titRigo03", "Times New Roman", 24, true, false, QColor(Qt::black), Left},
    {"titRigo04", "Times New Roman", 24, true, false, QColor(Qt::black), Right},
}};

// The hints are translated where they are shown; QT_TRANSLATE_NOOP marks them for that.
const std::array<CommandSpec, 14> Commands = {{
    {"cmdNuovo", "cmd_nuovo", Same(24, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Prepara la schermata per l'inserimento di una nuova scheda."),
     "Ctrl+N"},
    {"cmdDuplica", "cmd_duplica", Same(64, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Prepara la schermata per l'inserimento di una nuova scheda "
                                 "duplicando i dati correnti."),
     "Ctrl+D"},
    {"cmdSalva", "cmd_salva", Same(104, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Salva la scheda in archivio."), "Ctrl+S"},
    {"cmdTrova", "cmd_trova", Same(144, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Trova schede in archivio."), "Ctrl+F"},
    {"cmdAnteprima", "btn_anteprima", Same(200, 28, 148, 32),
     QT_TRANSLATE_NOOP("Editor", "Visualizza l'anteprima di stampa dell'etichetta."),
     "Ctrl+Shift+P"},
    {"cmdStampa", "btn_stampa", Same(368, 28, 148, 32),
     QT_TRANSLATE_NOOP("Editor", "Stampa l'etichetta."), "Ctrl+P"},
    {"cmdPrimo", "cmd_primo", Same(538, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Visualizza la prima scheda in archivio."), "Alt+Home"},
    {"cmdIndietro", "cmd_indietro", Same(580, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Visualizza la scheda precedente in archivio."), "Alt+PgUp"},
    {"cmdAvanti", "cmd_avanti", Same(696, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Visualizza la scheda successiva in archivio."), "Alt+PgDown"},
    {"cmdUltimo", "cmd_ultimo", Same(738, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Visualizza l'ultima scheda in archivio."), "Alt+End"},
    {"cmdAllega", "cmd_allega", Same(795, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Allega file alla scheda."), nullptr},
    {"cmdEsporta", "cmd_esporta", Same(835, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Esporta archivio in Excel."), nullptr},
    {"cmdGuida", "cmd_guida", Same(892, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Visualizza la guida."), "F1"},
    {"cmdEsci", "cmd_esci", Same(934, 26, 37, 39),
     QT_TRANSLATE_NOOP("Editor", "Esci da questa schermata."), nullptr},
}};
