// The scene's touch handlers: one finger draws a beam from a joint, or in
// delete mode taps or drags a selection rectangle; everything else moves
// the camera. While a tutorial runs it gets the touches instead.

#include <algorithm>
#include <cmath>

#include "camera/PanZoomLayer.h"
#include "engine/actions.h"
#include "floatmath/floatmath.h"
#include "editor/ConstructionStore.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace {
constexpr int kSelectionTag = 1039;
constexpr int kSelectionZ = 205;

bool isPlayerBeam(const Conn* c) { return !c->isStatic() && !c->isPreplaced; }
} // namespace

void GameScene::AddTouchListener() {
    if (touchListener) return;
    auto l = std::make_unique<engine::TouchListener>();
    l->priority = -10;
    l->owner = this;
    l->onTouchesBegan = [this](const engine::Touches& t) { onTouchesBegan(t); };
    l->onTouchesMoved = [this](const engine::Touches& t) { onTouchesMoved(t); };
    l->onTouchesEnded = [this](const engine::Touches& t) { onTouchesEnded(t); };
    l->onTouchesCancelled = [this](const engine::Touches& t) { onTouchesCancelled(t); };
    touchListener = engine::Director::instance().eventDispatcher().addTouchListener(std::move(l));
}

b2Vec2 GameScene::screenToWorld(engine::Vec2 s) const {
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    const engine::Vec2 pos = panZoomLayer->getPosition();
    const float scale = panZoomLayer->getScale();
    return {(s.x - pos.x) / scale / k, (s.y - pos.y) / scale / k};
}

namespace {
// The desktop's right and middle buttons: a finger that only moves the view.
bool viewDrag(const engine::Touches& touches) { return touches.size() == 1 && touches[0]->viewOnly; }
} // namespace

void GameScene::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty() || !panZoomLayer) return;
    if (viewDrag(touches)) {
        // Only while building, as a finger pans; whatever is being edited stays.
        if (sceneMode == 1 && !isPopupOpen && !tutorialOneActive && !tutorialTwoActive)
            panZoomLayer->pzOnTouchesBegan(touches);
        return;
    }
    if (tutorialOneActive || tutorialTwoActive) {
        HandleTutorialTouch(touches);
        return;
    }
    if (isPopupOpen) {
        // The touch only closes the popup; its moves and end are ignored too.
        for (engine::Touch* t : touches) popupClosingTouches.push_back(t->id);
        if (sceneMode == 3) AutoStop(0.0f);
        else if (sceneMode == 2) AutoMenu(0.0f);
        else RemovePopup();
        return;
    }
    const b2Vec2 p = screenToWorld(touches[0]->getLocation());
    if (touches.size() == 1) {
        touchBeganPoint = p;
        if (sceneMode == 1) {
            if (editState == 3) {
                dragStart = dragEnd = p;
                showDeletionRing(p);
                showDeletionTargets(deletionTargets(dragStart, dragEnd));
            } else {
                dragEndOnJoint = false;
                if (checkAnchorConnHit(p)) {
                    updateDraggingPoint(p);
                    editState = 2;
                } else {
                    editState = 0;
                }
            }
        }
    } else {
        beamPreview->setVisible(false);
        dragCursor->setVisible(false);
        if (editState == 3) {
            removeSelectionRect();
            showDeletionTargets({});
        }
        editState = 1;
    }
    panZoomLayer->pzOnTouchesBegan(touches);
}

void GameScene::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty() || !panZoomLayer) return;
    if (viewDrag(touches)) {
        if (sceneMode == 1) panZoomLayer->pzOnTouchesMoved(touches);
        return;
    }
    const b2Vec2 p = screenToWorld(touches[0]->getLocation());
    if (tutorialOneActive) {
        if (tutorialStep == 2 && editState == 2) {
            updateDraggingPoint(p);
            HandleTouchesMovedInsert();
        }
        return;
    }
    if (tutorialTwoActive) return;
    if (std::find(popupClosingTouches.begin(), popupClosingTouches.end(), touches[0]->id) !=
        popupClosingTouches.end())
        return;
    if (touches.size() == 1) {
        if (sceneMode != 1) return;  // the camera stays put during a run
        switch (editState) {
        case 2: updateDraggingPoint(p); break;
        case 3:
            dragEnd = p;
            showDeletionRing(p);
            showDeletionTargets(deletionTargets(dragStart, dragEnd));
            break;
        default: panZoomLayer->pzOnTouchesMoved(touches); break;
        }
        if (editState == 3 && (dragStart - dragEnd).Length() > gridStep) drawSelectionRect();
        HandleTouchesMovedInsert();
    } else {
        // A second finger cancels the beam being drawn.
        beamPreview->setVisible(false);
        dragCursor->setVisible(false);
        if (editState == 3) {
            removeSelectionRect();
            showDeletionTargets({});
        }
        editState = 1;
        panZoomLayer->pzOnTouchesMoved(touches);
    }
}

void GameScene::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty() || !panZoomLayer) return;
    if (viewDrag(touches)) {
        panZoomLayer->pzOnTouchesEnded(touches);
        return;
    }
    const b2Vec2 p = screenToWorld(touches[0]->getLocation());
    beamPreview->setVisible(false);
    dragCursor->setVisible(false);
    touchEndedPoint = p;
    if (tutorialOneActive) {
        HandleTutorialTouchesEnded();
        return;
    }
    if (tutorialTwoActive) return;
    auto closing = std::find(popupClosingTouches.begin(), popupClosingTouches.end(), touches[0]->id);
    const bool closedPopup = closing != popupClosingTouches.end();
    for (engine::Touch* t : touches) std::erase(popupClosingTouches, t->id);
    // A tap on a pin of a paused run shows its force.
    if (sceneMode == 0 && runClock.paused && !closedPopup && touches.size() == 1 &&
        (p - touchBeganPoint).Length() < 0.5f)
        showPinReadout(p);
    if (sceneMode == 1 && !closedPopup) {
        if (editState == 2) {
            updateDraggingPoint(p);
            // An end the saved text cannot hold would be lost on the next
            // visit; running out of beams still gets its feedback.
            const size_t before = conns.size();
            const bool material = checkAvailableObjectMaterial();
            if (fitsSavedConstruction(dragEnd) || !material)
                addObject(drawMaterial, dragStart, dragEnd, true, false);
            if (conns.size() > before) {
                editHistory.record({Edit::Kind::Added,
                                    {{conns.back()->type, conns.back()->endA, conns.back()->endB,
                                      conns.back()->placementOrder, conns.size() - 1}}});
            } else if (material && !(dragEnd == dragStart)) {
                // Lifted on the start is no beam at all; anywhere else the
                // end was refused, and it shows where.
                flashRefusedEnd(dragEnd);
            }
            stickySnapArmed = true;
            dragStart = dragEnd;
            editState = 0;
        }
        if (editState == 3) {
            deleteObjects(dragStart, dragEnd);
            dragStart = dragEnd;
            // Delete mode ends by itself once nothing is left to delete.
            if (std::none_of(conns.begin(), conns.end(), isPlayerBeam)) {
                drawMaterial = WoodBeam;
                editState = 0;
            }
            removeSelectionRect();
        }
    }
    panZoomLayer->pzOnTouchesEnded(touches);
}

void GameScene::onTouchesCancelled(const engine::Touches& touches) {
    // A touch the platform took away edits nothing; the camera forgets it.
    if (!panZoomLayer) return;
    beamPreview->setVisible(false);
    dragCursor->setVisible(false);
    for (engine::Touch* t : touches) std::erase(popupClosingTouches, t->id);
    if (tutorialOneActive || tutorialTwoActive) return;
    if (editState == 2) editState = 0;
    if (editState == 3) {
        removeSelectionRect();
        showDeletionTargets({});
    }
    panZoomLayer->pzOnTouchesEnded(touches);
}

void GameScene::flashRefusedEnd(b2Vec2 at) {
    if (!editorOverlay) return;
    editorOverlay->removeChildByTag(kRefusedEndTag, true);
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("cursor.png");
    mark->setColor({255, 40, 40});
    mark->setPosition(at.x * k, at.y * k);
    editorOverlay->addChild(mark, 203, kRefusedEndTag);
    mark->runAction(engine::sequence(engine::delayTime(0.3f), engine::fadeOut(0.4f),
                                     engine::callFunc([mark] { mark->removeFromParent(); })));
}

void GameScene::showDeletionRing(b2Vec2 p) {
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    // The finger ring turns red in delete mode, where it is the eraser.
    dragCursor->setColor(kDeletionTint);
    dragCursor->setPosition(p.x * k, p.y * k);
    dragCursor->setVisible(true);
}

void GameScene::HandleTouchesMovedInsert() {
    if (editState != 2 || !beamPreview) return;
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    // Yellow ends on a joint, white is a free end, red cannot be placed:
    // also when the end lies beyond the span limit, on the start, or where
    // the saved construction cannot hold it.
    const bool placeable = dragEndAllowed && !(dragEnd == dragStart) && fitsSavedConstruction(dragEnd) &&
                           std::fabs(dragEnd.x - dragStart.x) <= maxBeamSpan &&
                           std::fabs(dragEnd.y - dragStart.y) <= maxBeamSpan;
    if (!placeable) beamPreview->setColor({255, 0, 0});
    else if (dragEndOnJoint) beamPreview->setColor({255, 255, 0});
    else beamPreview->setColor({255, 255, 255});
    beamPreview->setPosition(dragStart.x * k, dragStart.y * k);
    engine::Rect rect = beamPreview->getTextureRect();
    beamPreview->setScaleY(0.4f * k / rect.size.height);
    rect.size.width = (dragStart - dragEnd).Length() * k;
    beamPreview->setTextureRect(rect);
    beamPreview->setRotation(-floatmath::atan2(dragEnd.y - dragStart.y, dragEnd.x - dragStart.x) * 57.29578f);
    beamPreview->setVisible(true);
    dragCursor->setColor({255, 255, 255});
    dragCursor->setVisible(true);
    dragCursor->setPosition(dragEnd.x * k, dragEnd.y * k);
}

void GameScene::removeSelectionRect() {
    if (editorOverlay) editorOverlay->removeChildByTag(kSelectionTag, true);
}

void GameScene::drawSelectionRect() {
    removeSelectionRect();
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    const b2Vec2 S = dragStart, E = dragEnd;
    const engine::Color4F colour(1.0f, 0.3f, 0.3f, 0.4f);
    engine::DrawNode* rect = engine::DrawNode::create();
    rect->drawPolygon({{S.x * k, S.y * k}, {S.x * k, E.y * k}, {E.x * k, E.y * k}, {E.x * k, S.y * k}}, colour,
                      3.0f, colour);
    editorOverlay->addChild(rect, kSelectionZ, kSelectionTag);
}
