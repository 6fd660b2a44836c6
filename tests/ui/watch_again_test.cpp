// Watch again on the result panel: the run once more, exactly, for free.

#include <gtest/gtest.h>

#include "engine/menu.h"
#include "scene/LevelRun.h"
#include "ui_fixture.h"

namespace {
const char* const kWeakLevel3 = "04060703:07031006:07030706:22061903:19031606:19031906:END";
const char* const kLevel6 =
    "03070610:03100607:06070910:06100907:09071210:09101207:12071510:12101507:15071810:15101807:18072110:18102107:END";

struct Ended {
    int sceneMode;
    long steps;
    float peak;
    long firstBreakStep;
};

// The button under the panel.
engine::MenuItemImage* watchButton(engine::Node* panel) {
    if (!panel) return nullptr;
    for (engine::Node* c : panel->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(c))
            for (engine::Node* i : m->getChildren())
                if (auto* b = dynamic_cast<engine::MenuItemImage*>(i);
                    b && b->getNormalImage()->getFrameName() == "btnwatch.png")
                    return b;
    return nullptr;
}
} // namespace

class WatchAgain : public UiTest {
protected:
    Ended runToEnd(GameScene* g) {
        for (int i = 0; i < 60 * 60 * 2 && g->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
        return {g->sceneMode, g->runSteps, g->peakJointForce, g->firstPinBreak.when.step};
    }
};

TEST_F(WatchAgain, ALostRunPlaysAgainTheSameForFreeAtAnySpeed) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    // The first run takes its fuel in the middle of a tick phase of its own.
    frames(0.01);
    const Ended first = runToEnd(g);
    ASSERT_EQ(first.sceneMode, 3);
    const double fuel = gm->fuel;
    const int failed = g->failedRuns;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::MenuItemImage* watch = watchButton(popup(g));
        ASSERT_NE(watch, nullptr);
        press(watch);
        ASSERT_EQ(g->sceneMode, 0);
        EXPECT_EQ(popup(g), nullptr);
        EXPECT_EQ(g->breakMarker, nullptr) << "the marker comes again with the break";
        // The second time it is watched slowly, with a pause and a step.
        if (round == 1) {
            g->changeRunSpeed(-1);
            frames(0.5);
            g->ActionPause(nullptr);
            g->ActionStep(nullptr);
            frames(0.3);
            g->ActionPause(nullptr);
        }
        const Ended again = runToEnd(g);
        EXPECT_EQ(again.sceneMode, first.sceneMode);
        EXPECT_EQ(again.steps, first.steps);
        EXPECT_EQ(again.peak, first.peak);
        EXPECT_EQ(again.firstBreakStep, first.firstBreakStep);
        EXPECT_NE(g->breakMarker, nullptr);
        EXPECT_EQ(gm->fuel, fuel);
        EXPECT_EQ(g->failedRuns, failed);
    }
    // The panel closes to building as after the run.
    frames(4.1);
    EXPECT_EQ(g->sceneMode, 1);
    EXPECT_EQ(g->failedRuns, failed) << "a replay is no failed try";
}

TEST_F(WatchAgain, AWonRunRecordsItsStarsOnce) {
    GameScene* g = startRun(6, kLevel6);
    ASSERT_NE(g, nullptr);
    const Ended first = runToEnd(g);
    ASSERT_EQ(first.sceneMode, 2);
    ASSERT_EQ(gm->GetStarsForLevel(6), 3);
    const int pending = gm->pendingWinStars;
    const std::string record = gm->levelRecords[5];
    ASSERT_NE(gm->getGameDataString("LevelData_6"), "END");
    const int coins = gm->coins();
    const double fuel = gm->fuel;
    // Marks a recording replay would overwrite: the saved construction
    // (a win saves it) and the count of failed tries (a win clears it).
    gm->setGameDataString("LevelData_6", "END");
    g->failedRuns = 5;
    engine::MenuItemImage* watch = watchButton(popup(g));
    ASSERT_NE(watch, nullptr);
    press(watch);
    ASSERT_EQ(g->sceneMode, 0);
    EXPECT_FALSE(g->isScheduled("AutoMenu")) << "the replay is not cut short by the menu";
    const Ended again = runToEnd(g);
    EXPECT_EQ(again.sceneMode, 2);
    EXPECT_EQ(again.steps, first.steps);
    EXPECT_EQ(again.peak, first.peak);
    EXPECT_EQ(gm->levelRecords[5], record);
    EXPECT_EQ(gm->pendingWinStars, pending);
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "END");
    EXPECT_EQ(g->failedRuns, 5);
    EXPECT_EQ(gm->coins(), coins);
    EXPECT_EQ(gm->fuel, fuel);
}

TEST_F(WatchAgain, APanelWithoutARunOffersNoReplay) {
    GameScene* g = open(6);
    ASSERT_NE(g, nullptr);
    g->ShowWinLose(0);
    EXPECT_EQ(watchButton(popup(g)), nullptr);
    g->WatchAgain(nullptr);
    EXPECT_EQ(g->sceneMode, 1);
}
