#pragma once

#include <QValidator>

class QLineEdit;

/// Keeps what the user puts into a line edit to `limit` characters however it arrives (typing,
/// paste, the middle button, a drop): the inserted text is cut, as a maximum length would cut
/// it. Unlike QLineEdit::setMaxLength it can leave a longer text that the program sets alone
/// (SetText); the user can shorten such a text but not lengthen it.
class InputLimit : public QValidator {
public:
    InputLimit(int limit, QObject* parent);

    State validate(QString& input, int& position) const override;

    /// Sets `text` in `box`, which this limit guards, without cutting it.
    void SetText(QLineEdit* box, const QString& text);

private:
    int limit_;
    // The length of the box's text after the last change, to tell what a change inserted.
    mutable qsizetype before_ = 0;
};
