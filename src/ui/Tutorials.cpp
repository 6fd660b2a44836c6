// The guided tutorials of levels 1 and 2. Tutorial one lets the truck fall
// first, then a hand shows the one beam to draw; tutorial two walks through
// the beam counter, undo, delete and a run that is meant to fail.

#include <string>

#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/GameText.h"

namespace {

const int kTopTextTag = 1041;
const int kBottomTextTag = 1042;
const int kHandTag = 1043;
const int kArrowTag = 1044;
const int kStripZ = 1011;
const int kTextZ = 1015;
const int kHandZ = 206;
const int kArrowZOne = 207;  // tutorial one's arrow sits under the controls' labels
const float kSlide = 300.0f;
const float kSlideSeconds = 0.3f;

// The beam tutorial one teaches, between these two joints.
const b2Vec2 kBeamTop(9.0f, 9.0f);
const b2Vec2 kBeamFoot(12.0f, 6.0f);

float pixelsPerMeter() { return GameManager::MyApplication()->pixelsPerMeter; }

engine::Node* addStrip(engine::Node* hud, float width, float height, float y) {
    auto* strip = engine::LayerColor::create({40, 40, 40, 100}, width, height);
    strip->setPosition(0, y);
    hud->addChild(strip, kStripZ);
    return strip;
}

// Both strips: the top one across the last 100 points, the bottom one
// mostly below the screen so that only its top 100 points show.
void addStrips(GameScene* g) {
    const float W = g->visibleSize.width, H = g->visibleSize.height;
    g->buyInstrOverlay = addStrip(g->hudLayer, W, 100, H - 100);
    g->tutorialBottomStrip = addStrip(g->hudLayer, W, 300, -200);
}

void showStrips(GameScene* g, bool shown) {
    if (g->buyInstrOverlay) g->buyInstrOverlay->setVisible(shown);
    if (g->tutorialBottomStrip) g->tutorialBottomStrip->setVisible(shown);
}

void addText(GameScene* g, int tag, const std::string& text, engine::Vec2 at) {
    engine::Label* label =
        gametext::caption(text, 30, {g->visibleSize.width, 32}, engine::HAlign::Center, engine::VAlign::Top);
    label->setTextColor({255, 255, 255});
    label->setPosition(at);
    g->hudLayer->addChild(label, kTextZ, tag);
}

engine::Label* text(GameScene* g, int tag) {
    return g->hudLayer ? dynamic_cast<engine::Label*>(g->hudLayer->getChildByTag(tag)) : nullptr;
}

void setText(GameScene* g, int tag, const std::string& s) {
    if (engine::Label* l = text(g, tag)) l->setString(s);
}

void showText(GameScene* g, int tag, bool shown) {
    if (engine::Label* l = text(g, tag)) l->setVisible(shown);
}

void moveText(GameScene* g, int tag, engine::Vec2 to) {
    if (engine::Label* l = text(g, tag)) l->setPosition(to);
}

engine::Node* arrow(GameScene* g) { return g->hudLayer ? g->hudLayer->getChildByTag(kArrowTag) : nullptr; }

engine::Node* hand(GameScene* g) { return g->hudLayer ? g->hudLayer->getChildByTag(kHandTag) : nullptr; }

void addArrow(GameScene* g, engine::Vec2 at, float rotation, int z) {
    engine::Sprite* a = engine::Sprite::createWithSpriteFrameName("arrow.png");
    a->setPosition(at);
    a->setRotation(rotation);
    g->hudLayer->addChild(a, z, kArrowTag);
}

void pointArrow(GameScene* g, engine::Vec2 at, float rotation) {
    if (engine::Node* a = arrow(g)) {
        a->setPosition(at);
        a->setRotation(rotation);
    }
}

void slide(engine::Node* n, float dx, float dy) {
    if (n) n->runAction(engine::moveBy(kSlideSeconds, {dx, dy}));
}

// The play button, its fuel gauge and its "GO" move together.
void slidePlayControls(GameScene* g, float dx, float dy) {
    slide(g->playButton, dx, dy);
    slide(g->fuelGauge, dx, dy);
    slide(g->goLabel, dx, dy);
}

bool isTutorialBeam(b2Vec2 a, b2Vec2 b) {
    return (a == kBeamTop && b == kBeamFoot) || (a == kBeamFoot && b == kBeamTop);
}

// The screen points where the hand's fingertip touches the two joints.
engine::Vec2 handAt(b2Vec2 joint) {
    const float p = pixelsPerMeter();
    return {joint.x * p + 70.0f, joint.y * p - 20.0f};
}

} // namespace

void GameScene::StartTutorial1() {
    if (!hudLayer) return;
    auto* texts = LocalizationManager::GetInstance();
    const float W = visibleSize.width, H = visibleSize.height;
    sceneMode = 0;
    tutorialOneActive = true;
    tutorialStep = 0;
    // First the truck tries with nothing built.
    startSimulation();
    ResetConstructionMenu(false);
    addStrips(this);
    addText(this, kTopTextTag, texts->GetLocalizedString("tut1_step1"), {W / 2, H - 60});
    addText(this, kBottomTextTag, texts->GetLocalizedString("ttc"), {W / 2, 60});
    showText(this, kBottomTextTag, false);
}

void GameScene::StartTutorial2() {
    if (!hudLayer) return;
    auto* texts = LocalizationManager::GetInstance();
    const float W = visibleSize.width, H = visibleSize.height;
    tutorialTwoActive = true;
    tutorialStep = 0;
    ResetConstructionMenu(false);
    slide(beamButton, -kSlide, -kSlide);
    slide(beamsLeftLabel, -kSlide, -kSlide);
    addStrips(this);
    addText(this, kTopTextTag, texts->GetLocalizedString("tut2_step1"), {W / 2, H - 70});
    addText(this, kBottomTextTag, texts->GetLocalizedString("ttc"), {W / 2, 50});
    addArrow(this, {W - 200, H - 70}, -90, kTextZ);
}

void GameScene::RestartHandDemo() {
    engine::Node* h = hand(this);
    if (!h) return;
    const engine::Vec2 A1 = handAt(kBeamTop), A2 = handAt(kBeamFoot);
    h->stopAllActions();
    h->setVisible(true);
    // Once slowly, then twice quicker, fading out at the far joint each time.
    h->runAction(engine::sequence(engine::delayTime(1.0f), engine::fadeIn(0.2f), engine::moveTo(0.7f, A2),
                                  engine::fadeOut(0.1f), engine::moveTo(0.7f, A1), engine::fadeIn(0.4f),
                                  engine::moveTo(0.4f, A2), engine::fadeOut(0.1f), engine::moveTo(0.7f, A1),
                                  engine::fadeIn(0.4f), engine::moveTo(0.4f, A2), engine::fadeOut(0.1f)));
}

void GameScene::HandleTutorialTouch(const engine::Touches& touches) {
    if (touches.empty() || !hudLayer) return;
    auto* texts = LocalizationManager::GetInstance();
    const float W = visibleSize.width, H = visibleSize.height;
    const float p = pixelsPerMeter();

    if (tutorialOneActive) {
        switch (tutorialStep) {
        case 1: {
            setText(this, kTopTextTag, texts->GetLocalizedString("tut1_step2"));
            stopSimulation();
            sceneMode = 1;
            setText(this, kBottomTextTag, texts->GetLocalizedString("tut1_step2_1"));
            engine::Sprite* h = engine::Sprite::createWithSpriteFrameName("hand.png");
            h->setPosition(handAt(kBeamTop));
            h->setOpacity(0);
            hudLayer->addChild(h, kHandZ, kHandTag);
            RestartHandDemo();
            tutorialStep = 2;
            break;
        }
        case 2: {
            if (engine::Node* h = hand(this)) {
                h->stopAllActions();
                h->setVisible(false);
            }
            const b2Vec2 at = screenToWorld(touches[0]->getLocation());
            touchBeganPoint = at;
            dragEndOnJoint = false;
            // Only the two joints of the taught beam start a drag; a drag
            // left over from a refused beam does not carry on.
            editState = 0;
            if (checkAnchorConnHit(at) && (dragStart == kBeamTop || dragStart == kBeamFoot)) {
                updateDraggingPoint(at);
                editState = 2;
            }
            break;
        }
        default:
            break;  // the demonstration run, or waiting for the play button
        }
        return;
    }

    if (!tutorialTwoActive) return;
    switch (tutorialStep) {
    case 0:
        slide(undoButton, 0, kSlide);
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step2"));
        moveText(this, kTopTextTag, {W / 2, 60});
        moveText(this, kBottomTextTag, {W / 2, H - 60});
        pointArrow(this, {deleteButton->getPositionX(), 60}, 90);
        break;
    case 1:
        slide(deleteButton, 0, kSlide);
        moveText(this, kTopTextTag, {W / 2 + 120, 60});
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step3"));
        pointArrow(this, {deleteButton->getPositionX() + 100, 60}, 90);
        break;
    case 2: {
        // Above the undo button where it comes to rest, even mid-slide.
        // The caption sits low enough that the arrow above it never runs
        // through it.
        const float undoY = undoButton->getContentSize().height / 2 + 12;
        moveText(this, kTopTextTag, {W / 2, undoY + 70});
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step4"));
        if (tutorialBottomStrip) tutorialBottomStrip->setPosition(0, -100);
        pointArrow(this, {9 * p, 4 * p + 20}, 180);
        break;
    }
    case 3:
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step5"));
        pointArrow(this, {12 * p, 4 * p + 20}, 180);
        break;
    case 4:
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step6"));
        if (engine::Node* a = arrow(this)) a->setVisible(false);
        ActionPlay(nullptr);
        showText(this, kBottomTextTag, false);
        break;
    case 5:
        return;  // the run is on; its end moves the script on
    case 6:
        AutoStop(0.0f);
        setText(this, kTopTextTag, texts->GetLocalizedString("tut2_step8"));
        pointArrow(this, {12 * p, 5 * p}, 180);
        if (engine::Node* a = arrow(this)) a->setVisible(true);
        break;
    default:
        showText(this, kTopTextTag, false);
        showText(this, kBottomTextTag, false);
        if (engine::Node* a = arrow(this)) a->setVisible(false);
        tutorialTwoActive = false;
        showStrips(this, false);
        return;  // the last step: it stays 7
    }
    tutorialStep += 1;
}

void GameScene::HandleTutorialTouchesEnded() {
    if (!tutorialOneActive || tutorialStep != 2 || !hudLayer) return;
    auto* texts = LocalizationManager::GetInstance();
    if (editState != 2) {
        RestartHandDemo();
        return;
    }
    updateDraggingPoint(touchEndedPoint);
    if (!isTutorialBeam(dragStart, dragEnd)) {
        setText(this, kTopTextTag, texts->GetLocalizedString("tut1_step5"));
        stopSimulation();
        sceneMode = 1;
        editState = 0;
        showText(this, kBottomTextTag, false);
        RestartHandDemo();
        return;
    }
    addObject(drawMaterial, dragStart, dragEnd, true, false);
    stickySnapArmed = true;
    dragStart = dragEnd;
    editState = 0;
    tutorialStep = 3;
    setText(this, kTopTextTag, texts->GetLocalizedString("tut1_step4"));
    setText(this, kBottomTextTag, texts->GetLocalizedString("ttc"));
    showText(this, kBottomTextTag, false);
    slidePlayControls(this, -kSlide, kSlide);
    const float W = visibleSize.width;
    addArrow(this, {W - 200, 200}, -45, kArrowZOne);
    // Bounces towards the play button until the run starts.
    arrow(this)->runAction(engine::repeatForever(
        engine::sequence(engine::moveBy(0.2f, {40, -40}), engine::delayTime(0.1f), engine::moveBy(0.2f, {-40, 40}),
                         engine::delayTime(0.1f))));
}

void GameScene::TutorialOneStartRun() {
    showText(this, kTopTextTag, false);
    showStrips(this, false);
    slidePlayControls(this, kSlide, -kSlide);
    if (engine::Node* a = arrow(this)) a->setVisible(false);
}

void GameScene::TutorialShowRunLost(const char* textKey, int nextStep) {
    setText(this, kTopTextTag, LocalizationManager::GetInstance()->GetLocalizedString(textKey));
    tutorialStep = nextStep;
    showText(this, kBottomTextTag, true);
    showStrips(this, true);
}

void GameScene::StopTutorial() {
    if (!tutorialOneActive && !tutorialTwoActive) return;
    tutorialOneActive = tutorialTwoActive = false;
    if (!hudLayer) return;
    showStrips(this, false);
    for (int tag : {kTopTextTag, kBottomTextTag, kHandTag, kArrowTag}) hudLayer->removeChildByTag(tag, true);
    // Every control back at its place, as on any other level.
    ResetConstructionMenu(true);
}
