// Where beams may go, and adding one.

#include <cmath>

#include "camera/PanZoomLayer.h"
#include "engine/actions.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace {
b2Vec2 roundPoint(b2Vec2 p) { return {std::round(p.x), std::round(p.y)}; }
} // namespace

bool GameScene::isAllowedPoint(b2Vec2 p) {
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    for (b2PolygonShape* area : blockedAreas)
        if (area->TestPoint(identity, p)) return false;
    return true;
}

bool GameScene::checkDuplicateObject(b2Vec2 a, b2Vec2 b) {
    for (Conn* c : conns) {
        const b2Vec2 e1 = roundPoint(c->endA), e2 = roundPoint(c->endB);
        if ((e1 == a && e2 == b) || (e1 == b && e2 == a)) return true;
    }
    return false;
}

bool GameScene::checkAvailableObjectMaterial() { return beamsUsed < beamBudget; }

void GameScene::addObject(ConnType type, b2Vec2 a, b2Vec2 b, bool assignOrder, bool isPreplaced) {
    a = roundPoint(a);
    b = roundPoint(b);
    if (!checkAvailableObjectMaterial()) {
        GameManager::MyApplication()->PlayGameSound("incorrect.mp3");
        if (beamsLeftLabel)
            beamsLeftLabel->runAction(engine::sequence(engine::scaleTo(0.2f, 1.3f), engine::scaleTo(0.2f, 1.0f)));
        if (levelNumber > 2 && !buyInstrShown) ShowBuyInstr();
        return;
    }
    if (a == b) return;
    if (!isAllowedPoint(a) || !isAllowedPoint(b)) return;
    if (checkDuplicateObject(a, b)) return;
    if (std::fabs(a.x - b.x) > maxBeamSpan || std::fabs(a.y - b.y) > maxBeamSpan) return;

    auto* conn = new Conn(type, a, b, levelWidth, isPreplaced);
    conn->addToWorld(world, 6000.0f);
    if (panZoomLayer) {
        for (engine::Sprite* s : {conn->sprite, conn->endMarkerA, conn->endMarkerB})
            if (s) panZoomLayer->addChild(s, 202);
    }
    if (assignOrder) {
        int highest = 0;
        for (Conn* c : conns) highest = std::max(highest, c->placementOrder);
        conn->placementOrder = highest + 1;
    }
    conns.push_back(conn);
    if (!isPreplaced) updateButtonsQuantities();
}
