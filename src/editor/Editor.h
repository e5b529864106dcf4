#pragma once

#include "archive/Orientation.h"
#include "archive/Scheda.h"
#include "archive/Withdrawn.h"
#include "backlabel/BackLabel.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Picture;
class Report;
struct CardPlace;
struct LabelToPrint;
class QLabel;
class QDropEvent;
class QKeyEvent;
class QLineEdit;

/// A label editor, `frmVerticali` or `frmOrizzontali`: the card on the screen in its edit boxes,
/// hidden attachment labels, position label and logo, the live mock-up of the label, and the
/// commands that store the card in the orientation's archive and page through it.
/// The controls are the card: nothing else keeps a copy of it between commands.
class Editor : public QWidget {
    Q_OBJECT
public:
    Editor(Orientation orientation, const QDir& programFolder, QWidget* parent = nullptr);
    ~Editor() override;

    Orientation orientation() const { return orientation_; }
    /// The program folder whose archive, logos and settings the editor uses.
    const QDir& programFolder() const { return programFolder_; }

    /// The text a preview label of the mock-up shows (`titNome`...), as the label prints it.
    QString PreviewText(const QString& previewLabel) const;
    /// The logo picture on the screen.
    QImage Logo() const;
    /// The card on the screen, as a save would store it.
    TScheda Card() const;
    /// The back label of the card on the screen.
    const BackLabel& CardBackLabel() const;

    /// The label on the screen, as the print screens print it.
    LabelToPrint Label() const;

    /// Puts `card`, stored at `position`, on the screen with its logo, as a navigation command
    /// does; the next Save overwrites that position. A `withdrawn` card is marked so.
    void LoadCard(const TScheda& card, int position, bool withdrawn = false);

signals:
    /// The user left the editor (its exit icon or the window's close button).
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls;

    void FormCreate();
    void FormShow();
    void ClearScreen();

    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    /// Saves as Salva does; false when the card was not stored (refused or failed).
    bool SaveCard();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsciClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdTrovaClick();
    void cmdAllegaClick();
    void cmdGuidaClick();
    void cmdEsportaClick();
    void cmdRetroClick();
    /// Withdraws the stored card on the screen, or puts a withdrawn one back in use, when the
    /// user says so.
    void cmdRitiraClick();
    /// Marks the card on the screen as withdrawn, or as in use.
    void ShowWithdrawn(bool withdrawn);
    /// Looks again whether the card on the screen is withdrawn (the search list may have
    /// restored it); the mark stays as it is when the list cannot be read.
    void RefreshWithdrawn();
    void CreateDesignBox(QWidget* panel, const QRect& place);
    /// Lists the designs of the program folder in the box, the card's chosen.
    void FillDesignBox();
    void cboModelloChange(int index);
    /// Opens the design screen on the card's design; the card takes the design it is left with.
    void cmdModelloClick();
    /// The check's remedy for texts the standard design cuts: the standard design with the
    /// texts adapted, chosen as in the box.
    void UseAdaptedDesign();
    /// Shows the card in its design (`backLabel.design`): the mock-up, the box and, once per
    /// design, what is wrong with it.
    void ShowDesign();
    void btnCaricaFotoClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    /// True when the key must not reach the price box.
    bool txtPrezzoKeyDown(const QKeyEvent* key);
    /// True when text dropped (or dragged over) the price box would bring it a second comma.
    bool PriceRefusesDrop(const QDropEvent& drop) const;
    void txtPrezzoExit();
    /// Marks the price box while its text is no amount, and takes the mark off once it is one.
    void MarkPrice();
    /// What the hint line says when the price box keeps a character out.
    QString PriceHint() const;
    /// What the hint line and the price box's tip say of a price that is no amount.
    QString NoAmountHint() const;
    /// Keeps where a file dialog for `purpose` chose `chosenFile`, for the next one.
    void RememberFolder(const QString& purpose, const QString& chosenFile);
    /// Puts the picture file at `path` in the logo box, or says why it cannot.
    void LoadLogoFile(const QString& path);

    // What a navigation step decides, besides a card position to show.
    static constexpr int Stay = 0;
    static constexpr int ArchiveEmpty = -1;
    static constexpr int AllWithdrawn = -2;
    /// Opens the archive, lets `choose` pick the position to show from the card count and the
    /// withdrawn cards, which are never shown, and shows it.
    void Navigate(const std::function<int(int count, const WithdrawnCards& withdrawn)>& choose);
    void ShowAccessError();
    /// Remembers the card on the screen as the one loaded, saved or cleared.
    void MarkUnchanged();
    /// True when the screen differs from the card as it was loaded, saved or cleared.
    bool Modified() const;
    /// Before a command leaves the card on the screen: when it was changed, asks whether to
    /// save it first. False when the user stays (Annulla, or a save that did not go through).
    bool MayLeaveCard();
    /// Says in the hint line which characters of `field` the card cannot keep, if any.
    void WarnUnstorable(std::size_t field);
    /// Asks before a save turns characters into "?"; false when the user goes back to them.
    bool AcceptUnstorable();
    void RefreshPreview(QLineEdit* box);
    /// Draws the mock-up anew from the screen and checks the label again once typing pauses.
    void RefreshMockup();
    void CheckCard();
    /// Puts the focus in the box of the label's text view `view`.
    void GoToLine(const QString& view);
    void SetHint(const QString& hint);
    QString FieldText(std::size_t field) const;
    void SetFieldText(std::size_t field, const QString& text);
    QString Position() const;
    void SetPosition(const QString& position);
    void ShowCard(const TScheda& card, int position);
    void LoadLogoFor(int position);
    /// Reads the back label stored for the card at `position`; a damaged file is told.
    void LoadBackLabelFor(int position);
    /// The back label of the card on the screen, filled from the front `label` and prepared,
    /// its QR code for the card kept at `place`; null when the card has none.
    std::unique_ptr<Report> FilledBack(const Report& label, const CardPlace& place) const;
    /// Where the card on the screen is kept, for the label check, with the pages' base address
    /// as Brindora.ini has it now.
    CardPlace Place() const;
    /// "Genera pagine" of the back label's screen `screen`, where the back label is `shown`.
    void GeneratePages(QWidget* screen, const BackLabel& shown);
    /// "Pubblica" in the back label's screen: the pages written and put on the site.
    void PublishPages(QWidget* screen, const BackLabel& shown);
    /// What the pages will not show of the card on the screen (unsaved, not yet in the archive),
    /// naming the button that makes them again.
    QStringList UnsavedCardNotes(const BackLabel& shown, const QString& button) const;

    Orientation orientation_;
    QDir programFolder_;
    QImage imgBianco_;
    QImage imgGomma_;
    std::unique_ptr<Controls> ui_;
};
