/*
 * Checks the panel that ends a run: its wording, its stars, the picture for a lost run and the
 * report of what broke. Most tests call show(), which opens a fresh screen and calls ShowWinLose
 * directly, so no run is played and the labels hold just the message. The last two play a bridge
 * frame by frame until sceneMode leaves 0, because the break report needs measurements from a run.
 * The fixture replaces the scene's random source with a scripted one that counts its draws.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "scene/LevelRun.h"
#include "ui/BreakReport.h"
#include "ui_fixture.h"

namespace {

// Shared by the fixture and scriptedRandom: show() sets the number before the panel is built, and
// the tests read back how often it was drawn.
int nextRandom = 0;
int draws = 0;
int scriptedRandom() {
    ++draws;
    return nextRandom;
}

} // namespace

class ResultPanel : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameScene::randomNumber = scriptedRandom;
        draws = 0;
    }
    // The panel for `stars` on a fresh screen of `level`, the source giving `random`.
    engine::Node* show(int level, int stars, int random) {
        // Ends the previous screen first, so nodes from an earlier show() must not be used after
        // the next call.
        engine::Director::instance().end();
        game = open(level);
        if (!game) return nullptr;
        nextRandom = random;
        // Cleared after open() so that just the draws made by ShowWinLose are counted.
        draws = 0;
        game->ShowWinLose(stars);
        return popup(game);
    }
    GameScene* game = nullptr;
};

TEST_F(ResultPanel, WordingByStarsLevelAndChance) {
    struct Case { int level; int stars; int random; const char* key; };
    // After the tutorials the wording follows the random number modulo 3: 3 gives 0 and the first
    // text, 7 gives 1 and the second, 8 gives 2 and the third.
    const Case cases[] = {
        // The tutorial levels always say it the first way.
        {1, 1, 1, "Clear_1_star"}, {2, 1, 2, "Clear_1_star"}, {2, 2, 5, "Clear_2_star"},
        // After them, the platform's random number picks one of three.
        {6, 1, 0, "Clear_1_star"}, {6, 1, 1, "Clear_1_star_2"}, {6, 1, 2, "Clear_1_star_3"},
        {6, 1, 3, "Clear_1_star"}, {6, 2, 7, "Clear_2_star_2"}, {6, 2, 8, "Clear_2_star_3"},
        // Three stars and a failure have one wording.
        {6, 3, 0, "Clear_3_star"}, {6, 3, 1, "Clear_3_star"}, {6, 3, 2, "Clear_3_star"},
        {2, 3, 2, "Clear_3_star"}, {6, 0, 1, "level_fail"}, {6, 0, 2, "level_fail"},
    };
    for (const Case& c : cases) {
        engine::Node* panel = show(c.level, c.stars, c.random);
        ASSERT_NE(panel, nullptr);
        const std::vector<std::string> texts = labels(panel);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], text(c.key)) << "level " << c.level << ", " << c.stars << " stars, random " << c.random;
        // The number is drawn on every level after the tutorials, used or not.
        EXPECT_EQ(draws, c.level <= 2 ? 0 : 1) << c.level;
    }
}

TEST_F(ResultPanel, StarsSitSideBySideAroundTheMiddle) {
    for (int stars = 1; stars <= 3; ++stars) {
        engine::Node* panel = show(6, stars, 0);
        ASSERT_NE(panel, nullptr);
        const float W = panel->getContentSize().width;
        const std::vector<engine::Sprite*> shown = sprites(panel, "smallStar.png");
        ASSERT_EQ(shown.size(), static_cast<size_t>(stars));
        for (int i = 0; i < stars; ++i) {
            // Neighbours stand 100 apart and the row is centred: three stars sit at -100, 0 and
            // +100 from the middle, two at -50 and +50. The cast drops a fraction once, on the
            // first star, so the gaps stay exact; a width of 501 with two stars gives 200.5, hence
            // 200 and 300.
            EXPECT_EQ(shown[i]->getPositionX(), static_cast<int>(W / 2 - 50 * (stars - 1)) + 100 * i) << stars;
            EXPECT_EQ(shown[i]->getPositionY(), 60);
        }
        EXPECT_TRUE(sprites(panel, "helpMissing.png").empty());
    }
}

TEST_F(ResultPanel, TheSlotHoldsThePanelAndTheRunControlsLeave) {
    engine::Node* panel = show(6, 2, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(game->isPopupOpen);
    EXPECT_EQ(panel->getLocalZOrder(), 207);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(game->visibleSize.width / 2, game->visibleSize.height / 2));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel)->getFrameName(), "starsBg.png");
    game->RemovePopup();
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_FALSE(game->isPopupOpen);
}

TEST_F(ResultPanel, ALostRunShowsTheMissingPictureAndNoStars) {
    engine::Node* panel = show(6, 0, 0);
    ASSERT_NE(panel, nullptr);
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    EXPECT_TRUE(sprites(panel, "smallStar.png").empty());
    const std::vector<engine::Sprite*> missing = sprites(panel, "helpMissing.png");
    ASSERT_EQ(missing.size(), 1u);
    // The picture's right edge lies 60 inside the panel's, and its centre is 110 below the top.
    EXPECT_EQ(missing[0]->getPosition(), engine::Vec2(W - missing[0]->getContentSize().width / 2 - 60, H - 110));
    EXPECT_GT(missing[0]->getPositionX(), W / 2) << "upper right of the panel";
}

TEST_F(ResultPanel, ALostRunEndsWithThePanelAndConstructionResumes) {
    GameScene* g = open(6);
    ASSERT_NE(g, nullptr);
    g->ActionPlay(nullptr);
    ASSERT_EQ(g->sceneMode, 0);
    // An empty bridge: the vehicle falls.
    for (int i = 0; i < 1200 && g->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(g->sceneMode, 3);
    engine::Node* panel = popup(g);
    ASSERT_NE(panel, nullptr);
    // Under the message, what gave way: the first pin, the train's hitch,
    // the fall, each as the run's checks measured it.
    const std::vector<std::string> expected = {
        text("level_fail"),
        fillText(text("first_break"), {{"kind", fillText(text("pin_kind"), {{"a", text("material_wood")},
                                                                          {"b", text("material_wood")}})},
                                       {"x", "15"}, {"y", "10"}, {"time", "0.26"}, {"force", "4606"},
                                       {"limit", "4300"}}),
        fillText(text("hitch_break"),
                 {{"x", "3.5"}, {"y", "7.6"}, {"time", "0.76"}, {"force", "8046"}, {"limit", "7000"}}),
        fillText(text("vehicle_fell"), {{"x", "10.4"}, {"y", "-0.2"}, {"time", "1.90"}}),
        text("watch_again"),
    };
    EXPECT_EQ(labels(panel), expected);
    // The literal is the English sentence, so it is compared just when the loaded texts give GO as
    // "GO".
    if (text("GO") == "GO") {
        EXPECT_EQ(labels(panel)[1], "First break: wood\u2013wood pin at (15, 10), 0.26 s in, 4606 N over a limit of 4300 N");
    }
    frames(4.1);
    EXPECT_EQ(g->sceneMode, 1);
    EXPECT_EQ(popup(g), nullptr);
}

TEST_F(ResultPanel, ALostRunOfLevelThreeNamesItsFirstBrokenPinAsTheSimulatorDoes) {
    const std::string weak = "04060703:07031006:07030706:22061903:19031606:19031906:END";
    // The simulator's record of the same construction (its --json prints it).
    LevelRunResult sim;
    std::string error;
    ASSERT_TRUE(runLevel(3, weak, 60.0, sim, error)) << error;
    ASSERT_TRUE(sim.firstBreak.happened);

    // Stored before the screen opens, so that level 3 comes up with this construction.
    gm->setGameDataString("LevelData_3", weak);
    GameScene* g = open(3);
    ASSERT_NE(g, nullptr);
    // An open popup would take the play press and no run would start.
    g->RemovePopup();
    g->ActionPlay(nullptr);
    ASSERT_EQ(g->sceneMode, 0);
    for (int i = 0; i < 1200 && g->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(g->sceneMode, 3);
    const std::vector<std::string> shown = labels(popup(g));
    ASSERT_GE(shown.size(), 2u);
    char numbers[160];
    // Formatted with the rounding the panel uses, from the position onward, so the kind of pin is
    // left out of the comparison.
    std::snprintf(numbers, sizeof numbers, "(%.0f, %.0f), %.2f s in, %.0f N over a limit of %.0f N",
                  sim.firstBreak.point.x, sim.firstBreak.point.y, sim.firstBreak.when.seconds, sim.firstBreak.force,
                  sim.firstBreak.limit);
    if (text("GO") == "GO") {
        EXPECT_NE(shown[1].find(numbers), std::string::npos) << shown[1] << "\n" << numbers;
    }
    // Its ring sits where the pin broke, over the panel.
    ASSERT_NE(g->breakMarker, nullptr);
    EXPECT_GT(g->breakMarker->getLocalZOrder(), popup(g)->getLocalZOrder());
}
