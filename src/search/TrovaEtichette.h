#pragma once

#include <QDialog>
#include <QDir>

class CardLineModel;
class Editor;
class QLineEdit;
class QListView;

/// The search screens `frmTrovaEtichetteVer` and `frmTrovaEtichetteOri`: every card of the
/// editor's archive as one line, a search through the lines, a double-click that loads the card
/// into the editor, and the printed summary of the list.
class TrovaEtichette : public QDialog {
    Q_OBJECT
public:
    TrovaEtichette(Editor& editor, const QDir& programFolder, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnChiudiClick();
    void FormClose();
    /// The selected line, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    Editor& editor_;
    QDir programFolder_;
    QString lastKey_;
    QLineEdit* txtTrova_ = nullptr;
    CardLineModel* lines_ = nullptr;
    QListView* lstRecords_ = nullptr;
    QWidget* btnTrova_ = nullptr;
};
