// Where beams may go, and adding one.

#include <cmath>

#include "camera/PanZoomLayer.h"
#include "engine/actions.h"
#include "editor/SegmentCross.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace {
b2Vec2 roundPoint(b2Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
} // namespace

bool segmentsCross(b2Vec2 v0, b2Vec2 v1, b2Vec2 a, b2Vec2 b) {
    const b2Vec2 e = v1 - v0, s = b - a;
    const float denom = e.y * s.x - e.x * s.y;
    if (denom == 0.0f) return false;  // parallel
    const float ua = (e.x * (a.y - v0.y) - e.y * (a.x - v0.x)) / denom;
    const float ub = (s.x * (a.y - v0.y) - s.y * (a.x - v0.x)) / denom;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

bool GameScene::isAllowedPoint(b2Vec2 p) {
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (b2PolygonShape* area : blockedAreas)
        if (area->TestPoint(identity, p)) return false;
    return true;
}

// Expects a and b already rounded, since only the stored ends are rounded here. A beam drawn the
// other way round counts as the same one.
bool GameScene::checkDuplicateObject(b2Vec2 a, b2Vec2 b) {
    for (Conn* c : conns) {
        const b2Vec2 e1 = roundPoint(c->endA), e2 = roundPoint(c->endB);
        if ((e1 == a && e2 == b) || (e1 == b && e2 == a)) return true;
    }
    return false;
}

// Besides answering, a hit moves snapPoint to p; a miss leaves it as it was, and the sticky snap
// in updateDraggingPoint uses that older joint.
bool GameScene::isAnchorBeamEndPoint(b2Vec2 p) {
    for (Anchor* a : anchors) {
        if (roundPoint(a->position) == p) {
            snapPoint = p;
            return true;
        }
    }
    // Static beams start beams but never count as a joint to end on.
    for (Conn* c : conns) {
        if (c->isStatic()) continue;
        if (c->endA == p || c->endB == p) {
            snapPoint = p;
            return true;
        }
    }
    return false;
}

// Picks the joint nearest to the rounded touch and starts a drag there. It must be closer than
// maxBeamSpan - 1: with a span of 5, a joint 4 away is refused. Ends of static beams count here,
// unlike in isAnchorBeamEndPoint.
bool GameScene::checkAnchorConnHit(b2Vec2 p) {
    const float radius = maxBeamSpan - 1.0f;
    float best = radius;
    const b2Vec2 q = roundPoint(p);
    b2Vec2 found{0.0f, 0.0f};
    auto consider = [&](b2Vec2 joint) {
        const float d = (joint - q).Length();
        if (d < best) {  // ties keep the earlier joint
            best = d;
            found = joint;
        }
    };
    for (Anchor* a : anchors) consider(a->position);
    for (Conn* c : conns) {
        consider(c->endA);
        consider(c->endB);
    }
    if (best >= radius) return false;
    dragStart = dragEnd = snapPoint = found;
    if (!stickySnapArmed && !(stickyOrigin == dragStart)) stickySnapArmed = true;
    return true;
}

void GameScene::updateDraggingPoint(b2Vec2 p) {
    const b2Vec2 S = dragStart;
    const float M = maxBeamSpan;
    const float dx = p.x - S.x, dy = p.y - S.y;
    const float m = dx != 0.0f ? dy / dx : signOf(dy);
    const float c = p.y - m * p.x;
    float x = p.x, y = p.y;
    // Clamp along the line through the start and the finger, x first.
    if (std::fabs(dx) > M) {
        // With the start at (0,0), a span of 5 and the finger at (10,5), m is 0.5 and c is 0, so
        // the end becomes (5,2.5) and rounds to (5,3).
        x = S.x + M * signOf(dx);
        y = c + m * x;
    } else if (std::fabs(dy) > M) {
        y = S.y + M * signOf(dy);
        // A drag straight up or down stays on its vertical line.
        x = dx != 0.0f ? (y - c) / m : p.x;
    }
    dragEnd = roundPoint(b2Vec2(x, y));
    dragEndAllowed = isAllowedPoint(dragEnd);
    if (dragEnd == S) {
        dragEndAllowed = false;
        dragEndOnJoint = false;
        return;
    }
    if (!dragEndAllowed) return;
    if (checkDuplicateObject(S, dragEnd)) {
        dragEndAllowed = false;
        return;
    }
    dragEndOnJoint = isAnchorBeamEndPoint(dragEnd);
    // Sticky snap: an end next to the last joint touched lands on it.
    if (stickySnapArmed && !dragEndOnJoint && std::fabs(snapPoint.x - dragEnd.x) <= 1.0f &&
        std::fabs(snapPoint.y - dragEnd.y) <= 1.0f) {
        dragEnd = snapPoint;
        stickyOrigin = S;
    }
}

// True means no crossing, so deletionTargets negates it. That caller has already ruled out ends
// inside the area, so a beam passing through crosses the border twice and meets at least one
// tested edge.
bool GameScene::checkSegmentBorderIntersection(b2PolygonShape* poly, b2Vec2 a, b2Vec2 b) {
    // The closing edge, last vertex back to the first, is not tested.
    for (int i = 0; i + 1 < poly->m_count; ++i)
        if (segmentsCross(poly->m_vertices[i], poly->m_vertices[i + 1], a, b)) return false;
    return true;
}

bool GameScene::checkAvailableObjectMaterial() { return beamsUsed < beamBudget; }

void GameScene::refuseForMaterial() {
    GameManager::MyApplication()->PlayGameSound("incorrect.mp3");
    if (beamsLeftLabel)
        beamsLeftLabel->runAction(engine::sequence(engine::scaleTo(0.2f, 1.3f), engine::scaleTo(0.2f, 1.0f)));
    if (levelNumber > 2 && !buyInstrShown) ShowBuyInstr();
}

// Each refusal returns before the Conn is created and reports nothing to the caller, so
// restoreBeams and onTouchesEnded compare conns.size() before and after.
void GameScene::addObject(ConnType type, b2Vec2 a, b2Vec2 b, bool assignOrder, bool isPreplaced) {
    a = roundPoint(a);
    b = roundPoint(b);
    if (!checkAvailableObjectMaterial()) {
        refuseForMaterial();
        return;
    }
    if (a == b) return;
    if (!isAllowedPoint(a) || !isAllowedPoint(b)) return;
    if (checkDuplicateObject(a, b)) return;
    // The span is limited per axis, not by length: with a span of 5, (0,0) to (5,5) is allowed.
    if (std::fabs(a.x - b.x) > maxBeamSpan || std::fabs(a.y - b.y) > maxBeamSpan) return;

    auto* conn = new Conn(type, a, b, levelWidth, isPreplaced);
    conn->addToWorld(world, 6000.0f);
    if (panZoomLayer) {
        for (engine::Sprite* s : {conn->sprite, conn->endMarkerA, conn->endMarkerB})
            if (s) panZoomLayer->addChild(s, 202);
    }
    if (assignOrder) {
        // Orders given here start at 1, which undo depends on: its search only accepts orders
        // above 0.
        int highest = 0;
        for (Conn* c : conns) highest = std::max(highest, c->placementOrder);
        conn->placementOrder = highest + 1;
    }
    conns.push_back(conn);
    if (!isPreplaced) updateButtonsQuantities();
}
