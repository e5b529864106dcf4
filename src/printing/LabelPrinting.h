#pragma once

#include <QDir>
#include <QString>
#include <memory>

class QWidget;
class Report;

/// The card a printed label belongs to, for its bottles' numbers and the print register.
struct PrintedCard {
    QString archive;  ///< the archive's file name
    int position = 0; ///< 0: not in the archive yet
    QString product;
    QString lot;
    QString vintage;       ///< for {annata}
    bool findings = false; ///< the label check has something to say of it
};

/// Prints a prepared label report through the print dialog with its "Etichette" tab: the
/// dialog's copies are labels, laid on the sheet format chosen there from the first position on,
/// and moved by the chosen printer's correction; the printer gets one copy of those sheets. The
/// tab's test sheet button prints the test sheet and shows the dialog again. The choices are
/// kept in the program folder's settings. Returns false when the user cancels; throws
/// PrintError when the sheets cannot be printed. With the card's prepared back label `back`,
/// the tab also asks for the front, the back or both.
/// With the card `card`, the placeholders of the labels' texts are filled for each bottle
/// (Numbering.h): numbers go on from the print register, the first number of a card and lot the
/// register does not know yet and the bottles of the lot ({totale}) are asked; once printed, the
/// register gets the print's line. The test sheet uses no number.
bool PrintLabel(const Report& label, const QDir& programFolder, QWidget* parent,
                const Report* back = nullptr, const PrintedCard* card = nullptr);

/// Prepares the label report again and shows one label on the sheet format of the settings,
/// in its first cell, in the preview window, whose print button goes through PrintLabel. A
/// `panel` given is shown under the sheet. With the card's prepared back label `back`, the
/// back follows the front in the next cell (on the next sheet, one label per sheet). With the
/// card `card`, the placeholders show what the next print would give; the preview uses no
/// number.
void ShowLabel(Report& label, const QDir& programFolder, QWidget* parent,
               std::unique_ptr<QWidget> panel = nullptr, const Report* back = nullptr,
               const PrintedCard* card = nullptr);
