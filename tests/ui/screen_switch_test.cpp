/*
 * Checks how the game manager and the home button change screens. The fixture installs a factory
 * that records the menu scene in `menu`, so a null there means the menu was not asked for. A slide
 * takes half a second, so the tests advance time before they look at the running scene.
 */
#include <gtest/gtest.h>

#include "scene/ScreenSwitch.h"
#include "ui_fixture.h"

class ScreenSwitch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screens::setMenuScene([this] {
            menu = engine::Scene::create();
            return menu;
        });
    }
    void TearDown() override {
        // The factory holds this fixture's address, so it is taken away before the fixture goes.
        screens::setMenuScene(nullptr);
        UiTest::TearDown();
    }
    engine::Scene* menu = nullptr;
};

TEST_F(ScreenSwitch, HomeStoresTheFuelClockAndSlidesToTheMenu) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    gm->fuel = 42.5;
    gm->fuelTime = 1234.0;
    game->ActionHome(nullptr);
    EXPECT_EQ(gm->getGameDataDouble("currentFuel"), 42.5);
    EXPECT_EQ(gm->getGameDataDouble("fuelTime"), 1234.0);
    ASSERT_NE(menu, nullptr);
    engine::Director& director = engine::Director::instance();
    director.advance(0.4);
    EXPECT_TRUE(director.isInTransition()) << "half a second of slide";
    // 0.4 s and 0.2 s make 0.6 s, past the end of the slide.
    director.advance(0.2);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(director.getRunningScene(), menu);
}

TEST_F(ScreenSwitch, TheGameScreenPlaysTheLastChosenLevel) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    engine::Scene* before = engine::Director::instance().getRunningScene();
    // Counted from 0, so 1 must open level 2.
    gm->lastPlayedLevel = 1;
    gm->SwitchState(GameManager::kGameScreen);
    frames(0.6);
    engine::Scene* now = engine::Director::instance().getRunningScene();
    ASSERT_NE(now, before);
    GameScene* next = nullptr;
    for (engine::Node* n : now->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(n)) next = g;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->levelNumber, 2);
}

TEST_F(ScreenSwitch, OtherStatesDoNothing) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    engine::Scene* before = engine::Director::instance().getRunningScene();
    // Set in memory alone, so finding 42.5 in the stored data would reveal a save.
    gm->fuel = 42.5;
    for (int state : {0, 2, 4, -1}) {
        gm->SwitchState(state);
        frames(0.1);
        EXPECT_EQ(engine::Director::instance().getRunningScene(), before) << state;
        EXPECT_EQ(menu, nullptr) << state;
    }
    EXPECT_NE(gm->getGameDataDouble("currentFuel"), 42.5) << "only the way to the menu stores the fuel";
}
