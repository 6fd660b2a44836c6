// The level-select screen's coins: the win animation and what it pays, the
// daily bonus, the coin help and the free coins of a rewarded video.

#include <fstream>
#include <sstream>

#include "engine/files.h"
#include "engine/sprite.h"
#include "level/LevelCatalogue.h"
#include "menu_fixture.h"
#include "physics/ConnType.h"
#include "platform/JavaHost.h"
#include "scene/GameScene.h"

namespace {

// Thrown coins are recognised by their frame name alone, and only among the menu's direct
// children. The dynamic_cast gives null for a child that is no sprite, and the && keeps it from
// being asked for a frame.
int thrownCoins(MenuLayer* menu) {
    int n = 0;
    for (engine::Node* c : menu->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(c);
        n += s && s->getFrameName() == "coinanimated.png";
    }
    return n;
}

// Analytics events the desktop's Java side recorded for `level`.
int analyticsEventsFor(int level) {
    // The file keeps the events of earlier cases, so callers compare the count before and after an
    // action. If it cannot be opened, the text stays empty and the count is 0.
    std::ifstream f(engine::Files::dataFolder() + "/analytics.jsonl");
    std::stringstream all;
    all << f.rdbuf();
    const std::string text = all.str();
    // The comma closes the number: without it, a search for level 5 would count level 50 too.
    const std::string event = "\"event\":\"SubmitAnaltyics\",\"level\":" + std::to_string(level) + ",";
    int n = 0;
    for (size_t at = text.find(event); at != std::string::npos; at = text.find(event, at + 1)) ++n;
    return n;
}

} // namespace

// What the run does when it improves a level's stars.
class WinTest : public MenuTest {
protected:
    // Levels count from 1 here and from 0 in the records, so level 7 updates index 6. Call this
    // after setProgress, which overwrites all the records, and before open, because the screen
    // takes the win to celebrate from pendingWinStars.
    void won(int level, int stars) {
        gm->updateLevelData(level - 1, stars);
        gm->pendingWinStars = stars;
    }
};

TEST_F(WinTest, AFirstWinOnLevelOneGrowsTheStarsWithTheirSoundsAndPaysNothing) {
    won(1, 3);
    setCoins(4);
    // 0.55 s stops the screen after its set-up but before the first star grows, so the stars are
    // visible while still at scale 0.
    MenuLayer* menu = open(0.55);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_EQ(menu->coinButton, nullptr) << "no counter while the first stars grow";
    for (engine::Sprite* s : menu->stars) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_FLOAT_EQ(s->getScale(), 0.0f);
    }
    // Drops what was played while the screen opened, so the exact list below holds the animation's
    // sounds alone.
    audio->clearCalls();

    advance(0.8);  // the first star has grown
    EXPECT_FLOAT_EQ(menu->stars[0]->getScale(), 1.0f);
    advance(1.0);
    EXPECT_EQ(thrownCoins(menu), 0);
    EXPECT_EQ(effects(), (std::vector<std::string>{"star1.mp3", "star2.mp3", "star3.mp3"}));
    EXPECT_EQ(gm->coins(), 4);
    EXPECT_EQ(menu->coinButton, nullptr);

    advance(0.5);  // past the end: on to level 2
    EXPECT_EQ(menu->selectedLevel, 2);
    EXPECT_EQ(gm->pendingWinStars, 0);
    EXPECT_EQ(gm->getGameDataInt("currentCoins"), 4);
    ASSERT_NE(menu->playButton, nullptr);
    EXPECT_TRUE(menu->topMenu->isVisible());
    // The counter comes as the carousel moves on, not only on the next visit.
    ASSERT_NE(menu->coinButton, nullptr);
    ASSERT_NE(menu->coinCountLabel, nullptr);
    EXPECT_EQ(menu->coinCountLabel->getString(), "4");
    advance(0.5);
    EXPECT_TRUE(menu->coinButton->isVisible());
    EXPECT_GT(menu->coinButton->getPositionX(), 0) << "slid in";

    menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->coinButton, nullptr);
}

TEST_F(WinTest, ImprovingLevelSevenFromOneStarToThreePaysFiveCoinsAndSlidesToLevelEight) {
    // Level 7 already holds one star and still earns the full five coins for three: the pay
    // follows the stars of the new win, not the gain over the old ones.
    setProgress({3, 3, 3, 3, 3, 3, 1});
    won(7, 3);
    setCoins(10);
    MenuLayer* menu = open(0.5);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->selectedLevel, 7);
    ASSERT_NE(menu->coinCountLabel, nullptr);
    audio->clearCalls();

    advance(1.2);  // the first star's coin has landed, the second star's not yet
    EXPECT_EQ(gm->coins(), 11);
    EXPECT_EQ(menu->coinCountLabel->getString(), "11");
    advance(0.7);
    // The second and third stars bring two coins each, 11 + 2 + 2 = 15, and every coin sounds once
    // as it is added, hence five effects.
    EXPECT_EQ(gm->coins(), 15);
    EXPECT_EQ(menu->coinCountLabel->getString(), "15");
    EXPECT_EQ(count("coinadd.mp3"), 5);
    EXPECT_EQ(count("star1.mp3") + count("star2.mp3") + count("star3.mp3"), 0)
        << "a star that throws coins is heard through them";
    // coinsOnDisk opens a second store on the same file, so it sees what was written and not what
    // the running game holds: still the 10 that setCoins flushed.
    EXPECT_EQ(coinsOnDisk(), 10) << "written when the animation is over";

    advance(0.5);
    EXPECT_EQ(menu->selectedLevel, 8);
    EXPECT_EQ(coinsOnDisk(), 15);
    EXPECT_EQ(gm->pendingWinStars, 0);
    EXPECT_EQ(text(menu, MenuLayer::kNumberLabelTag), "8");
    EXPECT_EQ(shownStars(menu), "ooo") << "level 8 is unlocked and unsolved";
    advance(0.5);  // the names have slid and are back in place
    EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(8));
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kNameLabelTag)->getPosition(), engine::Vec2(512, 220));
    // At rest the second name label is parked one screen width, 1024, to the right of the first,
    // out of sight.
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kNextNameLabelTag)->getPosition(), engine::Vec2(1024 + 512, 220));
    EXPECT_EQ(thrownCoins(menu), 0) << "the thrown coins are gone";
}

TEST_F(WinTest, ALevelWonInTheGameIsCelebratedOnTheWayBack) {
    // Level 1 starts with a single star, so the three stars won below are an improvement.
    setProgress({1});
    setCoins(3);
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    // Calls the button's handler directly. The second that follows lets the level replace the
    // menu, so the old menu pointer must not be used again until it is looked up afresh.
    menu->callPlay(nullptr);
    advance(1.0);
    GameScene* game = nullptr;
    for (engine::Node* n : engine::Director::instance().getRunningScene()->getChildren())
        if ((game = dynamic_cast<GameScene*>(n))) break;
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->levelNumber, 1);

    // One beam on the first level is its optimum: three stars.
    game->addObject(WoodBeam, b2Vec2(12, 6), b2Vec2(9, 9), true, false);
    game->ActionPlay(nullptr);
    // sceneMode stays 0 while the run goes on. The cap of 900 frames is 15 s of engine time, so a
    // run that never ends fails the next assertion instead of hanging the test.
    for (int i = 0; i < 900 && game->sceneMode == 0; ++i) advance(1.0 / 60.0);
    ASSERT_EQ(game->sceneMode, 2) << "the run is won";
    audio->clearCalls();
    advance(4.0 + 0.5 + 0.6);  // the result shows 4 s, the menu slides in, then its deferred set-up
    menu = running();
    ASSERT_NE(menu, nullptr) << "back on the level-select screen";
    EXPECT_EQ(menu->selectedLevel, 1);
    advance(2.5);
    EXPECT_EQ(count("star1.mp3") + count("star2.mp3") + count("star3.mp3"), 3);
    EXPECT_EQ(count("coinadd.mp3"), 0) << "the first level pays nothing";
    EXPECT_EQ(gm->coins(), 3);
    EXPECT_EQ(menu->selectedLevel, 2);
    EXPECT_EQ(shownStars(menu), "ooo");
}

TEST_F(WinTest, TheJavaSideHearsOfALevelBeyondTheFurthestCompleted) {
    if (!JavaHost::isRunning()) GTEST_SKIP() << "no Java side here";
    // The win is on level 7, so a furthest level of 0 or 6 lies below it and the event goes out,
    // while 7 itself and 12 keep it back: the comparison is strict.
    struct Case {
        int lastComplete;
        bool told;
    } cases[] = {{0, true}, {6, true}, {7, false}, {12, false}};
    for (const Case& c : cases) {
        // Puts level 7 back to one star, so that the two stars won below improve it in each case
        // and not just in the first.
        setProgress({3, 3, 3, 3, 3, 3, 1});
        gm->setGameDataInt("lastlevelcomplete", c.lastComplete);
        const int before = analyticsEventsFor(7);
        won(7, 2);
        ASSERT_NE(open(0.6), nullptr);
        EXPECT_EQ(analyticsEventsFor(7) - before, c.told ? 1 : 0) << "furthest completed " << c.lastComplete;
    }
}

TEST_F(WinTest, EachStarCountPaysItsCoins) {
    // The pay builds up star by star: 1, then 1 + 2 = 3, then 1 + 2 + 2 = 5.
    struct Case {
        int stars;
        int paid;
    } cases[] = {{1, 1}, {2, 3}, {3, 5}};
    for (const Case& c : cases) {
        setProgress({3, 3, 0});
        won(3, c.stars);
        // From zero, the final balance is the pay itself, and nothing earned in the case before is
        // left in it.
        setCoins(0);
        MenuLayer* menu = open();
        ASSERT_NE(menu, nullptr);
        advance(2.5);
        EXPECT_EQ(gm->coins(), c.paid) << c.stars << " stars";
        EXPECT_EQ(menu->selectedLevel, 4);
    }
}

TEST_F(WinTest, AWinOnLevelFiftySlidesToLevelOne) {
    // Forty-nine won levels leave index 49, which is level 50, as the last one unlocked. There is
    // no level after it, so the carousel has to wrap.
    setProgress(std::vector<int>(49, 3));
    won(50, 2);
    MenuLayer* menu = open(0.5);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->selectedLevel, 50);
    advance(3.0);
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(1));
    EXPECT_EQ(text(menu, MenuLayer::kNumberLabelTag), "1");
    // These are level 1's own three stars from setProgress, not the two just won on level 50.
    EXPECT_EQ(shownStars(menu), "***");
}

TEST_F(MenuTest, TheBonusThatFallsDueUnderTheHelpPopupComesRightAfterItCloses) {
    setProgress({3});
    setCoins(2);
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    tap(menu->coinButton);
    ASSERT_TRUE(menu->popupOpen);

    // Two clocks are at work: advanceMinutes moves the wall clock the bonus is measured by, and
    // advance runs the engine so that the screen can notice. 1441 is one minute past the 1440
    // between bonuses.
    advanceMinutes(1441);
    advance(2.0);
    EXPECT_EQ(menu->bonusPopup, nullptr) << "not while a popup shows";
    EXPECT_EQ(gm->coins(), 2);

    tapAt({512, 400});  // anywhere closes it
    EXPECT_FALSE(menu->popupOpen);
    EXPECT_FALSE(menu->coinHelpPopup->isVisible());
    advance(0.5);
    ASSERT_NE(menu->bonusPopup, nullptr);
    EXPECT_TRUE(menu->popupOpen);
    // The bonus is three coins, 2 + 3 = 5, and it is in the balance as soon as the popup shows,
    // without waiting for the tap that closes it.
    EXPECT_EQ(gm->coins(), 5);
    EXPECT_EQ(menu->coinCountLabel->getString(), "5");
    EXPECT_EQ(gm->getGameDataInt("currentCoins"), 5);
    // The next bonus counts from the moment this one is granted, not from when it fell due, so a
    // late visit pushes it back. The wall clock stands still while the engine advances, which is
    // why exact equality can be asked for.
    const double now = GameManager::GetSystemTimeinMins();
    EXPECT_DOUBLE_EQ(gm->getGameDataDouble("nextBonusMins"), now + 1440);
    EXPECT_DOUBLE_EQ(menu->bonusStamp, now + 1440);

    tapAt({512, 400});
    EXPECT_FALSE(menu->popupOpen);
    advance(0.1);
    EXPECT_EQ(menu->bonusPopup, nullptr);
    // Only engine time passes here; the stamp is still 1440 minutes ahead of the wall clock.
    advance(3.0);
    EXPECT_EQ(gm->coins(), 5) << "once a day";
}

TEST_F(MenuTest, ABonusDueAtStartShowsWithTheButtons) {
    setProgress({3});
    setCoins(0);
    advanceMinutes(1441);
    // SetUp loaded the data before the clock moved and then cleared the flag, so a second load is
    // needed to work out bonusAvailable at the later time.
    gm->LoadGameData();
    ASSERT_TRUE(gm->bonusAvailable);
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->bonusPopup, nullptr);
    EXPECT_TRUE(menu->popupOpen);
    EXPECT_EQ(gm->coins(), 3);
    EXPECT_FALSE(gm->bonusAvailable);
    EXPECT_EQ(menu->coinCountLabel->getString(), "3");
}

TEST_F(MenuTest, ARewardedVideoThatGrantsNothingLeavesTheButtonGoneUntilTheScreenIsBuiltAgain) {
    MenuLayer* menu = openWithVideoReady();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->freeCoinsButton, nullptr);
    // Left of the share button, in the top row.
    const engine::Size f = menu->freeCoinsButton->getContentSize();
    // The position is the button's centre: from the right edge at 1024 go back 24, the share
    // button's width and half the button's own width; from the top at 576 go down 12 and half its
    // height.
    const float shareWidth = menu->shareButton->getContentSize().width;
    EXPECT_EQ(menu->freeCoinsButton->getPosition(),
              engine::Vec2(1024 - 24 - shareWidth - f.width / 2, 576 - 12 - f.height / 2));

    tap(menu->freeCoinsButton);
    EXPECT_TRUE(gm->freeCoinsPending);
    // The balance does not change in these 5 s, so the request stays open: time alone neither
    // cancels nor pays it.
    advance(5.0);
    EXPECT_TRUE(gm->freeCoinsPending);
    EXPECT_GT(menu->freeCoinsButton->getPositionY() - f.height / 2, 576) << "off the top";
    EXPECT_EQ(gm->coins(), 6);
    EXPECT_FALSE(gm->freeCoinsTaken);

    // Building the screen anew drops the open request, and as freeCoinsTaken is still false the
    // button returns.
    menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(gm->freeCoinsPending);
    ASSERT_NE(menu->freeCoinsButton, nullptr) << "offered again";
    EXPECT_LT(menu->freeCoinsButton->getPositionY(), 576);
}

TEST_F(MenuTest, ARewardedVideoThatPaysIsCountedAndNotOfferedAgain) {
    MenuLayer* menu = openWithVideoReady();
    ASSERT_NE(menu, nullptr);
    tap(menu->freeCoinsButton);
    advance(1.0);
    // The Java side pays into the stored balance.
    gm->setGameDataInt("currentCoins", 11);
    // The payment went past gm->setCoins straight into the stored value, 6 + 5 = 11. Within this
    // half second the change is noticed, taken into the game's balance and the request settled.
    advance(0.5);
    EXPECT_FALSE(gm->freeCoinsPending);
    EXPECT_TRUE(gm->freeCoinsTaken);
    EXPECT_EQ(gm->coins(), 11);
    EXPECT_EQ(menu->coinCountLabel->getString(), "11");
    EXPECT_FALSE(menu->freeCoinsButton->isVisible());

    menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->freeCoinsButton, nullptr) << "once per run of the app";
}

// The video started on the level-select screen pays while the player is in
// a level, and a purchase there spends from that balance: on the way back,
// after a save and at the next start, every coin is there.
TEST_F(MenuTest, CoinsAVideoPaysDuringALevelAreKept) {
    // The player starts with 6 coins, fewer than the 10 spent in the level, so the purchase can
    // only succeed once the video's 5 have reached the balance it draws on.
    MenuLayer* menu = openWithVideoReady();
    ASSERT_NE(menu, nullptr);
    tap(menu->freeCoinsButton);
    ASSERT_TRUE(gm->freeCoinsPending);
    menu->callPlay(nullptr);
    advance(1.0);
    GameScene* game = nullptr;
    for (engine::Node* n : engine::Director::instance().getRunningScene()->getChildren())
        if ((game = dynamic_cast<GameScene*>(n))) break;
    ASSERT_NE(game, nullptr) << "in the level";

    // As the Java side pays: into the stored balance, flushed.
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setInt("currentCoins", store.getInt("currentCoins") + 5);
    store.flush();
    advance(0.5);
    gm->BuyBeamsForLevel(2);  // 10 coins

    game->ActionHome(nullptr);
    advance(1.5);
    menu = running();
    ASSERT_NE(menu, nullptr) << "back on the level-select screen";
    ASSERT_NE(menu->coinCountLabel, nullptr);
    EXPECT_EQ(menu->coinCountLabel->getString(), "1");
    // Saving writes the balance held in memory over the stored one, so a stale count in memory
    // would show up on disk here.
    gm->SaveGameLooseVars();
    EXPECT_EQ(coinsOnDisk(), 1);

    // A second store and a second manager on the same file stand for the next start of the app,
    // with nothing carried over in memory.
    engine::KeyValueStore restarted(store.path());
    GameManager again(restarted);
    again.LoadGameData();
    EXPECT_EQ(again.coins(), 1) << "6 + 5 from the video - 10 for the beams";
}

TEST_F(MenuTest, NoVideoReadyNoFreeCoinsButton) {
    // SetUp left RewardVideoCached false. Level 1 is won, just as in openWithVideoReady, so the
    // missing video is what keeps the button away.
    setProgress({3});
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->freeCoinsButton, nullptr);
}
