/*
 * Drives the real game screen through whole runs and checks both the screen and the saved game
 * behind it. A test opens a level, adds beams, starts with ActionPlay and turns the main loop;
 * sceneMode is 1 while building, 0 during a run and 2 after a win. Results are then read from the
 * shared GameManager, the key-value store or the calls seen by a NativeUtils observer. A run takes
 * fuel, so tests that play repeatedly refill it, and a scene is ended with the director before
 * another level is opened.
 */
#include <gtest/gtest.h>

#include "camera/PanZoomLayer.h"
#include "physics/Conn.h"
#include "engine/store.h"
#include "platform/NativeUtils.h"
#include "scene/LevelRun.h"
#include "vehicles/Vehicle.h"
#include "scene_fixture.h"

// The step is 0.02 s and one call plays at most five. A frame of 0.25 s holds twelve steps and
// 0.01 s over: five are played, seven are dropped and the 0.01 s is kept, so a long stall does not
// leave a backlog for later frames.
TEST_F(SceneTest, FixedStepsKeepTheRemainderAndDropWhatIsBeyondFive) {
    GameScene* game = open(1);
    ASSERT_NE(game, nullptr);
    struct Case {
        float frame;
        int steps;
        double kept;
    } cases[] = {{0.07f, 3, 0.01}, {0.25f, 5, 0.01}, {0.01f, 0, 0.01}, {0.02f, 1, 0.0}};
    for (const Case& c : cases) {
        // Cleared so that one case's remainder does not add to the next case's frame.
        game->stepAccumulator = 0.0;
        EXPECT_EQ(game->stepPhysics(c.frame), c.steps) << c.frame;
        EXPECT_NEAR(game->stepAccumulator, c.kept, 1e-6) << c.frame;
    }
}

TEST_F(SceneTest, BackgroundsAndGridFollowTheLevel) {
    GameScene* game = open(1);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->showGrid);
    EXPECT_EQ(game->beamBudget, 1);
    // The picture sits at the layer's origin, under everything else.
    auto* bg = dynamic_cast<engine::Sprite*>(game->panZoomLayer->getChildren().front());
    // The first child is the one drawn lowest, and the cast gives null if that is anything but a
    // sprite.
    ASSERT_NE(bg, nullptr);
    EXPECT_NE(bg->getTexturePath().find("bgs/bg1.jpg"), std::string::npos);
    EXPECT_EQ(bg->getBoundingBox().origin, engine::Vec2(0, 0));
    EXPECT_EQ(game->wayType, 0);
    engine::Director::instance().end();
    game = open(6);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->showGrid);
    EXPECT_EQ(game->wayType, 1);
    EXPECT_EQ(game->beamBudget, 15);
}

// Level 1 already has three stars, so this win cannot raise them. Note that updateLevelData and
// levelRecords count levels from 0 while GetStarsForLevel counts from 1.
TEST_F(SceneTest, AWinThatDoesNotImproveTheStarsLeavesTheRecord) {
    gm->updateLevelData(0, 3);
    // A value the win has to overwrite: finding 0 afterwards proves that it was set, not just left
    // at its default.
    gm->pendingWinStars = 7;
    gm->fuel = 50.0;
    const std::string record = gm->levelRecords[0];
    GameScene* game = open(1);
    ASSERT_NE(game, nullptr);
    // This one beam is enough to win level 1.
    game->addObject(WoodBeam, b2Vec2(12, 6), b2Vec2(9, 9), true, false);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    // At most ten seconds of play; a run that hangs then fails the check below instead of blocking
    // the test.
    for (int i = 0; i < 600 && game->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(game->sceneMode, 2);
    EXPECT_EQ(gm->pendingWinStars, 0);
    EXPECT_EQ(gm->GetStarsForLevel(1), 3);
    EXPECT_EQ(gm->levelRecords[0], record);
    EXPECT_LT(gm->fuel, 60.0) << "only a star improvement fills the tank";
    EXPECT_NE(game->getChildByTag(1040), nullptr) << "the panel shows all the same";
    // The back key while the result shows does nothing.
    game->onKeyReleased({engine::KeyCode::Back});
    EXPECT_EQ(game->sceneMode, 2);
}

// The first win of a level: its stars, the next level's unlock and the
// winning construction reach the file in one write.
TEST_F(SceneTest, AWonLevelIsOneWrite) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    GameScene* game = open(1);
    ASSERT_NE(game, nullptr);
    takeOverForPlay(game);
    game->addObject(WoodBeam, b2Vec2(12, 6), b2Vec2(9, 9), true, false);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    // Read after the run has started, so writes made while opening and starting the level are not
    // counted.
    const size_t before = store.fileWrites();
    for (int i = 0; i < 600 && game->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(game->sceneMode, 2);
    EXPECT_EQ(store.fileWrites() - before, 1u);
    // A second store on the same path reads what is really in the file, not what the shared store
    // holds in memory.
    engine::KeyValueStore disk(store.path());
    EXPECT_EQ(disk.getString("allLevelData").substr(0, 10), "3100001000");
    EXPECT_EQ(disk.getInt("currentLevel"), 1);
    // The beam from (12,6) to (9,9), two digits per coordinate, closed by END.
    EXPECT_EQ(disk.getString("LevelData_1"), "12060909:END");
}

// Eleven stopped runs leave the solution hidden and the twelfth reveals it; the status is checked
// after every stop, so revealing it early fails as well.
TEST_F(SceneTest, TwelveStoppedRunsRevealTheSolution) {
    GameScene* game = openPastTutorial(1);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(gm->GetSolutionStatus(1), 0);
    for (int stop = 1; stop <= 12; ++stop) {
        game->ActionPlay(nullptr);
        ASSERT_EQ(game->sceneMode, 0) << "stop " << stop;
        engine::Director::instance().advance(0.1);
        game->ActionCancel(nullptr);
        EXPECT_EQ(game->sceneMode, 1);
        EXPECT_EQ(gm->GetSolutionStatus(1), stop == 12 ? 1 : 0) << "stop " << stop;
        // Refilled for the next round, as every start takes fuel and a refused start would not
        // count as a run.
        gm->fuel = 100.0;
    }
}

TEST_F(SceneTest, ARunTakesFuelAndWithoutFuelDoesNotStart) {
    GameScene* game = openPastTutorial(2);
    ASSERT_NE(game, nullptr);
    // Exactly the price of a run on this level: it starts and leaves the tank at zero.
    gm->fuel = 3.0;
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 0);
    EXPECT_DOUBLE_EQ(gm->fuel, 0.0);
    game->ActionCancel(nullptr);
    // Half a unit short. The screen stays in building mode and opens a popup instead of starting.
    gm->fuel = 2.5;
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 1);
    EXPECT_TRUE(game->isPopupOpen);
}

TEST_F(SceneTest, SaveAndRestoreRoundTrip) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    game->addObject(WoodBeam, b2Vec2(3, 7), b2Vec2(3, 10), true, false);
    game->addObject(WoodBeam, b2Vec2(21, 10), b2Vec2(21, 7), true, false);
    game->save();
    // The first beam was added from (3,7) to (3,10) but is stored with the higher end first; the
    // second was already in that order.
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "03100307:21102107:END");
    engine::Director::instance().end();
    game = open(6);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->beamsUsed, 2);
    game->save();
    // Saving the restored beams gives the same text, so loading neither swaps ends nor changes the
    // order of the beams.
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "03100307:21102107:END");
}

TEST_F(SceneTest, StoppingARunAsksForAnAdOnlyFromLevelThreeOn) {
    std::vector<long long> ads;
    // The observer holds a reference to the local list, so it has to be removed before the test
    // returns.
    NativeUtils::setObserver([&](const char* method, long long v) {
        if (std::string(method) == "showAd") ads.push_back(v);
    });
    for (int level : {2, 6}) {
        ads.clear();
        GameScene* game = openPastTutorial(level);
        ASSERT_NE(game, nullptr);
        game->ActionPlay(nullptr);
        engine::Director::instance().advance(0.1);
        game->ActionCancel(nullptr);
        // Level 2 asks for nothing; level 6 makes exactly one request, with the value 0.
        EXPECT_EQ(ads, level > 2 ? std::vector<long long>{0} : std::vector<long long>{}) << level;
        engine::Director::instance().end();
    }
    NativeUtils::setObserver(nullptr);
}

TEST_F(SceneTest, ALevelIsWonOnlyWhenEveryVehicleHasArrived) {
    GameScene* game = openPastTutorial(1);
    ASSERT_NE(game, nullptr);
    game->addObject(WoodBeam, b2Vec2(12, 6), b2Vec2(9, 9), true, false);
    game->ActionPlay(nullptr);
    // A second vehicle that stands still behind the first and never reaches its line.
    auto* late = new Vehicle(game->world, VehicleType::Truck, 45, 0.1f, b2Vec2(-7.8f, 6), b2Vec2(0.0f, 0), 1, 1, 800,
                             b2Vec2(20, 6), true);
    late->resetToStart(true);
    game->vehicles.push_back(late);
    // Fifteen seconds, half as long again as the ten in which the other tests win this level with
    // the same beam.
    for (int i = 0; i < 900 && game->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(game->sceneMode, 0) << "one of two vehicles arrived";
    EXPECT_EQ(game->finishedVehicles, 1);
}

TEST_F(SceneTest, ClosingTheGameMidLevelKeepsTheConstruction) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    game->addObject(WoodBeam, b2Vec2(3, 7), b2Vec2(3, 10), true, false);
    // No save() is called here: ending the scene must store the beams by itself.
    engine::Director::instance().end();  // what quitting does to the running scene
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "03100307:END");
}

// ActionHome takes its sender: the menu button when tapped, null for the back key or after a win.
// During a run it just stops the run, and a second call is needed to leave the level.
TEST_F(SceneTest, HomeDuringARunWithAPopupOnlyStopsTheRunAndOnlyTheButtonReportsALeftLevel) {
    std::vector<long long> drops;
    NativeUtils::setObserver([&](const char* method, long long v) {
        if (std::string(method) == "SubmitLevelDrop") drops.push_back(v);
    });
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    game->addObject(WoodBeam, b2Vec2(3, 7), b2Vec2(3, 10), true, false);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    engine::Director::instance().advance(0.1);
    game->ShowBuyBeamsPopup();
    ASSERT_TRUE(game->isPopupOpen);
    game->ActionHome(game->menuButton);
    EXPECT_EQ(game->sceneMode, 1) << "the run is stopped, as by the stop button";
    EXPECT_TRUE(game->stageJoints.empty());
    EXPECT_FALSE(game->conns.empty()) << "the level is not left";
    EXPECT_TRUE(drops.empty());

    // Leaving by the back key or after a win reports nothing; the button does.
    game->RemovePopup();
    // No run is going now, so this call does leave. The construction is saved, but without the
    // button as sender no drop is reported.
    game->ActionHome(nullptr);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "03100307:END");
    engine::Director::instance().end();
    game = open(6);
    ASSERT_NE(game, nullptr);
    game->ActionHome(game->menuButton);
    // The list was still empty before this tap, so the single 6 comes from the button.
    EXPECT_EQ(drops, std::vector<long long>{6});
    NativeUtils::setObserver(nullptr);
}
