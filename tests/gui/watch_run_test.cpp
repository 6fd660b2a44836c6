// Watching a run in the real program loop on the private X server: keys
// pause it and step it, a finger on the speed button speeds it up, and the
// stress view's labels show on screen until the run ends.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/director.h"
#include "engine/sdl/desktop.h"
#include "platform/AppDelegate.h"
#include "scene/GameScene.h"
#include "support/sdl_events.h"
#include "running_screen.h"
#include "xserver.h"

namespace {

// What the screen showed in one frame.
struct Seen {
    // The default of -1 matches neither mode the test waits for, 0 or 3, so a snapshot taken
    // before the game screen exists cannot satisfy a wait.
    int sceneMode = -1;
    bool paused = false;
    long steps = 0;
    float speed = 0.0f;
    std::string peakLabel;
    bool stepButtonOn = false;
};

using gui::gameScreen;


} // namespace

// The desktop loop runs on this thread while a second thread plays the user. They meet only
// through a per-frame snapshot: the loop writes it, the player polls it and answers with pushed
// input events.
TEST(WatchRunTest, PauseStepSpeedAndTheStressLabels) {
    gui::InProcessDesktop desktop;
    ASSERT_TRUE(desktop.start());

    // Guards `last`, and its address also serves as the key under which the watch callback is
    // scheduled and later unscheduled.
    std::mutex mutex;
    Seen last;
    std::atomic<bool> launched{false};

    StartOptions start;
    start.scene = "game";
    start.level = 3;
    // Level 3's lost golden case: its middle deck panels run up to their limit.
    start.construction = "04060703:07031006:07030706:22061903:19031606:19031906:END";
    start.playAfter = 0.8;
    AppDelegate app(start);
    engine::sdl::DesktopOptions options;
    options.afterLaunch = [&] {
        engine::Director::instance().scheduler().schedule(
            [&](float) {
                // Filled from scratch each frame, outside the lock, so a missing game screen or a
                // hidden label reads as the defaults, not as the previous frame's values.
                Seen s;
                if (GameScene* g = gameScreen()) {
                    s.sceneMode = g->sceneMode;
                    s.paused = g->runClock.paused;
                    s.steps = g->runSteps;
                    s.speed = g->runClock.factor();
                    if (g->peakPinLabel && g->peakPinLabel->isVisible()) s.peakLabel = g->peakPinLabel->getString();
                    s.stepButtonOn = g->stepButton && g->stepButton->isEnabled();
                }
                std::lock_guard<std::mutex> lock(mutex);
                last = s;
            },
            &mutex, 0.0f, "watch");
        launched = true;
    };
    auto now = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return last;
    };
    auto waitFor = [&](const std::function<bool(const Seen&)>& ok, double seconds) {
        return gui::waitUntil([&] { return ok(now()); }, seconds);
    };

    // Written by the player thread alone and read here only after the join, so these need no lock.
    bool running = false, paused = false, stillWhilePaused = false, stepped = false, faster = false, ended = false;
    std::string label;
    long stepsAtPause = -1;
    std::thread player([&] {
        while (!launched) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        running = waitFor([](const Seen& s) { return s.sceneMode == 0 && s.steps > 30; }, 20);
        if (!running) return;
        // Taken while the run is still moving, before P is pushed.
        label = now().peakLabel;
        testsupport::pushKey(SDLK_p);
        paused = waitFor([](const Seen& s) { return s.paused && s.stepButtonOn; }, 5);
        // Read only once the pause has been seen, so no further step should slip in between this
        // count and the comparison 400 ms later.
        stepsAtPause = now().steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        stillWhilePaused = now().steps == stepsAtPause;
        // Three key presses must add exactly three steps: the wait tests for equality, and a
        // paused run adds none of its own.
        for (int i = 0; i < 3; ++i) testsupport::pushKey(SDLK_PERIOD);
        stepped = waitFor([stepsAtPause](const Seen& s) { return s.steps == stepsAtPause + 3; }, 5);
        // The speed button, fourth in the row right of stop: x1 to x2.
        testsupport::pushTap(78, 332.0f / 1024.0f, 1.0f - 52.0f / 576.0f);
        faster = waitFor([](const Seen& s) { return s.speed == 2.0f; }, 5);
        // The same key resumes the run, which then plays on to mode 3, the loss.
        testsupport::pushKey(SDLK_p);
        ended = waitFor([](const Seen& s) { return s.sceneMode == 3; }, 20);
        // Ends `runDesktop` on the main thread, which is what lets the test go on to the join.
        testsupport::pushWindowClose();
    });
    const int status = engine::sdl::runDesktop(app, options);
    player.join();
    // The callback captures locals of this test by reference, so it must leave the shared
    // scheduler before they go out of scope.
    engine::Director::instance().scheduler().unschedule("watch", &mutex);

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(running) << "play pressed itself and the run stepped";
    EXPECT_NE(label.find(" %"), std::string::npos) << "the most loaded pin's percentage: " << label;
    EXPECT_TRUE(paused) << "P pauses and the step button wakes";
    EXPECT_TRUE(stillWhilePaused) << "a paused run plays no step";
    EXPECT_TRUE(stepped) << "each '.' is one physics step";
    EXPECT_TRUE(faster) << "a finger on the speed button goes to x2";
    EXPECT_TRUE(ended) << "resumed, the run plays to its loss";
}
