#pragma once

#include "Numbering.h"

#include <QDir>
#include <QString>
#include <memory>

class PrintRegisterSession;
class QWidget;
class Report;

/// The card a printed label belongs to, for its bottles' numbers and the print register.
struct PrintedCard {
    QString archive;  ///< the archive's file name
    int position = 0; ///< 0: not in the archive yet
    QString product;
    QString lot;
    QString vintage;       ///< for {annata}
    int bottles = 0;       ///< the bottles of the lot its back label gives ({totale}); 0: none
    bool findings = false; ///< the label check has something to say of it
};

/// One print of a card's labels as the print register sees it: the values its bottles take, and
/// its line once printed.
class CardPrint {
public:
    /// Asks what the register does not know yet (the first number of a lot it has not seen,
    /// the bottles of the lot when neither the card's back label nor the register gives them), then
    /// locks the register until Finish or the object goes: no other print numbers bottles
    /// meanwhile. Null when the user cancels, or when the bottles cannot be numbered (a card not in
    /// the archive, a register that does not open), which is said. `copies` are the bottles.
    static std::unique_ptr<CardPrint> Begin(const QDir& programFolder, const PrintedCard& card,
                                            const Placeholders& wanted, int copies,
                                            QWidget* parent);
    ~CardPrint();

    /// The values of the first bottle but its number, which is first() (0: not numbered).
    const BottleValues& values() const { return values_; }
    int first() const { return first_; }

    /// Once the labels are printed: the register gets the print's line (`side` "fronte",
    /// "retro" or "fronte e retro"); a register that does not take it is said.
    void Finish(const QString& side, const QString& sheet, const QString& output, QWidget* parent);

private:
    CardPrint(const QDir& programFolder, const PrintedCard& card, const Placeholders& wanted,
              int copies);

    QDir programFolder_;
    PrintedCard card_;
    Placeholders wanted_;
    int copies_;
    BottleValues values_;
    int first_ = 0;
    std::unique_ptr<PrintRegisterSession> register_;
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
