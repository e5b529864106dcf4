#include "DesignChange.h"

DesignChange::DesignChange(Design before, Design after, const QString& text,
                           std::function<void(const Design&)> apply, int drag)
    : QUndoCommand(text)
    , before_(std::move(before))
    , after_(std::move(after))
    , apply_(std::move(apply))
    , drag_(drag) {
}

void DesignChange::undo() {
    apply_(before_);
}

void DesignChange::redo() {
    apply_(after_);
}

bool DesignChange::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const DesignChange*>(other);
    // Only the steps of the same drag: a new drag is a step of its own.
    if (!next || drag_ == 0 || next->drag_ != drag_)
        return false;
    after_ = next->after_;
    return true;
}
