// Delete mode as the player sees it, in the real program loop on the private
// X server: a beam drawn with the mouse on level 6, then the Delete key. The
// window's pixels show the delete button held and the beam under a finger
// turning red before it goes.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/director.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/window.h"
#include "platform/AppDelegate.h"
#include "scene/GameScene.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"
#include "running_screen.h"
#include "xserver.h"

namespace {

// Level 6 is 27 units wide; fractions of a 1024 x 576 window, y down.
float fx(float worldX) { return worldX * 1024.0f / 27.0f / 1024.0f; }
float fy(float worldY) { return (576.0f - worldY * 1024.0f / 27.0f) / 576.0f; }

// The mouse through the X server, as a player's: "down", "move" or "up" at a
// window fraction.
void mouse(const char* what, float x, float y) {
    const std::string at = std::to_string(static_cast<int>(x * 1024.0f)) + " " + std::to_string(static_cast<int>(y * 576.0f));
    std::string command = "xdotool search --name 'My Game' | head -1 | xargs -I W xdotool mousemove --window W " + at;
    if (std::string(what) == "down") command += " mousedown 1";
    if (std::string(what) == "up") command += " mouseup 1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

struct State {
    bool settled = false;
    int beams = 0;
    int editState = -1;
    bool popup = false;
};

} // namespace

TEST(DeleteModeTest, TheButtonLooksHeldAndTheBeamUnderTheFingerTurnsRed) {
    gui::InProcessDesktop desktop;
    ASSERT_TRUE(desktop.start());

    std::mutex mutex;
    State last;
    bool shotWanted = false;
    engine::sdl::Pixels shot;
    std::atomic<bool> launched{false};

    StartOptions start;
    start.scene = "game";
    start.level = 6;
    AppDelegate app(start);
    engine::sdl::DesktopOptions options;
    options.afterLaunch = [&] {
        engine::Director::instance().scheduler().schedule(
            [&](float) {
                State s;
                if (GameScene* g = gui::gameScreen()) {
                    s.settled = g->playButton && g->playButton->getPosition() == engine::Vec2(g->visibleSize.width, 0) &&
                                g->playButton->getNumberOfRunningActions() == 0;
                    s.beams = g->beamsUsed;
                    s.editState = g->editState;
                    s.popup = g->isPopupOpen;
                }
                std::lock_guard<std::mutex> lock(mutex);
                last = s;
                if (!shotWanted) return;
                if (auto* window = dynamic_cast<engine::sdl::Window*>(app.getView())) {
                    window->drawFrame();
                    window->readPixels(shot);
                }
                shotWanted = false;
            },
            &mutex, 0.0f, "watch");
        launched = true;
    };
    auto waitFor = [&](const std::function<bool(const State&)>& ok) {
        return gui::waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return ok(last);
        }, 10);
    };
    auto takeShot = [&]() -> engine::sdl::Pixels {
        {
            std::lock_guard<std::mutex> lock(mutex);
            shotWanted = true;
        }
        gui::waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !shotWanted;
        }, 10);
        std::lock_guard<std::mutex> lock(mutex);
        return shot;
    };

    engine::sdl::Pixels before, held, marked;
    bool built = false, deleting = false, gone = false;
    std::thread player([&] {
        while (!launched) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!waitFor([](const State& s) { return s.settled; })) return;
        // The screen hears touches once its help step ran.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // A beam from the anchor at (21, 10) to (22, 13).
        mouse("down", fx(21), fy(10));
        mouse("move", fx(21.5f), fy(11.5f));
        mouse("up", fx(22), fy(13));
        built = waitFor([](const State& s) { return s.beams == 1; });
        before = takeShot();
        testsupport::pushKey(SDLK_DELETE);
        deleting = waitFor([](const State& s) { return s.editState == 3; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held = takeShot();
        // A finger on the beam, held: the beam is red before it goes.
        mouse("down", fx(21.5f), fy(11.5f));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        marked = takeShot();
        mouse("up", fx(21.5f), fy(11.5f));
        gone = waitFor([](const State& s) { return s.beams == 0; });
        testsupport::pushWindowClose();
    });
    const int status = engine::sdl::runDesktop(app, options);
    player.join();
    engine::Director::instance().scheduler().unschedule("watch", &mutex);

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(built) << "the mouse drew a beam; beams " << last.beams << ", popup " << last.popup;
    ASSERT_TRUE(deleting) << "Delete turns delete mode on";
    EXPECT_TRUE(gone) << "the tap took the beam";
    ASSERT_GT(before.width, 0);
    ASSERT_EQ(before.width, held.width);
    // The delete button's middle: its picture is tinted red while held.
    const int bx = static_cast<int>(held.width * 0.164f), by = static_cast<int>(held.height * 0.91f);
    const engine::Color4B off = before.at(bx, by), on = held.at(bx, by);
    EXPECT_LT(on.g + 20, off.g) << "the held button is redder";
    EXPECT_GE(on.r + 10, off.r);
    // The beam's middle, under the finger: red.
    const int mx = static_cast<int>(fx(21.5f) * before.width), my = static_cast<int>(fy(11.5f) * before.height);
    const engine::Color4B plain = before.at(mx, my), red = marked.at(mx, my);
    EXPECT_LT(red.g + 30, plain.g) << "the beam a lift would remove is red";
}
