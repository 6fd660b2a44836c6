// The level-select screen: set-up, the carousel and its controls.

#include "menu/MenuLayer.h"

#include <cstdio>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "level/LevelCatalogue.h"
#include "level/LevelRecord.h"
#include "menu/MenuWidgets.h"
#include "ui/BreakReport.h"
#include "ui/FuelReadout.h"
#include "ui/GameText.h"
#include "platform/LocalizationManager.h"
#include "platform/NativeUtils.h"
#include "state/GameManager.h"

using engine::Vec2;
using menuwidgets::kCentre;
using menuwidgets::kMiddle;
using menuwidgets::kSlideDistance;
using menuwidgets::kSlideSeconds;
using menuwidgets::slideIn;

namespace {

const float kStarsY = 82.0f;
const float kStarSpacing = 175.0f;
const float kNameY = 220.0f;
const float kNoteY = 350.0f;
const float kEdgeGap = 12.0f;

// A win still waiting to be shown also rules out a first-time player, even when level 1 has no
// stars on record.
bool firstTimePlayer(GameManager* gm) { return gm->GetStarsForLevel(1) == 0 && gm->pendingWinStars == 0; }

bool isUnlocked(GameManager* gm, int level) {
    // Levels count from 1 and records from 0, so level 7 reads levelRecords[6]. The range check
    // has to come before that access.
    if (level < 1 || level > GameManager::kLevelCount) return false;
    return LevelRecord::field(gm->levelRecords[level - 1], LevelRecord::kUnlocked) == 1;
}

} // namespace

// Returns null when init() reports failure or a picture is missing, and deletes the layer in both
// cases. Callers must test the result before using it. On success the layer is handed to the
// scene.
engine::Scene* MenuLayer::createScene() {
    auto* layer = new MenuLayer();
    try {
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
    } catch (const engine::MissingAsset& e) {
        std::fprintf(stderr, "spanwright: the level-select screen lacks %s\n", e.what());
        delete layer;
        return nullptr;
    }
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

MenuLayer::MenuLayer() = default;
MenuLayer::~MenuLayer() = default;

bool MenuLayer::init() {
    GameManager* gm = GameManager::MyApplication();
    std::string error;
    // The star and lock sprites below are looked up by frame name, so the sheet has to be loaded
    // before them. A sheet that is already present is not read again.
    if (!engine::SpriteFrameCache::instance().hasSheet("ss.plist") &&
        !engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) {
        std::fprintf(stderr, "spanwright: %s\n", error.c_str());
        return false;
    }
    visibleSize = engine::Director::instance().getVisibleSize();
    const float W = visibleSize.width, H = visibleSize.height;

    engine::Sprite* background = engine::Sprite::create("background.jpg");
    background->setPosition(W / 2, H / 2);
    const engine::Size bs = background->getContentSize();
    // The two axes are scaled separately, so the picture fills the screen even if its proportions
    // change. An empty picture would otherwise divide by zero.
    if (bs.width > 0 && bs.height > 0) {
        background->setScaleX(W / bs.width);
        background->setScaleY(H / bs.height);
    }
    addChild(background);

    // lastPlayedLevel counts from 0, so a stored 4 opens the screen on level 5. A value outside
    // the levels falls back to level 1.
    selectedLevel = gm->lastPlayedLevel + 1;
    if (selectedLevel < 1 || selectedLevel > GameManager::kLevelCount) selectedLevel = 1;

    for (int i = 0; i < 3; ++i) {
        emptyStars[i] = engine::Sprite::createWithSpriteFrameName("nostar.png");
        // With i - 1 as the factor, the stars stand at -175, 0 and +175 from the middle.
        emptyStars[i]->setPosition(W / 2 + kStarSpacing * static_cast<float>(i - 1), kStarsY);
        if (firstTimePlayer(gm)) emptyStars[i]->setVisible(false);
        addChild(emptyStars[i]);
    }

    engine::Label* name =
        gametext::caption(LevelCatalogue::stageName(selectedLevel), 60, {W, 60}, kCentre, kMiddle);
    name->setPosition(W / 2, kNameY);
    addChild(name, 0, kNameLabelTag);
    // Waits one screen to the right for the slide after a win.
    engine::Label* nextName =
        gametext::caption(LevelCatalogue::stageName(selectedLevel + 1), 60, {W, 60}, kCentre, kMiddle);
    nextName->setPosition(W + W / 2, kNameY);
    addChild(nextName, 0, kNextNameLabelTag);

    engine::Label* number = gametext::caption(std::to_string(selectedLevel), 60, {W, 70}, kCentre, kMiddle);
    number->setPosition(W / 2, H - 70);
    addChild(number, 0, kNumberLabelTag);

    for (int i = 0; i < 3; ++i) {
        stars[i] = engine::Sprite::createWithSpriteFrameName("star.png");
        // Each filled star takes the place of its empty one and stays hidden until the level's
        // result is known; UpdateScreen decides which to show.
        stars[i]->setPosition(emptyStars[i]->getPosition());
        stars[i]->setVisible(false);
        addChild(stars[i]);
    }
    lockSprite = engine::Sprite::createWithSpriteFrameName("lockicon.png");
    lockSprite->setPosition(W / 2, kStarsY);
    lockSprite->setVisible(false);
    addChild(lockSprite);

    if (gm->isSoundOn()) gm->playMusic("ambler.mp3");

    BuildCoinHelpPopup();
    // The flag lives in GameManager and outlasts this screen. Clearing it and taking the present
    // balance as the baseline keeps a new menu from waiting for a video started on an earlier one.
    gm->freeCoinsPending = false;
    shownCoins = gm->coins();

    // The buttons, gauge and touch listener do not exist during this half second, which is why
    // code reachable earlier, such as the key handler, checks for null.
    scheduleOnce([this](float dt) { LoadUI(dt); }, 0.5f, "LoadUI");
    // The minute after which the next bonus is due, on the same clock as GetSystemTimeinMins.
    bonusStamp = gm->getGameDataDouble("nextBonusMins");
    return true;
}

void MenuLayer::showSaveNote() {
    LocalizationManager* texts = LocalizationManager::GetInstance();
    // Long enough to read while the controls slide in.
    const float seconds = 5.0f;
    switch (GameManager::MyApplication()->takeSaveAtStart()) {
    case GameManager::SaveAtStart::Read: break;
    case GameManager::SaveAtStart::KeptTheSaveBefore: showNote(texts->GetLocalizedString("SaveKeptBefore"), seconds); break;
    case GameManager::SaveAtStart::KeptWhatStillRead: showNote(texts->GetLocalizedString("SaveKeptWhatReads"), seconds); break;
    case GameManager::SaveAtStart::Lost: showNote(texts->GetLocalizedString("SaveLost"), seconds); break;
    }
}

void MenuLayer::onEnter() {
    engine::Layer::onEnter();
    auto l = std::make_unique<engine::KeyListener>();
    l->owner = this;
    // The callback captures this layer, so onExit must remove the listener; the pointer is kept
    // for that.
    l->onKeyReleased = [this](const engine::KeyEvent& e) { onKeyReleased(e); };
    keyListener = engine::Director::instance().eventDispatcher().addKeyListener(std::move(l));
}

void MenuLayer::onExit() {
    engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
    engine::Layer::onExit();
    if (keyListener) events.removeKeyListener(keyListener);
    keyListener = nullptr;
    // Drops whatever is still waiting: the LoadUI delay, the half-second refresh, and the fallback
    // in DelayedSceneSwitch that would otherwise replace the new scene with a menu.
    unscheduleAllCallbacks();
    // Still null if the screen is left before LoadUI has run, as the touch listener is added
    // there.
    if (touchListener) events.removeTouchListener(touchListener);
    touchListener = nullptr;
}

void MenuLayer::LoadUI(float) {
    GameManager* gm = GameManager::MyApplication();
    // A waiting win goes to StartWinAnimation, and this branch adds no menu itself. Otherwise the
    // screen is filled in and its controls are added at once.
    if (gm->pendingWinStars > 0) {
        StartWinAnimation();
    } else {
        UpdateScreen();
        // The coin display stays away until level 1 has at least one star.
        if (gm->GetStarsForLevel(1) >= 1) AddCoinsMenu();
        AddMenu();
        if (gm->GetStarsForLevel(1) == 0) {
            // A new player is shown where to start.
            for (engine::Sprite* s : emptyStars) s->setVisible(false);
            engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
            arrow->setPosition(visibleSize.width - 200, 200);
            arrow->setRotation(-45.0f);
            addChild(arrow, 1, kHintArrowTag);
            // Each cycle takes 0.6 seconds and moves 40 out and 40 back, so the arrow does not
            // drift however long it repeats.
            arrow->runAction(engine::repeatForever(
                engine::sequence(engine::moveBy(0.2f, {40, -40}), engine::delayTime(0.1f),
                                 engine::moveBy(0.2f, {-40, 40}), engine::delayTime(0.1f))));
        }
    }
    auto l = std::make_unique<engine::TouchListener>();
    l->priority = -10;
    l->owner = this;
    // Popups have no close button; the end of a touch closes whichever is open.
    l->onTouchesEnded = [this](const engine::Touches&) {
        if (popupOpen) ClosePopups();
    };
    touchListener = engine::Director::instance().eventDispatcher().addTouchListener(std::move(l));
    // After UpdateScreen, which takes any note away.
    showSaveNote();
}

void MenuLayer::UpdateScreen() {
    GameManager* gm = GameManager::MyApplication();
    // A note about the level left behind does not stay for the next one.
    removeChildByTag(kNoteTag, true);
    // The cast gives null both for a missing child and for one that is not a label, and the update
    // is then skipped.
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(kNameLabelTag)))
        name->setString(LevelCatalogue::stageName(selectedLevel));
    if (auto* number = dynamic_cast<engine::Label*>(getChildByTag(kNumberLabelTag)))
        number->setString(std::to_string(selectedLevel));
    // Everything is hidden first, so only the chosen branch below decides what shows and nothing
    // remains from the level shown before.
    for (int i = 0; i < 3; ++i) {
        stars[i]->setVisible(false);
        emptyStars[i]->setVisible(false);
    }
    lockSprite->setVisible(false);
    if (isUnlocked(gm, selectedLevel)) {
        const int s = gm->GetStarsForLevel(selectedLevel);
        for (int i = 0; i < 3; ++i) {
            emptyStars[i]->setVisible(true);
            // With 2 stars the first two places are filled and the third stays empty. A value
            // above 3 fills none.
            stars[i]->setVisible(s >= i + 1 && s <= 3);
        }
    } else {
        lockSprite->setVisible(true);
    }
}

void MenuLayer::next(engine::Node*) {
    // Once leaving is set, the selection must stand still: callPlay has already stored the chosen
    // level.
    if (popupOpen || leaving) return;
    GameManager::MyApplication()->playButtonTouchSound();
    // Wraps round, so the last level is followed by level 1.
    selectedLevel = selectedLevel >= GameManager::kLevelCount ? 1 : selectedLevel + 1;
    UpdateScreen();
}

void MenuLayer::prev(engine::Node*) {
    if (popupOpen || leaving) return;
    GameManager::MyApplication()->playButtonTouchSound();
    // The mirror of next(): level 5 goes to 4, and level 1 goes to the last level.
    selectedLevel = selectedLevel <= 1 ? GameManager::kLevelCount : selectedLevel - 1;
    UpdateScreen();
}

void MenuLayer::callPlay(engine::Node*) {
    if (popupOpen || leaving) return;
    GameManager* gm = GameManager::MyApplication();
    LocalizationManager* texts = LocalizationManager::GetInstance();
    // A locked level ends here, before leaving is set or a button moves, so the player can go on
    // browsing.
    if (!isUnlocked(gm, selectedLevel)) {
        gm->PlayGameSound("incorrect.mp3");
        // Levels open one after the other: winning the one before opens this one.
        showNote(fillText(texts->GetLocalizedString("LockedLevel"), {{"level", std::to_string(selectedLevel - 1)}}));
        return;
    }
    // Set before the delayed switch is scheduled, so a second press during the slide cannot start
    // another.
    leaving = true;
    HideAllButtons();
    gm->playButtonTouchSound();
    // Stored counting from 0, the form init() reads back. A menu rebuilt after a failed switch
    // therefore opens on the same level.
    gm->lastPlayedLevel = selectedLevel - 1;
    gm->SaveGameLooseVars();
    // The delay gives the slides begun by HideAllButtons time to be seen before the screen
    // changes.
    scheduleOnce([this](float dt) { DelayedSceneSwitch(dt); }, 0.3f, "DelayedSceneSwitch");
}

void MenuLayer::showNote(const std::string& text, float seconds) {
    // Only one note is kept at a time. The old band's timer runs on the band itself and so goes
    // with it.
    removeChildByTag(kNoteTag, true);
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    // Between the level number and its name, in a band of its own, in cream
    // rather than the name's blue, so the two never read as one.
    auto* band = engine::LayerColor::create({23, 38, 58, 200}, visible.width, 56);
    // The band is 56 high, so taking off half of it centres it on kNoteY: it covers 322 to 378.
    band->setPosition(0, kNoteY - 28);
    // Without this the fade below would act on the band alone and leave the text at full strength.
    band->setCascadeOpacityEnabled(true);
    engine::Label* note = gametext::caption(text, 30, {visible.width - 40, 56}, kCentre, kMiddle);
    note->setTextColor({253, 246, 227});
    note->setPosition(visible.width / 2, 28);
    band->addChild(note);
    addChild(band, 50, kNoteTag);
    // The action runs on the band it captures, so the plain pointer is used only while that band
    // is still there.
    band->runAction(engine::sequence(engine::delayTime(seconds), engine::fadeOut(0.5f),
                                     engine::callFunc([band] { band->removeFromParent(); })));
}

void MenuLayer::DelayedSceneSwitch(float) {
    GameManager::MyApplication()->SwitchState(GameManager::kGameScreen);
    // Leaving cancels this. Still here after the slide: the level could not
    // be built, and the player gets a fresh menu back instead of no buttons.
    scheduleOnce([](float) {
        // Should the new menu fail to build as well, createScene returns null and the present
        // screen stays.
        if (engine::Scene* menu = createScene()) engine::Director::instance().replaceScene(menu);
    }, 1.0f, "SwitchFailed");
}

void MenuLayer::share(engine::Node*) {
    if (popupOpen) return;
    GameManager::MyApplication()->playButtonTouchSound();
    NativeUtils::showShare(0);
}

void MenuLayer::sound_item_clicked(engine::Node*) {
    if (popupOpen) return;
    GameManager* gm = GameManager::MyApplication();
    if (gm->isSoundOn()) {
        // The flag is switched before saveSoundStatus, which comes last on both paths.
        gm->soundOn = false;
        gm->stopMusic();
        SetSoundButtonImage("nosound.png");
    } else {
        gm->playButtonTouchSound();
        gm->soundOn = true;
        gm->playMusic("ambler.mp3");
        SetSoundButtonImage("sound.png");
    }
    gm->playButtonTouchSound();
    gm->saveSoundStatus();
}

void MenuLayer::SetSoundButtonImage(const char* picture) {
    if (!soundButton || !bottomMenu) return;
    // A button keeps its pictures for life, so the switch gets a new one in
    // the old one's place, finishing any slide the old one was making.
    engine::MenuItemImage* fresh =
        menuwidgets::button(picture, "nosound.png", 0.8f, [this](engine::Node* s) { sound_item_clicked(s); });
    // Takes over the old button's present position, which may be partway through a slide; the
    // moveTo then covers what is left to soundButtonTarget.
    fresh->setPosition(soundButton->getPosition());
    if (soundButton->getNumberOfRunningActions() > 0)
        fresh->runAction(engine::moveTo(kSlideSeconds / 2, soundButtonTarget));
    bottomMenu->removeChild(soundButton);
    bottomMenu->addItem(fresh);
    soundButton = fresh;
}

void MenuLayer::HideAllButtons() {
    // Buttons that were never added are null and skipped; the free-coins button, for one, exists
    // only under certain conditions.
    auto slide = [](engine::Node* n, Vec2 by) {
        if (n) n->runAction(engine::moveBy(kSlideSeconds, by));
    };
    // AddCoinsMenu creates the button and both labels together, so one check covers all three.
    if (coinButton) {
        slide(coinButton, {-kSlideDistance, -kSlideDistance});
        slide(coinCountLabel, {-kSlideDistance, -kSlideDistance});
        slide(coinsLabel, {-kSlideDistance, -kSlideDistance});
    }
    slide(playButton, {kSlideDistance, -kSlideDistance});
    slide(fuelGauge, {kSlideDistance, -kSlideDistance});
    slide(playLabel, {kSlideDistance, -kSlideDistance});
    slide(shareButton, {0, kSlideDistance});
    slide(soundButton, {-kSlideDistance, 0});
    // The target moves along with the button. A picture swapped during the slide then carries on
    // off the screen instead of coming back.
    if (soundButton) soundButtonTarget = soundButtonTarget + Vec2(-kSlideDistance, 0);
    slide(freeCoinsButton, {0, kSlideDistance});
}

// The order matters here: the share button and topMenu come before the free-coins button that
// needs them, and the gauge comes before the refresh that updates it.
void MenuLayer::AddMenu() {
    GameManager* gm = GameManager::MyApplication();
    const float W = visibleSize.width, H = visibleSize.height;

    // The play button's centre sits on the lower right corner; the quarter
    // on screen is the button.
    playButton = menuwidgets::button("fuelbg.png", "fuelbg.png", 1.0f, [this](engine::Node* s) { callPlay(s); });
    slideIn(playButton, {W, 0}, {kSlideDistance, -kSlideDistance});

    shareButton = menuwidgets::button("share.png", "share.png", 0.8f, [this](engine::Node* s) { share(s); });
    const engine::Size ss = shareButton->getContentSize();
    slideIn(shareButton, {W - kEdgeGap - ss.width / 2, H - kEdgeGap - ss.height / 2}, {0, kSlideDistance});

    if (gm->isSoundOn()) gm->playMusic("ambler.mp3");
    soundButton = menuwidgets::button(gm->isSoundOn() ? "sound.png" : "nosound.png", "nosound.png", 0.8f,
                                      [this](engine::Node* s) { sound_item_clicked(s); });
    const engine::Size sos = soundButton->getContentSize();
    soundButtonTarget = {kEdgeGap + sos.width / 2, H - kEdgeGap - sos.height / 2};
    slideIn(soundButton, soundButtonTarget, {-kSlideDistance, 0});

    nextButton = menuwidgets::button("next.png", "next.png", 0.8f, [this](engine::Node* s) { next(s); });
    nextButton->setPosition(W - 120, 190);
    prevButton = menuwidgets::button("prev.png", "prev.png", 0.8f, [this](engine::Node* s) { prev(s); });
    prevButton->setPosition(120, 190);

    // Play and sound have a menu of their own, so hiding topMenu for a first-time player takes
    // away share, next and previous but leaves these two.
    bottomMenu = engine::Menu::create({playButton, soundButton});
    bottomMenu->setPosition(0, 0);
    addChild(bottomMenu);

    topMenu = engine::Menu::create({shareButton, nextButton, prevButton});
    topMenu->setPosition(0, 0);
    addChild(topMenu);
    // Offered only when a video is reported ready and this offer has not been used yet.
    if (gm->getGameDataBoolean("RewardVideoCached") && !gm->freeCoinsTaken) AddFreeCoinsButton();
    if (firstTimePlayer(gm)) topMenu->setVisible(false);

    fuelGauge = engine::ProgressTimer::create(engine::Sprite::create("fuelover.png"));
    // The same mapping as in UpdateProgress, so the gauge does not jump at the first refresh.
    fuelGauge->setPercentage(static_cast<float>(75.0 + gm->fuel * 25.0 / 100.0));
    // Must be set before UpdateProgressColor, which passes it on to show the amount of fuel.
    fuelReadout = fuelreadout::add(fuelGauge);
    fuelreadout::addRunCost(fuelGauge, gm->fuelLossPerTry);
    UpdateProgressColor();
    slideIn(fuelGauge, {W, 0}, {kSlideDistance, -kSlideDistance});
    addChild(fuelGauge, 10);
    // Runs every half second until onExit drops it, and drives the gauge, the video payment and
    // the daily bonus.
    schedule([this](float dt) { UpdateProgress(dt); }, "UpdateProgress", 0.5f);

    playLabel = gametext::caption(LocalizationManager::GetInstance()->GetLocalizedString("play"), 30, {100, 32},
                                  engine::HAlign::Center, engine::VAlign::Top);
    playLabel->setRotation(-40.0f);
    slideIn(playLabel, {W - 70, 60}, {kSlideDistance, -kSlideDistance});
    addChild(playLabel, 1);

    // Left to the end, so the popup comes after the controls. Granting also moves bonusStamp a day
    // on, so the refresh does not grant the same bonus again.
    if (gm->bonusAvailable) GrantDailyBonus();
}

void MenuLayer::UpdateProgressColor() {
    if (!fuelGauge) return;
    fuelreadout::show(fuelReadout, GameManager::MyApplication()->fuel);
    const double fuel = GameManager::MyApplication()->fuel;
    // The limits belong to the lower band: exactly 50 already shows orange and exactly 20 already
    // shows red.
    if (fuel > 50) fuelGauge->setColor({124, 171, 216});
    else if (fuel > 20) fuelGauge->setColor({227, 148, 49});
    else fuelGauge->setColor({180, 30, 30});
}

// Puts the labels back where init() placed them: the current name in the middle, the next one a
// screen to the right, ready for another slide. The name and number are rewritten from
// selectedLevel, while the next name keeps its text.
void MenuLayer::RestoreLabels() {
    const float W = visibleSize.width, H = visibleSize.height;
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(kNameLabelTag))) {
        name->setPosition(W / 2, kNameY);
        name->setString(LevelCatalogue::stageName(selectedLevel));
    }
    if (engine::Node* nextName = getChildByTag(kNextNameLabelTag)) nextName->setPosition(W + W / 2, kNameY);
    if (auto* number = dynamic_cast<engine::Label*>(getChildByTag(kNumberLabelTag))) {
        number->setPosition(W / 2, H - 70);
        number->setString(std::to_string(selectedLevel));
    }
    // Levels 1 and 2 are left out, so the first call comes with level 3.
    if (selectedLevel > 2) NativeUtils::showAd(1);
}

void MenuLayer::onKeyReleased(const engine::KeyEvent& e) {
    // The desktop's keys press the buttons, and only the buttons on show.
    auto onShow = [](engine::MenuItemImage* b) { return b && b->isVisibleInTree(); };
    switch (e.code) {
        case engine::KeyCode::Back:
            // Back first closes an open popup; only with none open does it go on to showAd.
            if (popupOpen) ClosePopups();
            else NativeUtils::showAd(2);
            break;
        case engine::KeyCode::Left:
            // The keys go through the same handlers as touches, so the popupOpen and leaving
            // checks hold for them too.
            if (onShow(prevButton)) prev(prevButton);
            break;
        case engine::KeyCode::Right:
            if (onShow(nextButton)) next(nextButton);
            break;
        case engine::KeyCode::Enter:
            if (onShow(playButton)) callPlay(playButton);
            break;
        default:
            break;
    }
}
