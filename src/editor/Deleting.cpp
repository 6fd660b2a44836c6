// Removing player beams: by tap, by selection rectangle, and undo. The
// level's static and pre-placed beams always stay.

#include <algorithm>
#include <cfloat>

#include "camera/PanZoomLayer.h"
#include "editor/SegmentCross.h"
#include "physics/Conn.h"
#include "physics/PolygonCheck.h"
#include "scene/GameScene.h"

namespace {
bool isDeletable(const Conn* c) { return !c->isStatic() && !c->isPreplaced; }

// Projects p onto the line through a and b, then clamps t so the closest point stays on the
// segment. For a (0,0), b (2,0) and p (5,4), t is 10 / 4 = 2.5, clamped to 1, and the distance
// from (2,0) is 5. The ends must differ, or the division is by zero.
float distanceToSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    const b2Vec2 ab = b - a;
    float t = b2Dot(p - a, ab) / ab.LengthSquared();
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (p - (a + t * ab)).Length();
}

void detachPictures(Conn* c) {
    for (engine::Sprite* s : {c->sprite, c->endMarkerA, c->endMarkerB})
        if (s) s->removeFromParent(true);
}

// Copies what undo needs out of the beam, so it has to run before the beam is deleted.
EditedBeam edited(const Conn* c, size_t index) { return {c->type, c->endA, c->endB, c->placementOrder, index}; }
} // namespace

bool GameScene::beamsLocked() const { return sceneMode != 1 || !stageJoints.empty(); }

// Returns indices into conns in ascending order; deleteObjects and showDeletionTargets both rely
// on that to walk them with a single cursor.
std::vector<size_t> GameScene::deletionTargets(b2Vec2 p, b2Vec2 q) const {
    std::vector<size_t> targets;
    if ((p - q).Length() < gridStep) {
        int nearest = -1;
        float best = FLT_MAX;
        for (size_t i = 0; i < conns.size(); ++i) {
            const Conn* c = conns[i];
            if (!isDeletable(c) || c->endA == c->endB) continue;
            const float d = distanceToSegment(p, c->endA, c->endB);
            if (d < best) {
                best = d;
                nearest = static_cast<int>(i);
            }
        }
        if (nearest >= 0 && best < gridStep) targets.push_back(static_cast<size_t>(nearest));
        return targets;
    }

    // A swipe along one axis has no area: it selects what its line crosses.
    const std::vector<b2Vec2> corners = {p, {q.x, p.y}, q, {p.x, q.y}, p};
    b2PolygonShape area;
    const bool hasArea = isValidPolygon(corners);
    if (hasArea) area.Set(corners.data(), static_cast<int32>(corners.size()));
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (size_t i = 0; i < conns.size(); ++i) {
        const Conn* c = conns[i];
        if (!isDeletable(c)) continue;
        bool selected;
        if (!hasArea) selected = segmentsCross(p, q, c->endA, c->endB);
        else if (area.TestPoint(identity, c->endA) || area.TestPoint(identity, c->endB)) selected = true;
        else selected = !const_cast<GameScene*>(this)->checkSegmentBorderIntersection(&area, c->endA, c->endB);
        if (selected) targets.push_back(i);
    }
    return targets;
}

void GameScene::deleteObjects(b2Vec2 p, b2Vec2 q) {
    showDeletionTargets({});
    if (beamsLocked()) return;
    const std::vector<size_t> targets = deletionTargets(p, q);
    // One tap, or one rectangle however many beams it took, is one step to undo.
    Edit edit{Edit::Kind::Removed, {}};
    // Sorting into two lists leaves conns untouched during the loop, so the indices in targets
    // stay valid.
    std::vector<Conn*> kept, removed;
    size_t next = 0;
    for (size_t i = 0; i < conns.size(); ++i) {
        Conn* c = conns[i];
        if (next < targets.size() && targets[next] == i) {
            ++next;
            edit.beams.push_back(edited(c, i));
            detachPictures(c);
            c->removeFromWorld(world);
            removed.push_back(c);
        } else {
            kept.push_back(c);
        }
    }
    // An empty edit is dropped by record, so a tap that hits nothing leaves the redo list alone.
    editHistory.record(std::move(edit));
    // The list is replaced before the deletes, so conns holds no pointer to a freed beam.
    conns = std::move(kept);
    for (Conn* c : removed) delete c;
    if (!removed.empty()) ShowSwitchInstr();
    updateButtonsQuantities();
}

void GameScene::showDeletionTargets(const std::vector<size_t>& targets) {
    // Red is what goes when the finger lifts; everything else keeps its look.
    size_t next = 0;
    for (size_t i = 0; i < conns.size(); ++i) {
        const bool marked = next < targets.size() && targets[next] == i;
        // The cursor moves even when the beam has no sprite; otherwise the later targets would
        // never match.
        if (marked) ++next;
        if (conns[i]->sprite && isDeletable(conns[i]))
            conns[i]->sprite->setColor(marked ? kDeletionTint : engine::Color3B(255, 255, 255));
    }
}

// Leaves the history alone: undo stores a copy of the beam itself before calling this.
void GameScene::deleteDrawingObject(int index) {
    if (beamsLocked() || index < 0 || index >= static_cast<int>(conns.size())) return;
    Conn* c = conns[static_cast<size_t>(index)];
    if (!isDeletable(c)) return;
    detachPictures(c);
    c->removeFromWorld(world);
    delete c;
    conns.erase(conns.begin() + index);
    updateButtonsQuantities();
}

void GameScene::undo() {
    if (beamsLocked()) return;
    if (editHistory.canUndo()) {
        Edit e = editHistory.popUndo();
        // removeBeams returns nothing, so the comma supplies true; restoreBeams can refuse for
        // lack of material, and the edit then stays undoable.
        const bool done = e.kind == Edit::Kind::Added ? (removeBeams(e.beams), true) : restoreBeams(e.beams);
        if (done) editHistory.pushUndone(std::move(e));
        else editHistory.pushDone(std::move(e));
        return;
    }
    // Beams from the saved construction, older than this visit's history:
    // the newest goes, and redo can bring it back.
    int newest = -1, order = 0;
    for (size_t i = 0; i < conns.size(); ++i) {
        if (conns[i]->placementOrder > order) {
            order = conns[i]->placementOrder;
            newest = static_cast<int>(i);
        }
    }
    // Once only the level's beams are left, the newest is theirs: it stays.
    if (newest < 0 || !isDeletable(conns[static_cast<size_t>(newest)])) return;
    // The copy must be taken first, since deleteDrawingObject frees the beam. pushUndone keeps the
    // edits already undone, so repeated steps back can each be redone.
    editHistory.pushUndone({Edit::Kind::Added, {edited(conns[static_cast<size_t>(newest)], static_cast<size_t>(newest))}});
    deleteDrawingObject(newest);
}

void GameScene::redo() {
    if (beamsLocked() || !editHistory.canRedo()) return;
    Edit e = editHistory.popRedo();
    const bool done = e.kind == Edit::Kind::Added ? restoreBeams(e.beams) : (removeBeams(e.beams), true);
    if (done) editHistory.pushDone(std::move(e));
    else editHistory.pushUndone(std::move(e));
}

// Material is all or nothing: only beams of type WoodBeam are counted, and with 18 of 20 used an
// edit holding 3 is refused whole, before any beam is added.
bool GameScene::restoreBeams(const std::vector<EditedBeam>& beams) {
    int wood = 0;
    for (const EditedBeam& b : beams) wood += b.type == WoodBeam;
    if (beamsUsed + wood > beamBudget) {
        refuseForMaterial();
        return false;
    }
    // In list order, each back at its old place: the saved construction reads
    // exactly as it did before the beams went.
    for (const EditedBeam& b : beams) {
        // addObject returns nothing and may refuse the beam, so growth of conns is the only sign
        // that it was placed.
        const size_t before = conns.size();
        addObject(b.type, b.a, b.b, false, false);
        if (conns.size() == before) continue;  // its place is taken by a beam drawn since
        Conn* c = conns.back();
        c->placementOrder = b.placementOrder;
        // addObject appends, so the beam is moved from the end to its old index, capped at the
        // list's length in case the list is shorter now. Putting 1 and then 3 back into 0, 2, 4
        // gives 0, 1, 2, 4 and then 0, 1, 2, 3, 4.
        conns.pop_back();
        conns.insert(conns.begin() + static_cast<std::ptrdiff_t>(std::min(b.index, conns.size())), c);
    }
    updateButtonsQuantities();
    return true;
}

// Finds beams by their ends, in either direction, because stored indices may have shifted and
// restoreBeams puts back new objects. Ends with no match are skipped.
void GameScene::removeBeams(const std::vector<EditedBeam>& beams) {
    for (const EditedBeam& b : beams)
        for (size_t i = 0; i < conns.size(); ++i) {
            Conn* c = conns[i];
            if (!isDeletable(c) || !((c->endA == b.a && c->endB == b.b) || (c->endA == b.b && c->endB == b.a))) continue;
            detachPictures(c);
            c->removeFromWorld(world);
            delete c;
            conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    updateButtonsQuantities();
}
