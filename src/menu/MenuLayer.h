#pragma once
// The level-select screen: one level at a time with its number, name and
// stars or lock, arrows to browse, the play button ringed by the fuel gauge,
// the sound switch, share, the coin counter, free coins from a rewarded
// video, the daily bonus and the celebration after a level was improved.
// Built afresh every time it is entered; what must last lives in GameManager.

#include <string>

#include "engine/input.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class MenuLayer : public engine::Layer {
public:
    // Tags of the carousel's labels and of the new player's hint arrow.
    static constexpr int kNumberLabelTag = 1200;
    static constexpr int kNameLabelTag = 1201;
    static constexpr int kNextNameLabelTag = 1202;
    static constexpr int kHintArrowTag = 1044;
    static constexpr int kNoteTag = 1203;  // a short line saying why play did nothing

    // A new scene holding one new level-select screen.
    static engine::Scene* createScene();

    MenuLayer();
    ~MenuLayer() override;
    bool init();
    void onEnter() override;
    void onExit() override;

    // ---- Carousel and controls (menu/MenuLayer.cpp) ---------------------
    void LoadUI(float);
    void UpdateScreen();
    void next(engine::Node* sender);
    void prev(engine::Node* sender);
    void callPlay(engine::Node* sender);
    // A short note over the carousel: this level cannot be played yet.
    // Shows `text` in its own place under the level number, on a dark band;
    // it fades after `seconds` and goes at once when the carousel moves.
    void showNote(const std::string& text, float seconds = 2.0f);
    // The saved game was damaged at this start: one line on what was kept.
    void showSaveNote();
    void share(engine::Node* sender);
    void sound_item_clicked(engine::Node* sender);
    void HideAllButtons();
    void AddMenu();
    void UpdateProgressColor();
    void RestoreLabels();
    void DelayedSceneSwitch(float);
    void onKeyReleased(const engine::KeyEvent& e);
    void SetSoundButtonImage(const char* picture);

    engine::Size visibleSize{0.0f, 0.0f};
    int selectedLevel = 1;  // 1-based
    bool popupOpen = false;
    // Set once play has started the switch to the game, so a second press
    // (a quick double tap, a repeated Enter) cannot start another.
    bool leaving = false;

    engine::MenuItemImage* playButton = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* prevButton = nullptr;
    engine::Menu* bottomMenu = nullptr;  // play and sound
    engine::Menu* topMenu = nullptr;     // share, arrows and free coins
    engine::Vec2 soundButtonTarget;      // where the sound button comes to rest
    engine::Sprite* emptyStars[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* stars[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* lockSprite = nullptr;
    engine::Label* playLabel = nullptr;
    engine::ProgressTimer* fuelGauge = nullptr;
    engine::Label* fuelReadout = nullptr;  // the fuel as a number, on the gauge
    engine::TouchListener* touchListener = nullptr;
    engine::KeyListener* keyListener = nullptr;

    // ---- Coins, bonus, rewards (menu/MenuCoins.cpp) ---------------------
    void AddCoinsMenu();
    void CoinsClicked(engine::Node* sender);
    void FreeCoinsClicked(engine::Node* sender);
    void HideFreeCoins();
    void UpdateCoinBy1();
    void PlayCoinFillSound();
    void ShowDailyBonusPopup();
    // The 0.5 s refresh: the fuel gauge, the reward waited for, the bonus.
    void UpdateProgress(float);
    // Closes whatever popup is up (a touch anywhere, the back key).
    void ClosePopups();
    void BuildCoinHelpPopup();
    void AddFreeCoinsButton();
    // Shows the daily bonus, pays it and restarts its clock.
    void GrantDailyBonus();
    void ShowCoinCount();

    engine::MenuItemImage* coinButton = nullptr;
    engine::Vec2 coinButtonHome;  // where thrown coins land
    engine::Menu* coinMenu = nullptr;
    engine::Label* coinCountLabel = nullptr;
    int shownCoins = 0;  // the balance this screen last showed, or found when built
    engine::Label* coinsLabel = nullptr;
    engine::MenuItemImage* freeCoinsButton = nullptr;
    engine::Sprite* coinHelpPopup = nullptr;
    engine::Sprite* bonusPopup = nullptr;
    double bonusStamp = 0.0;  // the screen's copy of "nextBonusMins"

    // ---- Win animation (menu/MenuWinAnimation.cpp) ----------------------
    void StartWinAnimation();
    void AnimateWinAnimation(float);
    void PlaySound(const std::string& file);
    void AnimOver(float);
};
