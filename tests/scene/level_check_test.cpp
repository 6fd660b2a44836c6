// Every level that has a description keeps every rule, and its reference
// solution wins at 3 stars; a run with no player beam never wins.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LevelDescriptions.h"
#include "level/LevelCheck.h"
#include "level/LevelRules.h"
#include "camera/PanZoomLayer.h"
#include "engine/director.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"

namespace {
const std::string kSolutions = SPANWRIGHT_SOURCE_DIR "/data/solutions";
}

class LevelCheck : public ::testing::TestWithParam<int> {};

TEST_P(LevelCheck, KeepsItsRulesAndItsReferenceWins) {
    const int level = GetParam();
    const LevelCheckResult r = checkLevel(level, kSolutions);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    ASSERT_TRUE(r.referenceRan) << levelCheckLine(r);
    EXPECT_EQ(r.reference.outcome, LevelRunResult::Outcome::Won);
    EXPECT_EQ(r.reference.stars, 3);
    EXPECT_LE(r.referenceBeams, r.optimum);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCheck, ::testing::Range(1, kLevelCount + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

TEST(LevelSet, KeepsTheRulesAcrossLevels) {
    EXPECT_EQ(LevelRules::checkLevelSet(), LevelRules::Problems{});
}

// A reference that does not win, or is missing, is reported.
TEST(LevelCheckReports, AReferenceThatLosesOrIsMissing) {
    const std::string folder = ::testing::TempDir() + "/level-check-references";
    std::filesystem::create_directories(folder);
    {
        std::ofstream(referenceSolutionPath(folder, 2)) << "END\n";
    }
    LevelCheckResult r = checkLevel(2, folder);
    ASSERT_TRUE(r.referenceRan);
    EXPECT_NE(r.reference.outcome, LevelRunResult::Outcome::Won);
    bool named = false;
    for (const std::string& p : r.problems) named = named || p.find("reference run") != std::string::npos;
    EXPECT_TRUE(named) << levelCheckLine(r);

    r = checkLevel(1, folder);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_NE(r.problems[0].find("no reference solution"), std::string::npos) << r.problems[0];
}

TEST(LevelOpeningView, EveryAnchorAndPreplacedEndIsOnTheScreenOrNamed) {
    engine::Director::instance().end();
    std::string error;
    GameScene* game = openLevel(6, "END", error);
    ASSERT_NE(game, nullptr) << error;
    EXPECT_TRUE(LevelRules::checkOpeningView(*game).empty()) << "level 6 opens with everything in view";
    // With the camera moved right, past the left bank, its anchor is named.
    static_cast<engine::Node*>(game->panZoomLayer)->setPosition({-200, 0});  // past the camera's bounds
    const LevelRules::Problems p = LevelRules::checkOpeningView(*game);
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p.front().find("(3, 7)"), std::string::npos) << p.front();
    engine::Director::instance().end();
}
