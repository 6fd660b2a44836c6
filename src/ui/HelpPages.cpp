// The help step of a new game screen: the scene starts hearing touches, the
// tutorial levels start their tutorial until they are won, and three levels
// show a one-page hint that the next touch closes.

#include <string>

#include "camera/PanZoomLayer.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/GameText.h"

namespace {

void addPicture(engine::Node* page, const char* frame, engine::Vec2 at) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(at);
    page->addChild(s);
}

void addLabel(engine::Node* page, const std::string& text, float size, engine::Size box, engine::Vec2 at) {
    engine::Label* l = gametext::caption(text, size, box, engine::HAlign::Center, engine::VAlign::Center);
    l->setPosition(at);
    page->addChild(l);
}

// Zoomed or panned the way the page describes; the player carries on from there.
void moveCamera(PanZoomLayer* camera, float scale, engine::Vec2 position) {
    if (!camera) return;
    camera->runAction(engine::scaleTo(0.3f, scale));
    camera->runAction(engine::moveTo(0.3f, position));
}

} // namespace

void GameScene::ShowHelp(float) {
    AddTouchListener();
    isPopupOpen = false;
    GameManager* gm = GameManager::MyApplication();
    if (gm->GetStarsForLevel(1) < 1 && levelNumber == 1) {
        StartTutorial1();
        return;
    }
    if (gm->GetStarsForLevel(2) < 1 && levelNumber == 2) {
        StartTutorial2();
        return;
    }
    if (levelNumber != 3 && levelNumber != 4 && levelNumber != 7) return;

    auto* texts = LocalizationManager::GetInstance();
    engine::Sprite* page = engine::Sprite::create("helpBg2.png");
    page->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    const float bw = page->getContentSize().width, bh = page->getContentSize().height;
    addLabel(page, texts->GetLocalizedString("Hint"), 60, {800, 72}, {bw / 2, bh - 60});
    switch (levelNumber) {
    case 4:
        // Plain pictures above the two words, not buttons.
        addPicture(page, "helpConcept.png", {bw / 2, 320});
        addPicture(page, "btnYes.png", {bw / 2 - 160, 90});
        addPicture(page, "btnNo.png", {bw / 2 + 160, 90});
        addLabel(page, texts->GetLocalizedString("Strong"), 44, {800, 72}, {bw / 2 - 160, 170});
        addLabel(page, texts->GetLocalizedString("Weak"), 44, {800, 72}, {bw / 2 + 160, 170});
        break;
    case 3:
        addPicture(page, "helpZoom2.png", {bw / 2 - 250, 300});
        addPicture(page, "helpZoom1.png", {bw / 2 + 250, 300});
        addLabel(page, texts->GetLocalizedString("help_zooming"), 44, {800, 400}, {bw / 2, 130});
        moveCamera(panZoomLayer, 1.5f, {0, -200});
        break;
    default:
        addPicture(page, "helpPan1.png", {bw / 2 - 250, 300});
        addPicture(page, "helpPan2.png", {bw / 2 + 250, 300});
        addLabel(page, texts->GetLocalizedString("help_panning"), 44, {800, 400}, {bw / 2, 130});
        moveCamera(panZoomLayer, 1.8f, {0, -400});
        break;
    }
    ShowPopup(page);
}
