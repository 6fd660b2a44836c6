/*
 * Keeps the two stacks behind undo and redo; a popped edit is in neither until the caller pushes
 * it back.
 */
#include "editor/EditHistory.h"

#include <cassert>

void EditHistory::record(Edit edit) {
    if (edit.beams.empty()) return;
    done_.push_back(std::move(edit));
    undone_.clear();
}

Edit EditHistory::popUndo() {
    assert(canUndo());
    Edit e = std::move(done_.back());
    done_.pop_back();
    return e;
}

Edit EditHistory::popRedo() {
    assert(canRedo());
    Edit e = std::move(undone_.back());
    undone_.pop_back();
    return e;
}
