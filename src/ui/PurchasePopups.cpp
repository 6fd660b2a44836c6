// The popup slot of the game screen and the popups that spend coins: more
// beams, a full tank, and the one that says the balance is too low.

#include <string>

#include "engine/actions.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/GameText.h"

namespace {

const int kPopupTag = 1040;
const int kPopupZ = 207;
const int kFuelPrice = 10;
const int kSolutionOfferCoins = 10;  // below this an offered solution is not shown

std::string text(const char* key) { return LocalizationManager::GetInstance()->GetLocalizedString(key); }

engine::Sprite* centredPanel(engine::Sprite* panel, const engine::Size& visible) {
    panel->setPosition(visible.width / 2, visible.height / 2);
    return panel;
}

void addLabel(engine::Node* panel, const std::string& s, float size, engine::Size box, engine::VAlign v,
              engine::Vec2 at) {
    engine::Label* label = gametext::caption(s, size, box, engine::HAlign::Center, v);
    label->setPosition(at);
    panel->addChild(label);
}

// "Yes" and "No" side by side near the bottom of a panel.
void addYesNo(engine::Node* panel, engine::MenuItemImage::Callback yes, engine::MenuItemImage::Callback no) {
    const float W = panel->getContentSize().width;
    auto* yesButton = engine::MenuItemImage::create("btnYes.png", "btnYes.png", std::move(yes));
    yesButton->setPosition(W / 2 - 150, 110);
    auto* noButton = engine::MenuItemImage::create("btnNo.png", "btnNo.png", std::move(no));
    noButton->setPosition(W / 2 + 150, 110);
    engine::Menu* menu = engine::Menu::create({yesButton, noButton});
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

// A "do you want to buy" panel: title, offer, yes and no.
engine::Sprite* offerPanel(const engine::Size& visible, const char* titleKey, float titleHeight, const char* offerKey,
                           float offerHeight) {
    engine::Sprite* panel = centredPanel(engine::Sprite::create("helpBg2.png"), visible);
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    addLabel(panel, text(titleKey), 60, {visible.width, titleHeight}, engine::VAlign::Top, {W / 2, H - 60});
    addLabel(panel, text(offerKey), 40, {800, offerHeight}, engine::VAlign::Center, {W / 2, H / 2});
    return panel;
}

void pulse(engine::Node* n) {
    if (n) n->runAction(engine::sequence(engine::scaleTo(0.2f, 1.1f), engine::scaleTo(0.2f, 1.0f)));
}

} // namespace

void GameScene::ShowPopup(engine::Node* popup) {
    addChild(popup, kPopupZ, kPopupTag);
    isPopupOpen = true;
}

void GameScene::RemovePopup() {
    removeChildByTag(kPopupTag, true);
    isPopupOpen = false;
    keysHelpOpen = false;
}

void GameScene::CancelBuy(engine::Node*) { RemovePopup(); }

void GameScene::ShowBuyBeamsPopup() {
    engine::Sprite* panel = offerPanel(visibleSize, "OutOfBeams", 60, "Exchange_Coins_Beams", 140);
    addYesNo(panel, [this](engine::Node* s) { BuyBeams(s); }, [this](engine::Node* s) { CancelBuy(s); });
    ShowPopup(panel);
}

// The play action that opens this also plays the refusal sound.
void GameScene::ShowOutOfFuelPopup() {
    engine::Sprite* panel = offerPanel(visibleSize, "OutOfFuel", 62, "Exchange_Coins_Fuel", 100);
    addYesNo(panel, [this](engine::Node* s) { BuyFuel(s); }, [this](engine::Node* s) { CancelBuy(s); });
    ShowPopup(panel);
}

void GameScene::ShowNotEnoughCoins(int kind) {
    engine::Sprite* panel = centredPanel(engine::Sprite::createWithSpriteFrameName("starsBg.png"), visibleSize);
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    addLabel(panel, text("NotEnoughCoins"), 40, {visibleSize.width, 42}, engine::VAlign::Top, {W / 2, H - 40});
    const char* desc = kind == 0   ? "NotEnoughCoinsDescBeams"
                       : kind == 1 ? "NotEnoughCoinsDescFuel"
                                   : "NotEnoughCoinsDescSoln";
    addLabel(panel, text(desc), 40, {visibleSize.width, 42}, engine::VAlign::Center, {W / 2, 80});
    // No buttons: a touch anywhere closes it.
    ShowPopup(panel);
}

void GameScene::BuyBeams(engine::Node*) {
    GameManager* gm = GameManager::MyApplication();
    // Only offered with enough coins.
    gm->BuyBeamsForLevel(levelNumber);
    beamBudget = getStageWoodBeams(levelNumber);
    if (beamsLeftLabel) beamsLeftLabel->setString(std::to_string(beamBudget - beamsUsed));
    pulse(beamButton);
    gm->PlayGameSound("correct.mp3");
    RemovePopup();
}

void GameScene::BuyFuel(engine::Node*) {
    GameManager* gm = GameManager::MyApplication();
    if (gm->coins() < kFuelPrice) {
        RemovePopup();
        ShowNotEnoughCoins(1);
        return;
    }
    RemovePopup();
    gm->BuyFuel();
    pulse(goLabel);
    gm->PlayGameSound("correct.mp3");
    // An offer the player can no longer afford is not shown.
    if (gm->GetSolutionStatus(levelNumber) == 1 && gm->coins() < kSolutionOfferCoins && solutionButton)
        solutionButton->setVisible(false);
}
