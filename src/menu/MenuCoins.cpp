// The level-select screen's coins: the counter and its help, free coins
// from a rewarded video, the daily bonus and the 0.5 s refresh.

#include "engine/actions.h"
#include "menu/MenuLayer.h"
#include "menu/MenuWidgets.h"
#include "ui/GameText.h"
#include "platform/LocalizationManager.h"
#include "platform/NativeUtils.h"
#include "state/GameManager.h"

using engine::Vec2;
using menuwidgets::kCentre;
using menuwidgets::kMiddle;
using menuwidgets::kSlideDistance;
using menuwidgets::kSlideSeconds;

namespace {

const int kPopupZ = 101;
const double kBonusEveryMins = 1440.0;

// A popup's parchment, centred on the screen, with its title along the top.
engine::Sprite* popupWithTitle(const engine::Size& visible, const std::string& title) {
    engine::Sprite* popup = engine::Sprite::create("helpBg2.png");
    popup->setPosition(visible.width / 2, visible.height / 2);
    const engine::Size ps = popup->getContentSize();
    engine::Label* t = gametext::caption(title, 60, {visible.width, 72}, kCentre, kMiddle);
    t->setPosition(ps.width / 2, ps.height - 60);
    popup->addChild(t);
    return popup;
}

} // namespace

void MenuLayer::AddCoinsMenu() {
    // The button doubles as the sign that the coin display exists, so a second call adds nothing.
    if (coinButton) return;
    GameManager* gm = GameManager::MyApplication();
    coinButton =
        menuwidgets::button("btncoins.png", "btncoins.png", 0.8f, [this](engine::Node* s) { CoinsClicked(s); });
    const engine::Size cs = coinButton->getContentSize();
    // Both labels are placed relative to this point, and all three slide in by the same offset, so
    // they move as one group.
    coinButtonHome = {12 + cs.width / 2, 17 + cs.height / 2};
    coinMenu = engine::Menu::create({coinButton});
    coinMenu->setPosition(0, 0);
    addChild(coinMenu);

    coinCountLabel = gametext::caption(std::to_string(gm->coins()), 22, {60, 30}, kCentre, kMiddle);
    coinCountLabel->setTextColor({255, 255, 255});
    addChild(coinCountLabel, 1);
    LocalizationManager* texts = LocalizationManager::GetInstance();
    coinsLabel = gametext::caption(texts->GetLocalizedString("coins"), 18, {100, 30}, kCentre, kMiddle);
    addChild(coinsLabel, 1);

    const Vec2 away(-kSlideDistance, -kSlideDistance);
    menuwidgets::slideIn(coinButton, coinButtonHome, away);
    menuwidgets::slideIn(coinCountLabel, coinButtonHome + Vec2(-15, -10), away);
    menuwidgets::slideIn(coinsLabel, coinButtonHome + Vec2(-18, -cs.height / 2 - 5), away);
}

void MenuLayer::ShowCoinCount() {
    // This is also the baseline UpdateProgress compares the balance with. Code here that changes
    // the balance calls this afterwards, so its own coins are not taken for a video's payment. The
    // label may not exist yet; the baseline moves all the same.
    shownCoins = GameManager::MyApplication()->coins();
    if (coinCountLabel) coinCountLabel->setString(std::to_string(shownCoins));
}

void MenuLayer::BuildCoinHelpPopup() {
    LocalizationManager* texts = LocalizationManager::GetInstance();
    coinHelpPopup = popupWithTitle(visibleSize, texts->GetLocalizedString("Hint"));
    const engine::Size ps = coinHelpPopup->getContentSize();
    engine::Label* text = gametext::caption(texts->GetLocalizedString("coinhelp"), 44, {700, 400}, kCentre, kMiddle);
    text->setPosition(ps.width / 2, ps.height / 2 - 40);
    coinHelpPopup->addChild(text);
    // Built once and kept hidden; CoinsClicked and ClosePopups only switch its visibility. It has
    // to exist before the coin button can be pressed, as CoinsClicked uses it without a check.
    coinHelpPopup->setVisible(false);
    addChild(coinHelpPopup, kPopupZ);
}

void MenuLayer::CoinsClicked(engine::Node*) {
    GameManager::MyApplication()->playButtonTouchSound();
    coinHelpPopup->setVisible(true);
    // While this is set, most button handlers return early, the daily bonus waits, and the end of
    // a touch closes the popup.
    popupOpen = true;
}

void MenuLayer::ClosePopups() {
    popupOpen = false;
    if (coinHelpPopup) coinHelpPopup->setVisible(false);
    // The bonus popup is rebuilt for each showing, so it is removed rather than hidden, and its
    // pointer is cleared so nothing reaches for the removed node.
    if (bonusPopup) bonusPopup->removeFromParent();
    bonusPopup = nullptr;
}

void MenuLayer::AddFreeCoinsButton() {
    // The button joins topMenu and is placed beside the share button, so AddMenu has to create
    // both before calling this.
    if (freeCoinsButton || !topMenu) return;
    const float W = visibleSize.width, H = visibleSize.height;
    freeCoinsButton =
        menuwidgets::button("freeCoins.png", "freeCoins.png", 0.8f, [this](engine::Node* s) { FreeCoinsClicked(s); });
    const engine::Size fs = freeCoinsButton->getContentSize();
    const float shareWidth = shareButton ? shareButton->getContentSize().width : 0.0f;
    // Leaves 12 between the two buttons. With a share button 80 wide, that one's left edge is at W
    // - 92; a button 100 wide is centred at W - 154 and ends at W - 104.
    menuwidgets::slideIn(freeCoinsButton, {W - 24 - shareWidth - fs.width / 2, H - 12 - fs.height / 2},
                         {0, kSlideDistance});
    topMenu->addItem(freeCoinsButton);
}

void MenuLayer::FreeCoinsClicked(engine::Node*) {
    GameManager* gm = GameManager::MyApplication();
    // One video at a time: the button is already on its way out.
    if (popupOpen || gm->freeCoinsPending) return;
    gm->playButtonTouchSound();
    NativeUtils::showRewards();
    // From here UpdateProgress watches the balance for the payment, and further presses are
    // ignored.
    gm->freeCoinsPending = true;
    freeCoinsButton->runAction(engine::moveBy(kSlideSeconds, {0, kSlideDistance}));
}

void MenuLayer::HideFreeCoins() {
    if (freeCoinsButton) freeCoinsButton->setVisible(false);
    // Kept in GameManager, so AddMenu leaves the button out when a later menu is built.
    GameManager::MyApplication()->freeCoinsTaken = true;
}

void MenuLayer::UpdateCoinBy1() {
    GameManager::MyApplication()->addCoins(1);
    ShowCoinCount();
}

void MenuLayer::PlayCoinFillSound() { GameManager::MyApplication()->PlayGameSound("coinadd.mp3"); }

void MenuLayer::ShowDailyBonusPopup() {
    if (bonusPopup) bonusPopup->removeFromParent();
    LocalizationManager* texts = LocalizationManager::GetInstance();
    bonusPopup = popupWithTitle(visibleSize, texts->GetLocalizedString("DailyBonusTitle"));
    const engine::Size ps = bonusPopup->getContentSize();
    engine::Label* text =
        gametext::caption(texts->GetLocalizedString("DailyBonusDesc"), 44, {800, 400}, kCentre, kMiddle);
    text->setPosition(ps.width / 2, 120);
    bonusPopup->addChild(text);
    // The three coins sit at 220 left of the middle, on it, and 220 right of it.
    for (int i = -1; i <= 1; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("bonuscoin.png");
        coin->setPosition(ps.width / 2 + 220.0f * static_cast<float>(i), 280);
        bonusPopup->addChild(coin);
    }
    addChild(bonusPopup, kPopupZ);
    popupOpen = true;
}

void MenuLayer::GrantDailyBonus() {
    GameManager* gm = GameManager::MyApplication();
    // Opening the popup sets popupOpen, which keeps UpdateProgress from granting a second bonus
    // while this one is on show.
    ShowDailyBonusPopup();
    gm->ClaimBonus();
    bonusStamp = GameManager::GetSystemTimeinMins() + kBonusEveryMins;
    // Runs after the claim, so that coins it adds are shown and counted into the baseline.
    ShowCoinCount();
}

void MenuLayer::UpdateProgress(float) {
    GameManager* gm = GameManager::MyApplication();
    // Maps fuel 0 to 75 percent, 40 to 85 and 100 to 100: only the last quarter of the ring moves,
    // the part visible around the corner button.
    if (fuelGauge) fuelGauge->setPercentage(static_cast<float>(75.0 + gm->fuel * 25.0 / 100.0));
    UpdateProgressColor();

    // The Java side pays a watched video into the stored balance: more than
    // this screen last showed.
    if (gm->freeCoinsPending) {
        // Only a rise counts: with 50 shown, a balance of 60 ends the wait, while 50 or less keeps
        // it going.
        if (gm->coins() > shownCoins) {
            gm->freeCoinsPending = false;
            gm->freeCoinsTaken = true;
            HideFreeCoins();
            ShowCoinCount();
        }
    }

    const double now = GameManager::GetSystemTimeinMins();
    // A bonus that falls due under an open popup waits for the first tick after it closes. With a
    // stamp of 1000 and a clock of 1001, the next one is due after 2441.
    if (bonusStamp < now && !popupOpen) {
        bonusStamp = now + kBonusEveryMins;
        gm->bonusAvailable = true;
        GrantDailyBonus();
    }
}
