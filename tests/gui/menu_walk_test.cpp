// From the level-select screen to a level and back in the real program loop
// on the private X server: a finger on play, the back key in the level, and
// a picture of what the window showed on each screen.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/director.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/window.h"
#include "menu/MenuLayer.h"
#include "platform/AppDelegate.h"
#include "scene/GameScene.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"
#include "xserver.h"

namespace {

// Which screen a frame showed, and whether its controls had come to rest.
struct Frame {
    std::string screen;  // "menu", "game" or "" (sliding, or something else)
    bool settled = false;
};

Frame currentFrame() {
    Frame f;
    engine::Director& d = engine::Director::instance();
    engine::Scene* s = d.getRunningScene();
    if (!s || d.isInTransition()) return f;
    for (engine::Node* n : s->getChildren()) {
        if (auto* m = dynamic_cast<MenuLayer*>(n)) {
            f.screen = "menu";
            f.settled = m->playButton && m->playButton->getPosition() == engine::Vec2(m->visibleSize.width, 0) &&
                        m->playButton->getNumberOfRunningActions() == 0;
        } else if (auto* g = dynamic_cast<GameScene*>(n)) {
            f.screen = "game";
            f.settled = g->playButton && g->playButton->getPosition() == engine::Vec2(g->visibleSize.width, 0) &&
                        g->playButton->getNumberOfRunningActions() == 0;
        }
    }
    return f;
}

struct Shot {
    std::string screen;
    engine::sdl::Pixels pixels;
};

// The share of pixels whose colour differs by more than a little.
double differingShare(const engine::sdl::Pixels& a, const engine::sdl::Pixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        differ += d > 24;
    }
    return double(differ) / double(a.rgba.size() / 4);
}

// Design point (y up) to a pixel of a window that shows the design size exactly.
engine::Color4B designPixel(const engine::sdl::Pixels& p, float x, float y) {
    int px = std::clamp(int(x / 1024.0f * float(p.width)), 0, p.width - 1);
    int py = std::clamp(int((576.0f - y) / 576.0f * float(p.height)), 0, p.height - 1);
    return p.at(px, py);
}

void save(const Shot& shot, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(shot.pixels.rgba.data()), shot.pixels.width,
                                                        shot.pixels.height, 32, shot.pixels.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

void tap(float x, float y) { testsupport::pushTap(78, x, y); }

void pressKey(SDL_Keycode key) { testsupport::pushKey(key); }

} // namespace

TEST(MenuWalkTest, FromTheMenuToALevelAndBackWithAPictureOfEachScreen) {
    gui::InProcessDesktop desktop;
    ASSERT_TRUE(desktop.start());

    std::mutex mutex;
    Frame last;
    std::vector<Shot> shots;
    bool shotWanted = false;
    std::atomic<bool> launched{false};

    AppDelegate app;  // the usual first screen
    engine::sdl::DesktopOptions options;
    options.afterLaunch = [&] {
        engine::Director::instance().scheduler().schedule(
            [&](float) {
                Frame f = currentFrame();
                std::lock_guard<std::mutex> lock(mutex);
                last = f;
                if (!shotWanted || !f.settled) return;
                // What the window shows of this frame, read back before it is presented.
                auto* window = dynamic_cast<engine::sdl::Window*>(app.getView());
                if (!window) return;
                window->drawFrame();
                Shot shot{f.screen, {}};
                if (window->readPixels(shot.pixels)) shots.push_back(std::move(shot));
                shotWanted = false;
            },
            &mutex, 0.0f, "watch");
        launched = true;
    };

    auto waitFor = [&](const std::string& screen, double seconds) {
        return gui::waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return last.screen == screen && last.settled;
        }, seconds);
    };
    auto takeShot = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            shotWanted = true;
        }
        return gui::waitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !shotWanted;
        }, 10);
    };
    bool menuFirst = false, game = false, menuAgain = false;
    std::thread player([&] {
        while (!launched) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        menuFirst = waitFor("menu", 10) && takeShot();
        // The play button's quarter in the lower right corner.
        if (menuFirst) tap(0.96f, 0.93f);
        game = menuFirst && waitFor("game", 10) && takeShot();
        if (game) pressKey(SDLK_ESCAPE);
        menuAgain = game && waitFor("menu", 10) && takeShot();
        testsupport::pushWindowClose();
    });
    const int status = engine::sdl::runDesktop(app, options);
    player.join();
    engine::Director::instance().scheduler().unschedule("watch", &mutex);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(menuFirst) << "the program opens on the level-select screen";
    EXPECT_TRUE(game) << "play leads to the level";
    EXPECT_TRUE(menuAgain) << "the back key in the level leads back";
    ASSERT_EQ(shots.size(), 3u);
    const char* keep = std::getenv("SPANWRIGHT_TEST_SHOTS");
    for (size_t i = 0; i < shots.size(); ++i) {
        save(shots[i], desktop.folder().file("shot" + std::to_string(i) + ".png"));
        if (keep && *keep) save(shots[i], std::string(keep) + "/menu-walk-" + std::to_string(i) + ".png");
    }
    const Shot& menu = shots[0];
    EXPECT_EQ(menu.screen, "menu");
    EXPECT_EQ(shots[1].screen, "game");
    EXPECT_EQ(shots[2].screen, "menu");

    // The menu shows its green play button in the corner under a full blue gauge.
    const engine::Color4B play = designPixel(menu.pixels, 1000, 25);
    EXPECT_GT(play.g, play.r + 40) << "green play button";
    EXPECT_GT(play.g, play.b + 20) << "green play button";
    const engine::Color4B gauge = designPixel(menu.pixels, 1024 - 135 * 0.7071f, 135 * 0.7071f);
    EXPECT_GT(gauge.b, 150) << "the full gauge's ring is blue";
    // The level is a different picture; coming back shows the menu as it was
    // (only the hint arrow bounces).
    EXPECT_GT(differingShare(menu.pixels, shots[1].pixels), 0.3);
    EXPECT_LT(differingShare(menu.pixels, shots[2].pixels), 0.03);
}
