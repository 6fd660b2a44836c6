#pragma once
// The edits a player made on this visit to a level, for undo and redo: a
// drawn beam, or the beams one tap or one rectangle deleted. It holds beams
// by value (ends, kind, order and place in the scene's list), never the
// beams themselves, so nothing in it outlives the world.

#include <vector>

#include <box2d/box2d.h>

#include "physics/ConnType.h"

struct EditedBeam {
    ConnType type;
    b2Vec2 a, b;
    int placementOrder = 0;
    size_t index = 0;  // where it stood in the scene's beam list
};

struct Edit {
    enum class Kind { Added, Removed } kind;
    std::vector<EditedBeam> beams;  // in list order
};

class EditHistory {
public:
    // A new edit; whatever was undone before it can no longer be redone.
    void record(Edit edit);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The newest edit to take back, or to do again. The caller hands it to
    // the other list once it is carried out (or back to the same one).
    Edit popUndo();
    Edit popRedo();
    void pushDone(Edit edit) { done_.push_back(std::move(edit)); }
    void pushUndone(Edit edit) { undone_.push_back(std::move(edit)); }

private:
    std::vector<Edit> done_, undone_;
};
