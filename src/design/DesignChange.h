#pragma once

#include "Design.h"

#include <QUndoCommand>
#include <functional>

/// One change of a design, undone and redone whole: the design before it and after it, handed
/// to `apply` (the screen shows what it is given). The steps of one drag, pushed with the same
/// `drag` number (any but 0), merge into a single step, so one undo takes the whole drag back.
class DesignChange : public QUndoCommand {
public:
    DesignChange(Design before, Design after, const QString& text,
                 std::function<void(const Design&)> apply, int drag = 0);

    void undo() override;
    void redo() override;
    int id() const override { return drag_ == 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override;

    const Design& after() const { return after_; }

private:
    Design before_;
    Design after_;
    std::function<void(const Design&)> apply_;
    int drag_;
};
