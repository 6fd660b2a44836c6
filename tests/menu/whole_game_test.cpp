// The whole game as one player plays it: from a fresh saved game, every
// level is chosen on the level-select screen, built with its reference
// bridge, played, won and celebrated, in order from level 1 to level 50.

#include <fstream>
#include <string>

#include "editor/ConstructionStore.h"
#include "level/LevelCatalogue.h"
#include "level/LevelCheck.h"
#include "menu_fixture.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"

namespace {

std::string referenceOf(int level) {
    std::ifstream in(referenceSolutionPath(std::string(SPANWRIGHT_SOURCE_DIR) + "/data/solutions", level));
    std::string construction;
    in >> construction;
    return construction;
}

GameScene* runningGame() { return gameSceneOf(engine::Director::instance().getRunningScene()); }

// What a win with `stars` pays on the way back: 1, 3 or 5 coins, nothing on level 1.
int winPay(int level, int stars) { return level == 1 ? 0 : (stars >= 1) + 2 * (stars >= 2) + 2 * (stars >= 3); }

} // namespace

TEST_F(MenuTest, TheWholeGameFromAFreshStoreWinsEveryLevelInTurn) {
    MenuLayer* menu = open();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->selectedLevel, 1);
    const int startCoins = gm->coins();
    int expectedCoins = startCoins;
    for (int level = 1; level <= GameManager::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string& record = gm->levelRecords[level - 1];
        ASSERT_EQ(LevelRecord::field(record, LevelRecord::kUnlocked), 1) << "the level before unlocked it";
        ASSERT_EQ(LevelRecord::field(record, LevelRecord::kStars), 0);

        // The player's bridge is the reference, as a saved one would be.
        gm->setGameDataString(constructionKey(level).c_str(), referenceOf(level));
        menu->callPlay(nullptr);
        advance(1.0);
        GameScene* game = runningGame();
        ASSERT_NE(game, nullptr) << "the game screen opened";
        ASSERT_EQ(game->levelNumber, level);
        takeOverForPlay(game);  // the tutorials' first plays start empty; this one brings its bridge
        gm->fuel = GameManager::kFullTank;  // a player who waits for the tank to refill
        game->ActionPlay(nullptr);
        ASSERT_EQ(game->sceneMode, 0) << "the run started";
        for (int frame = 0; frame < 60 * 60 && game->sceneMode == 0; ++frame) advance(1.0 / 60.0);
        ASSERT_EQ(game->sceneMode, 2) << "the reference wins";
        const int stars = LevelRecord::field(gm->levelRecords[level - 1], LevelRecord::kStars);
        EXPECT_EQ(stars, 3);

        advance(4.0 + 0.5 + 0.6);  // the result shows 4 s, the menu slides in, then its deferred set-up
        menu = running();
        ASSERT_NE(menu, nullptr) << "back on the level-select screen";
        EXPECT_EQ(menu->selectedLevel, level);
        advance(2.5);  // the stars grow, the coins fly, the carousel moves on
        expectedCoins += winPay(level, stars);
        EXPECT_EQ(gm->coins(), expectedCoins);
        EXPECT_EQ(menu->selectedLevel, level % GameManager::kLevelCount + 1);
        if (level < GameManager::kLevelCount) {
            EXPECT_EQ(LevelRecord::field(gm->levelRecords[level], LevelRecord::kUnlocked), 1) << "the next level opened";
            EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(level + 1));
        }
    }
    EXPECT_EQ(text(menu, MenuLayer::kNameLabelTag), LevelCatalogue::stageName(1)) << "after the finale, level 1";
    EXPECT_EQ(gm->coins() - startCoins, 49 * 5) << "every three-star win after the first paid five coins";
}
