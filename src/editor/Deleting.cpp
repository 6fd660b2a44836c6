// Removing player beams: by tap, by selection rectangle, and undo. The
// level's static and pre-placed beams always stay.

#include <cfloat>

#include "camera/PanZoomLayer.h"
#include "editor/SegmentCross.h"
#include "physics/Conn.h"
#include "physics/PolygonCheck.h"
#include "scene/GameScene.h"

namespace {
bool isDeletable(const Conn* c) { return !c->isStatic() && !c->isPreplaced; }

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
} // namespace

bool GameScene::beamsLocked() const { return sceneMode != 1 || !stageJoints.empty(); }

void GameScene::deleteObjects(b2Vec2 p, b2Vec2 q) {
    if (beamsLocked()) return;
    if ((p - q).Length() < gridStep) {
        int nearest = -1;
        float best = FLT_MAX;
        for (size_t i = 0; i < conns.size(); ++i) {
            Conn* c = conns[i];
            if (!isDeletable(c) || c->endA == c->endB) continue;
            const float d = distanceToSegment(p, c->endA, c->endB);
            if (d < best) {
                best = d;
                nearest = static_cast<int>(i);
            }
        }
        if (nearest >= 0 && best < gridStep) {
            Conn* c = conns[static_cast<size_t>(nearest)];
            detachPictures(c);
            c->removeFromWorld(world);
            delete c;
            conns.erase(conns.begin() + nearest);
            ShowSwitchInstr();
        }
        updateButtonsQuantities();
        return;
    }

    // A swipe along one axis has no area: it selects what its line crosses.
    const std::vector<b2Vec2> corners = {p, {q.x, p.y}, q, {p.x, q.y}, p};
    b2PolygonShape area;
    const bool hasArea = isValidPolygon(corners);
    if (hasArea) area.Set(corners.data(), static_cast<int32>(corners.size()));
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    auto selected = [&](const Conn* c) {
        if (!hasArea) return segmentsCross(p, q, c->endA, c->endB);
        if (area.TestPoint(identity, c->endA) || area.TestPoint(identity, c->endB)) return true;
        return !checkSegmentBorderIntersection(&area, c->endA, c->endB);
    };
    std::vector<Conn*> kept, removed;
    for (Conn* c : conns) {
        if (!c->isStatic() && !c->isPreplaced && selected(c)) {
            detachPictures(c);
            c->removeFromWorld(world);
            removed.push_back(c);
        } else {
            kept.push_back(c);
        }
    }
    conns = std::move(kept);
    for (Conn* c : removed) delete c;
    if (!removed.empty()) ShowSwitchInstr();
    updateButtonsQuantities();
}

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
    int newest = -1, order = 0;
    for (size_t i = 0; i < conns.size(); ++i) {
        if (conns[i]->placementOrder > order) {
            order = conns[i]->placementOrder;
            newest = static_cast<int>(i);
        }
    }
    // Once only the level's beams are left, the newest is theirs: it stays.
    if (newest >= 0) deleteDrawingObject(newest);
}
