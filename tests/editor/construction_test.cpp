// The saved construction: its text, where it is written, and what comes
// back when the level opens again.

#include "editor/ConstructionStore.h"
#include "editor_fixture.h"

namespace {
std::vector<std::pair<b2Vec2, b2Vec2>> playerBeamEnds(GameScene* g) {
    std::vector<std::pair<b2Vec2, b2Vec2>> out;
    for (Conn* c : g->conns)
        if (!c->isStatic() && !c->isPreplaced) out.emplace_back(c->endA, c->endB);
    return out;
}
} // namespace

TEST_F(EditorTest, TheSavedTextListsPlayerBeamsInOrderAndNothingOfTheLevels) {
    ASSERT_NE(openLevel(6), nullptr);
    game->save();
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "END") << "pre-placed beams are never saved";
    drag({21, 10}, {23, 12});
    game->addObject(WoodBeam, {5, 3}, {7, 3}, true, false);
    game->addObject(WoodBeam, {12, 14}, {10, 14}, true, false);
    game->save();
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "23122110:07030503:12141014:END");
}

TEST_F(EditorTest, LeavingTheLevelSavesAndOpeningItRestoresTheSameBeams) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    drag({23, 12}, {24, 14});
    game->addObject(WoodBeam, {5, 3}, {7, 3}, true, false);
    const auto built = playerBeamEnds(game);
    const int preplaced = preplacedBeams();
    // The back key leaves the level in construction.
    events().keyReleased({engine::KeyCode::Back});
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "23122110:24142312:07030503:END");
    engine::Director::instance().end();

    ASSERT_NE(openLevel(6), nullptr);
    EXPECT_EQ(playerBeamEnds(game), built);
    EXPECT_EQ(preplacedBeams(), preplaced);
    EXPECT_EQ(game->beamsUsed, 3);
}

TEST_F(EditorTest, AWinSavesTheConstruction) {
    gm->updateLevelData(0, 1);  // no tutorial: the construction is restored and saved
    ASSERT_NE(openLevel(1), nullptr);
    game->addObject(WoodBeam, {12, 6}, {9, 9}, true, false);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    for (int i = 0; i < 900 && game->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(game->sceneMode, 2);
    EXPECT_EQ(gm->getGameDataString("LevelData_1"), "12060909:END");
}

TEST_F(EditorTest, RecordsThatCannotBePlacedAreDroppedSilently) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<std::pair<b2Vec2, b2Vec2>> restored;
    } cases[] = {
        {"nothing", "END", {}},
        {"no colon", "23122110", {}},
        {"two coordinates of 100 or more", "1000510205:07030503:END", {{{7, 3}, {5, 3}}}},
        {"a negative coordinate", "0-1090-309:07030503:END", {{{7, 3}, {5, 3}}}},
        {"a duplicate of a pre-placed beam", "06100310:07030503:END", {{{7, 3}, {5, 3}}}},
        {"an end inside a bank", "23072110:07030503:END", {{{7, 3}, {5, 3}}}},
        {"a span above 3", "09030503:07030503:END", {{{7, 3}, {5, 3}}}},
        {"a damaged field", "07a30503:07030503:END", {{{7, 3}, {5, 3}}}},
    };
    for (const Case& c : cases) {
        gm->setGameDataString("LevelData_6", c.stored);
        ASSERT_NE(openLevel(6), nullptr);
        EXPECT_EQ(playerBeamEnds(game), c.restored) << c.what;
        closeLevel();
    }
}

TEST_F(EditorTest, BeamsOutsideTheTwoDigitRangeAreSavedLongAndNotRestored) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {100, 5}, {102, 5}, true, false);
    game->addObject(WoodBeam, {-3, 9}, {-1, 9}, true, false);
    game->addObject(WoodBeam, {5, 3}, {7, 3}, true, false);
    ASSERT_EQ(game->beamsUsed, 3);
    game->save();
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "1020510005:0-1090-309:07030503:END");
    engine::Director::instance().end();
    ASSERT_NE(openLevel(6), nullptr);
    EXPECT_EQ(playerBeamEnds(game), (std::vector<std::pair<b2Vec2, b2Vec2>>{{{7, 3}, {5, 3}}}));
}

TEST_F(EditorTest, RestoredBeamsBeyondTheBudgetAreNotPlaced) {
    ASSERT_NE(openLevel(2), nullptr);
    const int budget = game->beamBudget;
    engine::Director::instance().end();
    gm->updateLevelData(1, 1);  // level 2 won once: its construction is restored
    std::string text;
    // Upright beams (i, 14)-(i, 12), every one placeable but for the budget.
    for (int i = 1; i <= budget + 2; ++i) text += "0" + std::to_string(i) + "140" + std::to_string(i) + "12:";
    gm->setGameDataString("LevelData_2", text + "END");
    ASSERT_NE(openLevel(2), nullptr);
    ASSERT_LT(budget + 2, 10);
    EXPECT_EQ(game->beamsUsed, budget);
    EXPECT_EQ(static_cast<int>(playerBeamEnds(game).size()), budget);
    EXPECT_FALSE(game->buyInstrShown) << "levels 1 and 2 show no out-of-beams instruction";
}

TEST_F(EditorTest, TheTutorialLevelsIgnoreTheirConstructionUntilWon) {
    gm->setGameDataString("LevelData_1", "12060909:END");
    ASSERT_NE(openLevel(1), nullptr);
    EXPECT_TRUE(playerBeamEnds(game).empty());
    engine::Director::instance().end();
    // Leaving saved the empty tutorial construction; store one again.
    EXPECT_EQ(gm->getGameDataString("LevelData_1"), "END");
    gm->setGameDataString("LevelData_1", "12060909:END");
    gm->updateLevelData(0, 2);
    ASSERT_NE(openLevel(1), nullptr);
    EXPECT_EQ(playerBeamEnds(game).size(), 1u);
}

// A finger can leave the window while it draws (the desktop keeps the mouse
// while a button is held), so a beam can aim past the level's lower left
// edge. Such an end cannot be saved and would vanish on the next visit, so
// it is refused like any other forbidden end.
TEST_F(EditorTest, ABeamThatTheSavedTextCannotHoldIsNotDrawn) {
    struct Case {
        const char* what;
        b2Vec2 from, to;
        bool placed;
    } cases[] = {
        {"an end on the level's left edge", {3, 10}, {0, 11}, true},
        {"an end left of the level", {0, 11}, {-2, 11}, false},
        {"an end further left still", {0, 11}, {-1, 13}, false},
    };
    ASSERT_NE(openLevel(6), nullptr);
    for (const Case& c : cases) {
        const int before = playerBeams();
        down(c.from);
        move(c.to);
        ASSERT_EQ(game->dragEnd, c.to) << c.what;
        EXPECT_EQ(game->beamPreview->getColor() == engine::Color3B(255, 0, 0), !c.placed) << c.what;
        up();
        EXPECT_EQ(playerBeams(), before + (c.placed ? 1 : 0)) << c.what;
    }
    const auto built = playerBeamEnds(game);
    events().keyReleased({engine::KeyCode::Back});
    engine::Director::instance().end();
    ASSERT_NE(openLevel(6), nullptr);
    EXPECT_EQ(playerBeamEnds(game), built) << "every beam drawn comes back";
}
