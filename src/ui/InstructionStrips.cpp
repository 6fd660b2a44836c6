// The two timed hints across the top of the screen: out of beams, and how
// to get back to building after deleting. Each shows once per scene.

#include "engine/scene.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "ui/GameText.h"

namespace {

// Both hints use these same two tags, and hideStrip finds the arrow and the text through them;
// only the strip itself is kept by pointer.
const int kArrowTag = 1044;
const int kTextTag = 1041;
const float kShownSeconds = 5.0f;

// Strip, arrow towards the beam button, and text; returns the strip.
engine::Node* showStrip(engine::Node* hud, const engine::Size& visible, const std::string& text, engine::Vec2 textAt) {
    const float W = visible.width, H = visible.height;
    auto* strip = engine::LayerColor::create({40, 40, 40, 100}, W, 100);
    // The strip is 100 high, so it fills the top 100 of the screen.
    strip->setPosition(0, H - 100);
    hud->addChild(strip, 1011);

    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
    arrow->setPosition(W - 180, H - 70);
    arrow->setRotation(-90);
    hud->addChild(arrow, 1015, kArrowTag);

    engine::Label* label = gametext::caption(text, 30, {W, 32}, engine::HAlign::Center, engine::VAlign::Top);
    label->setTextColor({255, 255, 255});
    label->setPosition(textAt);
    hud->addChild(label, 1015, kTextTag);
    return strip;
}

// Takes the pointer by reference so the scene's member is cleared with the node, and a second call
// does not touch a removed strip.
void hideStrip(engine::Node* hud, engine::Node*& strip) {
    if (strip) {
        strip->removeFromParent();
        strip = nullptr;
    }
    if (!hud) return;
    hud->removeChildByTag(kArrowTag);
    hud->removeChildByTag(kTextTag);
}

} // namespace

void GameScene::ShowBuyInstr() {
    if (buyInstrShown || !hudLayer) return;
    // Stays set after the hint is hidden, which keeps it to one showing.
    buyInstrShown = true;
    buyInstrOverlay = showStrip(hudLayer, visibleSize,
                                LocalizationManager::GetInstance()->GetLocalizedString("BuyBeamsInstr"),
                                {visibleSize.width / 2 + 100, visibleSize.height - 60});
    schedule([this](float dt) { HideBuyInstr(dt); }, "HideBuyInstr", kShownSeconds);
}

void GameScene::HideBuyInstr(float) {
    hideStrip(hudLayer, buyInstrOverlay);
    // Drops the timer so the hide does not run again every five seconds, and so a hide called
    // early leaves no timer behind.
    unschedule("HideBuyInstr");
}

void GameScene::ShowSwitchInstr() {
    if (switchInstrShown || !hudLayer) return;
    switchInstrShown = true;
    switchInstrOverlay = showStrip(hudLayer, visibleSize,
                                   LocalizationManager::GetInstance()->GetLocalizedString("SwitchBeamsInstr"),
                                   {visibleSize.width / 2, visibleSize.height - 60});
    // Has its own key, so ending one hint's timer leaves the other's running.
    schedule([this](float dt) { HideSwitchBeamInstr(dt); }, "HideSwitchBeamInstr", kShownSeconds);
}

void GameScene::HideSwitchBeamInstr(float) {
    hideStrip(hudLayer, switchInstrOverlay);
    unschedule("HideSwitchBeamInstr");
}
