// Speed, pauses and single steps change only how many of the game screen's
// ticks a frame plays: a run watched any way ends as it does at x1.

#include <functional>

#include <gtest/gtest.h>

#include "scene/LevelRun.h"
#include "scene_fixture.h"

namespace {

// The outcome of one watched run. expectSame compares the fields that must not depend on how the
// run was watched. `frames` counts main loop turns, which do change with speed and pauses, so it
// is left out there and checked on its own.
struct Played {
    int sceneMode = 0;
    long steps = 0;
    float peak = 0.0f;
    PinBreak firstBreak;
    long frames = 0;
};

engine::KeyEvent key(engine::KeyCode code) {
    engine::KeyEvent e;
    e.code = code;
    return e;
}

// Every eight digits are one beam: two digits each for x and y of one end, then of the other.
// "04060703" runs from (4,6) to (7,3).
const char* const kWeakLevel3 = "04060703:07031006:07030706:22061903:19031606:19031906:END";
const char* const kLevel6 =
    "03070610:03100607:06070910:06100907:09071210:09101207:12071510:12101507:15071810:15101807:18072110:18102107:END";

} // namespace

class WatchedRun : public SceneTest {
protected:
    // Plays the construction, calling `control` before every frame.
    Played play(int level, const char* construction, const std::function<void(GameScene&, long)>& control) {
        std::string error;
        GameScene* game = openLevel(level, construction, error);
        EXPECT_NE(game, nullptr) << error;
        // An empty Played has sceneMode 0, so the caller's check of the final mode fails instead
        // of the test going on with a null screen. EXPECT is used above because ASSERT needs a
        // function that returns void.
        if (!game) return {};
        // A run takes fuel and does not start without enough of it, so the tank is filled before
        // every play.
        gm->fuel = 100.0;
        game->ActionPlay(nullptr);
        EXPECT_EQ(game->sceneMode, 0);
        long frame = 0;
        // sceneMode stays 0 while the run goes on. The cap is 14400 frames, four minutes at 60 a
        // second; at x0.25 that still leaves room for a run of one minute at x1.
        for (; frame < 60L * 60 * 4 && game->sceneMode == 0; ++frame) {
            // Called before the main loop, so what it sets in frame 0 already holds for the first
            // tick of the run.
            control(*game, frame);
            engine::Director::instance().mainLoop(1.0f / 60.0f);
        }
        return {game->sceneMode, game->runSteps, game->peakJointForce, game->firstPinBreak, frame};
    }
    static void press(GameScene& g, engine::KeyCode code) { EXPECT_TRUE(g.HandleShortcutKey(key(code))); }
    static void expectSame(const Played& got, const Played& want) {
        EXPECT_EQ(got.sceneMode, want.sceneMode);
        EXPECT_EQ(got.steps, want.steps);
        // Compared exactly, without a tolerance: the same ticks in the same order give the same
        // floats, so the smallest difference means the physics was stepped differently.
        EXPECT_EQ(got.peak, want.peak);
        EXPECT_EQ(got.firstBreak.happened, want.firstBreak.happened);
        EXPECT_EQ(got.firstBreak.when.step, want.firstBreak.when.step);
        EXPECT_EQ(got.firstBreak.force, want.firstBreak.force);
    }
};

TEST_F(WatchedRun, EverySpeedAndAnyPausingEndsAsAtNormalSpeed) {
    struct Case {
        int level;
        // One run of each kind: the weak level 3 construction breaks a pin and ends in mode 3, the
        // level 6 one wins and ends in mode 2.
        const char* construction;
        int expectedMode;
    } cases[] = {{3, kWeakLevel3, 3}, {6, kLevel6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The reference run: its control does nothing, and the runs below are measured against it.
        const Played normal = play(c.level, c.construction, [](GameScene&, long) {});
        ASSERT_EQ(normal.sceneMode, c.expectedMode);
        // Guards against a run that ends almost at once, before a speed change or a pause could
        // make any difference.
        ASSERT_GT(normal.steps, 100);
        EXPECT_EQ(normal.firstBreak.happened, c.expectedMode == 3);

        // Each speed set with the keys from x1: '[' twice is x0.25, ']' twice x4.
        struct Speed {
            int presses;
            float factor;
        } speeds[] = {{-2, 0.25f}, {-1, 0.5f}, {1, 2.0f}, {2, 4.0f}};
        for (const Speed& s : speeds) {
            SCOPED_TRACE(s.factor);
            const Played p = play(c.level, c.construction, [&s](GameScene& g, long frame) {
                if (frame != 0) return;
                // Set first so that the presses count from x1, whatever speed the screen opened
                // with.
                g.runClock.speed = RunSpeed::Normal;
                for (int i = 0; i < (s.presses < 0 ? -s.presses : s.presses); ++i)
                    press(g, s.presses < 0 ? engine::KeyCode::LeftBracket : engine::KeyCode::RightBracket);
                EXPECT_EQ(g.runClock.factor(), s.factor);
            });
            expectSame(p, normal);
            // The clock did change: the run took that much longer or shorter.
            EXPECT_NEAR(static_cast<double>(p.frames), normal.frames / s.factor, 8.0);
        }

        // Pauses with single steps between, a speed change, the speed button.
        long stepsWhenPaused = -1;
        const Played paused = play(c.level, c.construction, [&stepsWhenPaused](GameScene& g, long frame) {
            if (frame == 0) g.runClock.speed = RunSpeed::Normal;
            // P toggles: the run is paused at frames 20 and 70 and goes on at 50 and 90. The step
            // count is noted at the pause so the following frames can show that it stands still.
            if (frame == 20 || frame == 70) {
                press(g, engine::KeyCode::P);
                EXPECT_TRUE(g.runClock.paused);
                stepsWhenPaused = g.runSteps;
            }
            if ((frame > 20 && frame < 50) || (frame > 70 && frame < 90)) {
                // Paused frames play nothing; each '.' one physics step.
                EXPECT_EQ(g.runSteps, stepsWhenPaused);
                // Frames 21 to 48 give ten single steps and 72 to 87 six more. The count is read
                // right after the key, before the main loop turns, so the step must happen within
                // the key handling.
                if (frame % 3 == 0) {
                    press(g, engine::KeyCode::Period);
                    EXPECT_EQ(g.runSteps, stepsWhenPaused + 1);
                    stepsWhenPaused = g.runSteps;
                }
            }
            if (frame == 50 || frame == 90) press(g, engine::KeyCode::P);
            if (frame == 55) g.ActionSpeed(nullptr);  // x2
            // One notch down from x2, back to x1, if the run is still going.
            if (frame == 110) press(g, engine::KeyCode::LeftBracket);
        });
        expectSame(paused, normal);
    }
}

TEST_F(WatchedRun, PausingCostsNoFuelAndIsNoStoppedRun) {
    std::string error;
    GameScene* game = openLevel(3, kWeakLevel3, error);
    ASSERT_NE(game, nullptr) << error;
    gm->fuel = 50.0;
    game->ActionPlay(nullptr);
    // Read after the start so that the price of the run itself is not counted as a cost of
    // pausing.
    const double afterPlay = gm->fuel;
    const int failed = game->failedRuns;
    game->ActionPause(nullptr);
    // Two seconds pass on the engine's clock, yet the paused run must neither play a step nor end.
    engine::Director::instance().advance(2.0);
    EXPECT_EQ(game->sceneMode, 0);
    EXPECT_EQ(game->runSteps, 0);
    game->ActionStep(nullptr);
    EXPECT_EQ(game->runSteps, 1);
    game->ActionPause(nullptr);
    engine::Director::instance().advance(0.5);
    // Half a second unpaused plays further steps on top of the single one.
    EXPECT_GT(game->runSteps, 1);
    EXPECT_EQ(gm->fuel, afterPlay);
    EXPECT_EQ(game->failedRuns, failed);
    // Stop ends the run unpaused; the next one starts unpaused too.
    game->ActionPause(nullptr);
    game->ActionCancel(nullptr);
    EXPECT_FALSE(game->runClock.paused);
    // A step outside a paused run does nothing.
    game->ActionStep(nullptr);
    EXPECT_EQ(game->sceneMode, 1);
}
