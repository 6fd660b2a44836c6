#pragma once
// An offscreen window with the real renderer, and a fresh director for each
// test. Pixels are read back from what the renderer drew.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sdl/window.h"
#include "support/temp_folder.h"

// Runs on each renderer the program may end up with: OpenGL when the
// system has it, and the software fallback.
class OffscreenTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        engine::Director::instance().end();
        engine::Director::instance().setDesignSize({1024, 576});
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
        engine::sdl::Window::Options o;
        o.hidden = true;
        window = std::make_unique<engine::sdl::Window>(o);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (window->renderer().name() != GetParam()) {
            GTEST_SKIP() << "no " << GetParam() << " renderer on this system";
        }
    }
    void TearDown() override {
        engine::Director::instance().end();
        window.reset();
    }

    // Runs `scene` and draws one frame of it into `pixels`.
    void drawScene(engine::Scene* scene) {
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        redraw();
    }
    void redraw() {
        window->drawFrame();
        std::string error;
        ASSERT_TRUE(window->readPixels(pixels, &error)) << error;
    }
    // The pixel at design point (x, y), y up, for a 1024 x 576 window.
    engine::Color4B at(float x, float y) const {
        return pixels.at(static_cast<int>(x), static_cast<int>(576.0f - y));
    }

    std::unique_ptr<engine::sdl::Window> window;
    engine::sdl::Pixels pixels;
    testsupport::TempFolder folder;
};

inline ::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 3) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                             << ") want (" << int(want.r) << ", " << int(want.g) << ", "
                                             << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
}
