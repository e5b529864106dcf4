#include "InputLimit.h"

#include <QLineEdit>

InputLimit::InputLimit(int limit, QObject* parent)
    : QValidator(parent)
    , limit_(limit) {
}

QValidator::State InputLimit::validate(QString& input, int& position) const {
    // Within the limit, or no longer than before (deleting from an over-long text): as it is.
    if (input.size() <= limit_ || input.size() <= before_) {
        before_ = input.size();
        return Acceptable;
    }
    if (before_ >= limit_)
        return Invalid; // nothing more fits; the box takes back the change
    // The cursor stands right after what was just inserted: drop as much of its end as needed.
    const qsizetype excess = input.size() - limit_;
    if (position < excess)
        return Invalid;
    input.remove(position - excess, excess);
    position -= int(excess);
    before_ = input.size();
    return Acceptable;
}

void InputLimit::SetText(QLineEdit* box, const QString& text) {
    // QLineEdit runs its validator on set text too, which would cut it.
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(this);
    before_ = text.size();
}
