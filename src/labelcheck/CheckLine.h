#pragma once

#include "labelcheck/LabelCheck.h"

#include <QToolButton>
#include <vector>

/// The editor's compact line about the label check (`btnVerifica`): how many findings the card
/// on the screen has, with the warning sign, or the green tick when it has none. A click lists
/// them, each with the name of the line it is about; choosing one names that line.
class CheckLine : public QToolButton {
    Q_OBJECT
public:
    explicit CheckLine(QWidget* parent = nullptr);

    /// Shows `findings`, the label check's answer for the card on the screen.
    void ShowFindings(std::vector<Finding> findings);
    const std::vector<Finding>& findings() const { return findings_; }

    /// A command offered under the list of findings, as a button (empty: none).
    void SetRemedy(const QString& remedy) { remedy_ = remedy; }

signals:
    /// The user chose a finding about the text view `view` (empty: about no line).
    void findingChosen(const QString& view);
    /// The user chose the command offered with the findings.
    void remedyChosen();

private:
    void ListFindings();

    std::vector<Finding> findings_;
    QString remedy_;
};
