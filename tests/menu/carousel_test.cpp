// The level-select carousel: what a player sees, browsing, the locks, play,
// the fuel gauge, the sound switch and the desktop's keys.

#include <cstdio>

#include "engine/files.h"
#include "engine/store.h"
#include "level/LevelCatalogue.h"
#include "menu_fixture.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"

namespace {

// Looks only at the direct children of the running scene. Null means that there is no scene or
// that none of those children is a game, as on the menu screen.
GameScene* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* n : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(n)) return g;
    return nullptr;
}

} // namespace

TEST_F(MenuTest, ABrandNewPlayerSeesLevelOneAndAnArrowAtPlayOnly) {
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_EQ(text(menu, MenuLayer::kNumberLabelTag), "1");
    EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(1));
    EXPECT_EQ(shownStars(menu), "...") << "neither stars nor empty stars";
    // The two are absent in different ways: topMenu is built but hidden, while coinButton is not
    // built at all. Code that moves or taps the coin button has to allow for null.
    ASSERT_NE(menu->topMenu, nullptr);
    EXPECT_FALSE(menu->topMenu->isVisible()) << "no share or arrows";
    EXPECT_EQ(menu->coinButton, nullptr) << "no coin counter";
    ASSERT_NE(menu->playButton, nullptr);
    EXPECT_TRUE(menu->playButton->isVisibleInTree());

    engine::Node* arrow = menu->getChildByTag(MenuLayer::kHintArrowTag);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getRotation(), -45.0f);
    // It bounces towards the play button in the lower right corner and back.
    const engine::Vec2 start = arrow->getPosition();
    // The y axis points up, so moving towards the lower right corner means a larger x and a
    // smaller y. After 0.2 s the arrow is more than 20 away on both axes, and after 0.6 s in all
    // it is back within 1 of its start.
    advance(0.2);
    EXPECT_GT(arrow->getPositionX(), start.x + 20);
    EXPECT_LT(arrow->getPositionY(), start.y - 20);
    advance(0.4);
    EXPECT_NEAR(arrow->getPositionX(), start.x, 1.0f);
    EXPECT_NEAR(arrow->getPositionY(), start.y, 1.0f);
}

TEST_F(MenuTest, APlayerWithAStarGetsTheArrowsShareAndCoinsButNoHint) {
    // The entries are stars per level, starting with level 1, so this player has two stars on
    // level 1.
    setProgress({2});
    setCoins(17);
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_EQ(shownStars(menu), "**o");
    EXPECT_TRUE(menu->topMenu->isVisible());
    ASSERT_NE(menu->coinCountLabel, nullptr);
    EXPECT_EQ(menu->coinCountLabel->getString(), "17");
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kHintArrowTag), nullptr);
    // Everything has slid home: the play button's centre on the lower right corner.
    EXPECT_EQ(menu->playButton->getPosition(), engine::Vec2(1024, 0));
    EXPECT_EQ(menu->fuelGauge->getPosition(), engine::Vec2(1024, 0));
    const engine::Size coin = menu->coinButton->getContentSize();
    // The position is the button's centre, so half its size is added to margins of 12 and 17. A
    // button of 100 by 40 would be expected at (62, 37).
    EXPECT_EQ(menu->coinButton->getPosition(), engine::Vec2(12 + coin.width / 2, 17 + coin.height / 2));
}

TEST_F(MenuTest, PlayOnALockedLevelSaysWhatOpensItAndStays) {
    // Level 1 is won, which opens level 2. Level 3 stays locked until level 2 is won too.
    setProgress({3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    menu->next(nullptr);
    menu->next(nullptr);  // level 3: locked
    ASSERT_EQ(shownStars(menu), "... locked");
    const engine::Vec2 playAt = menu->playButton->getPosition();
    // Drops the clicks made by browsing, so that the list below holds only what the tap on play
    // causes.
    audio->clearCalls();

    // The play button's centre lies on the corner (1024, 0), so only a quarter of it is on screen.
    // The tap goes 60 inwards on both axes to hit that part.
    tapAt({1024 - 60, 60});
    // Longer than the 0.3 s wait and the 0.5 s slide of a real start, so a change of screen begun
    // by mistake would be over by now and show up below.
    advance(1.5);
    EXPECT_EQ(effects(), std::vector<std::string>{"incorrect.mp3"});
    EXPECT_EQ(running(), menu) << "no game screen";
    EXPECT_EQ(menu->playButton->getPosition(), playAt) << "the controls stay";
    EXPECT_EQ(gm->lastPlayedLevel, 0);

    // The note names the level to win, in a place of its own.
    engine::Node* note = menu->getChildByTag(MenuLayer::kNoteTag);
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->getChildren().size(), 1u);
    auto* line = dynamic_cast<engine::Label*>(note->getChildren()[0]);
    ASSERT_NE(line, nullptr);
    std::string expected = LocalizationManager::GetInstance()->GetLocalizedString("LockedLevel");
    // The 7 is the length of "{level}". The number put in is 2, the level before the locked one.
    // Building the text from the localized string keeps the test independent of the language.
    if (size_t at = expected.find("{level}"); at != std::string::npos) expected.replace(at, 7, "2");
    EXPECT_EQ(line->getString(), expected);
    const engine::Rect name = menu->getChildByTag(MenuLayer::kNameLabelTag)->getBoundingBox();
    const engine::Rect band = note->getBoundingBox();
    // The note may lie above or below the name, but their vertical ranges must not overlap.
    EXPECT_TRUE(band.getMinY() >= name.getMaxY() || band.getMaxY() <= name.getMinY()) << "apart from the name";
    // Browsing on takes the note away at once.
    menu->next(nullptr);
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kNoteTag), nullptr);
}

// A save found damaged at the start is told once, in one line over the
// carousel, with what the game went on from.
TEST_F(MenuTest, ADamagedSaveIsToldOnceWithWhatWasKept) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    const std::string path = store.path();
    struct Case {
        const char* what;
        bool goodBackup;
        const char* damaged;
        const char* key;
    };
    // What is kept depends on the backup first. The same unreadable text gives SaveKeptBefore when
    // a good backup exists and SaveLost when there is none. In between, a file without a backup
    // but with an entry that still reads gives SaveKeptWhatReads.
    const Case cases[] = {
        {"a good backup", true, "garbage\n", "SaveKeptBefore"},
        {"entries that still read", false, "spanwright-store 1\ni currentCoins 5\n", "SaveKeptWhatReads"},
        {"nothing that reads", false, "garbage\n", "SaveLost"},
    };
    for (const Case& c : cases) {
        // The backup of an earlier case would otherwise rescue the cases that are meant to have
        // none.
        std::remove(store.backupPath().c_str());
        if (c.goodBackup) {
            // Two saves: the first becomes the backup of the second.
            store.setInt("marker", 1);
            ASSERT_TRUE(store.flush());
            store.setInt("marker", 2);
            ASSERT_TRUE(store.flush());
        }
        // Written straight to the file, past the store, which learns of the damage only when it
        // reloads.
        ASSERT_TRUE(engine::Files::writeFileAtomic(path, c.damaged));
        // Anything the two loads print to stderr is captured and thrown away, to keep the test's
        // output readable.
        testing::internal::CaptureStderr();
        // The store has to reread the file before the game manager loads its data from the store.
        store.reload();
        gm->LoadGameData();
        testing::internal::GetCapturedStderr();

        MenuLayer* menu = open();
        ASSERT_NE(menu, nullptr);
        engine::Node* note = menu->getChildByTag(MenuLayer::kNoteTag);
        ASSERT_NE(note, nullptr) << c.what;
        ASSERT_EQ(note->getChildren().size(), 1u);
        auto* line = dynamic_cast<engine::Label*>(note->getChildren()[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getString(), LocalizationManager::GetInstance()->GetLocalizedString(c.key)) << c.what;

        // Ends the first screen so that the next open builds a new one. Nothing is reloaded in
        // between, so the missing note shows that telling it once used it up.
        engine::Director::instance().end();
        menu = open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getChildByTag(MenuLayer::kNoteTag), nullptr) << c.what << ": told once";
        engine::Director::instance().end();
    }
    // The next test starts from a store that read well.
    ASSERT_TRUE(store.flush());
    // The flush has to come before this: it replaces the damaged text on disk, which would
    // otherwise be read again.
    store.reload();
    gm->LoadGameData();
}

TEST_F(MenuTest, TheArrowsWrapAroundAtBothEnds) {
    setProgress({3, 3});
    struct Case {
        int from;
        bool forward;
        int to;
    } cases[] = {{1, false, 50}, {50, true, 1}, {1, true, 2}, {50, false, 49}};
    for (const Case& c : cases) {
        // The screen opens on the level after the last played one, so 0 opens level 1 and 49 opens
        // level 50.
        gm->lastPlayedLevel = c.from - 1;
        MenuLayer* menu = open();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->selectedLevel, c.from);
        audio->clearCalls();
        tap(c.forward ? menu->nextButton : menu->prevButton);
        // Only levels 1 and 2 are won, yet the arrows reach 49 and 50: locks stop play, not
        // browsing.
        EXPECT_EQ(menu->selectedLevel, c.to) << c.from;
        EXPECT_EQ(text(menu, MenuLayer::kNumberLabelTag), std::to_string(c.to));
        EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(c.to));
        EXPECT_EQ(effects(), std::vector<std::string>{"menuclick.mp3"});
    }
}

TEST_F(MenuTest, TheSelectedLevelFollowsTheLastPlayedOne) {
    // With 49 levels won, level 50 is open as well.
    setProgress(std::vector<int>(49, 3));
    // The level shown is the last played one plus 1, kept within 1 to 50. After 50 there is no
    // level 51, so the carousel starts again at 1, and a senseless -4 also ends up at 1.
    struct Case {
        int lastPlayed;
        int shown;
    } cases[] = {{49, 50}, {50, 1}, {6, 7}, {-4, 1}};
    for (const Case& c : cases) {
        gm->lastPlayedLevel = c.lastPlayed;
        MenuLayer* menu = open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->selectedLevel, c.shown) << c.lastPlayed;
        EXPECT_EQ(text(menu, MenuLayer::kNumberLabelTag), std::to_string(c.shown));
    }
}

TEST_F(MenuTest, StarsAndLocksFollowEachLevelsRecord) {
    setProgress({3, 1, 2});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    // Level 4 has no stars but follows a won level, so it is open and shows three empty stars.
    // Levels 5 and 6 are locked because the level before them is not won.
    const char* expected[] = {"***", "*oo", "**o", "ooo", "... locked", "... locked"};
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(shownStars(menu), expected[level - 1]) << "level " << level;
        menu->next(nullptr);
    }
}

TEST_F(MenuTest, TheGaugeShowsTheFuelInItsQuarterAndItsTint) {
    setProgress({3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    // The fuels come in pairs around the two tint changes: 51 and 50, then 21 and 20. The limit
    // itself belongs to the lower tint, so exactly 50 is already orange and exactly 20 already
    // red.
    struct Case {
        double fuel;
        engine::Color3B tint;
    } cases[] = {
        {100, {124, 171, 216}}, {51, {124, 171, 216}}, {50, {227, 148, 49}},
        {21, {227, 148, 49}},   {20, {180, 30, 30}},   {0, {180, 30, 30}},
    };
    for (const Case& c : cases) {
        gm->fuel = c.fuel;
        // The time stamp is moved to the present together with the fuel, so that the two belong to
        // the same moment.
        gm->fuelTime = GameManager::GetSystemTimeinMins();
        advance(0.5);  // the gauge is refreshed every half second
        // The gauge fills only the last quarter of its circle, so the fuel is squeezed into 75 to
        // 100 percent: 100 gives 100, 50 gives 87.5 and an empty tank gives 75.
        EXPECT_FLOAT_EQ(menu->fuelGauge->getPercentage(), static_cast<float>(75 + c.fuel / 4)) << c.fuel;
        EXPECT_EQ(menu->fuelGauge->getColor(), c.tint) << c.fuel;
    }
}

TEST_F(MenuTest, PlayGoesToThatLevelOnceAndLeavingItComesBack) {
    setProgress({3, 2});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    tap(menu->nextButton);
    ASSERT_EQ(menu->selectedLevel, 2);
    audio->clearCalls();

    tapAt({1024 - 60, 60});
    key(engine::KeyCode::Enter);  // a second press while leaving starts nothing more
    EXPECT_EQ(effects(), std::vector<std::string>{"menuclick.mp3"});
    // The value kept is one less than the level started. Opening the carousel adds 1 again, which
    // is why leaving level 2 shows level 2 at the end of this test.
    EXPECT_EQ(gm->lastPlayedLevel, 1);
    EXPECT_EQ(gm->getGameDataInt("lastPlayedLevel"), 1) << "saved at once";
    advance(0.3);
    // Every control slid off screen.
    EXPECT_EQ(menu->playButton->getPosition(), engine::Vec2(1024 + 300, -300));
    // The screen is 1024 by 576, so the share button has left over the top edge, and the sound and
    // coin buttons over the left one.
    EXPECT_GT(menu->shareButton->getPositionY(), 576);
    EXPECT_LT(menu->soundButton->getPositionX(), 0);
    EXPECT_LT(menu->coinButton->getPositionX(), 0);

    advance(1.0);  // the switch after 0.3 s, then the 0.5 s slide
    GameScene* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->levelNumber, 2);

    game->ActionHome(nullptr);
    advance(1.0);
    // Fetched again because coming home shows a menu screen anew; the pointer from the start of
    // the test must not be used after the switch.
    menu = running();
    ASSERT_NE(menu, nullptr) << "back on the level-select screen";
    EXPECT_EQ(menu->selectedLevel, 2);
}

TEST_F(MenuTest, TheSoundSwitchStopsAndStartsTheTune) {
    setProgress({3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->clearCalls();

    tap(menu->soundButton);
    EXPECT_FALSE(gm->soundOn);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The flag is changed before the click is asked for. Switching off is therefore silent, while
    // switching on below is heard.
    EXPECT_TRUE(effects().empty()) << "the click is not heard with the sound off";
    EXPECT_FALSE(gm->getGameDataBoolean("SoundStatus"));
    // The picture shows the present state, not what a tap would do.
    EXPECT_EQ(menu->soundButton->getNormalImage()->getFrameName(), "nosound.png");

    tap(menu->soundButton);
    EXPECT_TRUE(gm->soundOn);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->musicFile(), "ambler.mp3");
    EXPECT_EQ(effects(), std::vector<std::string>{"menuclick.mp3"});
    EXPECT_TRUE(gm->getGameDataBoolean("SoundStatus"));
    EXPECT_EQ(menu->soundButton->getNormalImage()->getFrameName(), "sound.png");
}

TEST_F(MenuTest, WithTheSoundOffTheScreenStartsNoMusic) {
    setProgress({3});
    // Set before the screen is opened, because the music is decided on while it opens.
    gm->soundOn = false;
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(menu->soundButton->getNormalImage()->getFrameName(), "nosound.png");
    // Turned back on by hand, since other tests here open the screen without setting the flag and
    // expect music.
    gm->soundOn = true;
}

TEST_F(MenuTest, ArrowKeysBrowseAndEnterPlaysLikeTheButtons) {
    setProgress({3, 3, 3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    key(engine::KeyCode::Left);
    // The keys wrap as the buttons do: Left goes from 1 to 50, and the two Rights go to 1 and then
    // 2.
    EXPECT_EQ(menu->selectedLevel, 50);
    key(engine::KeyCode::Right);
    key(engine::KeyCode::Right);
    EXPECT_EQ(menu->selectedLevel, 2);
    key(engine::KeyCode::Enter);
    advance(1.0);
    GameScene* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->levelNumber, 2);
}

TEST_F(MenuTest, ANewPlayersKeysCannotBrowsePastTheHiddenArrows) {
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    key(engine::KeyCode::Right);
    key(engine::KeyCode::Left);
    EXPECT_EQ(menu->selectedLevel, 1);
}

TEST_F(MenuTest, ButtonsAreIgnoredWhileAPopupShowsAndTheBackKeyClosesIt) {
    // Some progress is needed here: without it the coin button tapped below would not exist.
    setProgress({3, 3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    tap(menu->coinButton);
    ASSERT_TRUE(menu->popupOpen);
    EXPECT_TRUE(menu->coinHelpPopup->isVisible());
    // Forgets the sound of opening the popup, so that an empty list below means the four taps made
    // none.
    audio->clearCalls();

    tap(menu->nextButton);
    tap(menu->soundButton);
    tap(menu->shareButton);
    tapAt({1024 - 60, 60});
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_TRUE(gm->soundOn);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(menu->popupOpen) << "a touch on a button is the button's";

    key(engine::KeyCode::Back);
    // The flag and the popup's visibility have to change together: the flag is what holds the
    // buttons back, so a popup hidden with the flag still set would leave the screen dead to taps.
    EXPECT_FALSE(menu->popupOpen);
    EXPECT_FALSE(menu->coinHelpPopup->isVisible());
    key(engine::KeyCode::Back);  // nothing to close: the screen stays
    EXPECT_EQ(running(), menu);
}
