#pragma once

#include <QDialog>
#include <QDir>

class Editor;
class QLineEdit;
class QListWidget;

/// The search screens `frmTrovaEtichetteVer` and `frmTrovaEtichetteOri`: every card of the
/// editor's archive as one line, a search through the lines, a double-click that loads the card
/// into the editor, and the printed summary of the list.
class TrovaEtichette : public QDialog {
    Q_OBJECT
public:
    TrovaEtichette(Editor& editor, const QDir& programFolder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnTrovaClick();
    void lstRecordsDblClick();
    void btnStampaClick();
    void btnChiudiClick();

    Editor& editor_;
    QDir programFolder_;
    QString lastKey_;
    QLineEdit* txtTrova_ = nullptr;
    QListWidget* lstRecords_ = nullptr;
    QWidget* btnTrova_ = nullptr;
};
