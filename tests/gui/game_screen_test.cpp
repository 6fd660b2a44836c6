// A level played in the real program loop on the private X server: the
// play button pressed with a finger starts the run, the result panel shows,
// and the screen goes back to building (or, after a win, to the menu);
// the menu button then leaves for the menu.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/director.h"
#include "engine/sdl/desktop.h"
#include "platform/AppDelegate.h"
#include "scene/GameScene.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"
#include "running_screen.h"
#include "xserver.h"

namespace {

// What the screen showed in one frame.
struct Frame {
    bool gameScreen = false;
    int sceneMode = -1;
    bool panel = false;
    bool controlsHome = false;  // the play button at its corner
};

using gui::gameScreen;

void tap(float x, float y) { testsupport::pushTap(77, x, y); }

} // namespace

TEST(GameScreenTest, PlayShowsTheResultAndComesBack) {
    gui::InProcessDesktop desktop;
    ASSERT_TRUE(desktop.start());

    std::mutex mutex;
    Frame last;
    std::vector<Frame> seen;
    std::atomic<bool> launched{false};

    StartOptions start;
    start.scene = "game";
    start.level = 6;
    AppDelegate app(start);
    engine::sdl::DesktopOptions options;
    options.afterLaunch = [&] {
        engine::Director::instance().scheduler().schedule(
            [&](float) {
                Frame f;
                if (GameScene* g = gameScreen()) {
                    f.gameScreen = true;
                    f.sceneMode = g->sceneMode;
                    f.panel = g->getChildByTag(1040) != nullptr;
                    f.controlsHome = g->playButton && g->playButton->getPosition() ==
                                                          engine::Vec2(g->visibleSize.width, 0);
                }
                std::lock_guard<std::mutex> lock(mutex);
                last = f;
                seen.push_back(f);
            },
            &mutex, 0.0f, "watch");
        launched = true;
    };

    auto waitFor = [&](const std::function<bool(const Frame&)>& ok, double seconds) {
        return gui::waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return ok(last);
        }, seconds);
    };
    bool started = false, panel = false, back = false, won = false, menu = false;
    std::thread player([&] {
        while (!launched) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The controls come half a second after the screen.
        if (!waitFor([](const Frame& f) { return f.gameScreen && f.controlsHome; }, 10)) return;
        // The play button's visible quarter, in the bottom-right corner.
        tap(0.97f, 0.95f);
        started = waitFor([](const Frame& f) { return f.sceneMode == 0; }, 10);
        panel = started && waitFor([](const Frame& f) { return f.panel && f.sceneMode >= 2; }, 30);
        {
            std::lock_guard<std::mutex> lock(mutex);
            won = last.sceneMode == 2;
        }
        if (panel && !won) {
            back = waitFor([](const Frame& f) { return f.sceneMode == 1 && !f.panel && f.controlsHome; }, 10);
            // Now the menu button, top left.
            if (back) tap(0.05f, 0.09f);
        }
        menu = waitFor([](const Frame& f) { return !f.gameScreen; }, 10);
        testsupport::pushWindowClose();
    });
    const int status = engine::sdl::runDesktop(app, options);
    player.join();
    engine::Director::instance().scheduler().unschedule("watch", &mutex);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(started) << "the finger on the play button starts a run";
    EXPECT_TRUE(panel) << "the run ends with the result panel";
    if (!won) {
        EXPECT_TRUE(back) << "a lost run goes back to building with the controls home";
    }
    EXPECT_TRUE(menu) << (won ? "a won run goes to the menu" : "the menu button leaves the game screen");
}
