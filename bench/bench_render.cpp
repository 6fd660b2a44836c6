// Frame cost of the desktop renderer: 400 sprites and 20 labels, drawn
// offscreen by the renderer the game uses (OpenGL where the system has it).
// The target is under 4 ms a frame, so a 60 Hz frame leaves room for physics.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

// The labels load this font by its absolute path, so the benchmark depends on the font being
// installed there.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// makeSprites cycles through these with i % 5; the 5 has to change with the number of names.
const char* const kFrames[] = {"anchorpt.png", "steel.png", "star.png", "road.png", "railway.png"};

// The game's sheet when the build has made it, else a picture of our own.
std::vector<engine::Sprite*> makeSprites(int count) {
    std::vector<engine::Sprite*> out;
    bool sheet = engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist");
    // Stays empty when the sheet loads, which is how the fallback below chooses between the two
    // picture files.
    std::string picture;
    if (!sheet) {
        picture = (std::filesystem::temp_directory_path() / "bench_render_sprite.png").string();
        // One plain 64x64 picture is written to the temporary folder, and all the sprites then
        // share it.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 150, 90, 255));
        IMG_SavePNG(s, picture.c_str());
        SDL_FreeSurface(s);
    }
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = nullptr;
        if (sheet) {
            const char* name = kFrames[i % 5];
            if (engine::SpriteFrameCache::instance().getSpriteFrame(name)) {
                sprite = engine::Sprite::createWithSpriteFrameName(name);
            }
        }
        // Reached without a sheet, or when the sheet lacks the frame asked for; the sprite count
        // stays the same either way.
        if (!sprite) sprite = engine::Sprite::create(picture.empty() ? "background.jpg" : picture);
        out.push_back(sprite);
    }
    return out;
}

// Holds the window and a running scene for one benchmark. The sprite and label pointers are kept
// only to change those nodes between frames; the destructor does not delete them itself.
struct Stage {
    std::unique_ptr<engine::sdl::Window> window;
    std::vector<engine::Sprite*> sprites;
    std::vector<engine::Label*> labels;

    Stage() {
        // The last argument, 0, keeps a driver already set in the environment. This has to come
        // before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_VIDEO);
        engine::Director::instance().setDesignSize({1024, 576});
        engine::sdl::Window::Options o;
        o.hidden = true;
        window = std::make_unique<engine::sdl::Window>(o);
        auto* scene = engine::Scene::create();
        sprites = makeSprites(400);
        for (size_t i = 0; i < sprites.size(); ++i) {
            engine::Sprite* s = sprites[i];
            // Lays out 40 columns by 10 rows: sprite 41 is in column 1, row 1, at (26, 57). The
            // last one, at (1014, 513), is still inside the 1024x576 design area.
            s->setPosition(engine::Vec2(float(i % 40) * 26.0f, float(i / 40) * 57.0f));
            s->setScale(0.5f);
            s->setRotation(float(i * 7 % 360));
            scene->addChild(s);
        }
        for (int i = 0; i < 20; ++i) {
            auto* l = engine::Label::create("Level " + std::to_string(i + 1) + ": coins 1200", kFont, 22);
            l->enableShadow(engine::Color4B(50, 50, 50, 255), engine::Vec2(2, -2));
            // Four columns by five rows: label 5 is in column 1, row 1, at (390, 150).
            l->setPosition(engine::Vec2(150.0f + float(i % 4) * 240.0f, 40.0f + float(i / 4) * 110.0f));
            scene->addChild(l, 1);
            labels.push_back(l);
        }
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().mainLoop(1.0f / 60.0f);
    }
    ~Stage() {
        // The order matters: the director ends while the window still exists, and the window goes
        // before SDL_Quit. Left to the member's own destruction, the window would outlive SDL,
        // since members are destroyed after this body.
        engine::Director::instance().end();
        window.reset();
        SDL_Quit();
    }
    void turn(int frame) {
        // Adds the frame number to the starting angle, so every sprite changes each frame: sprite
        // 60 starts at 420 % 360 = 60 degrees and is at 61 in frame 1.
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(float((i * 7 + frame) % 360));
    }
};

void frames(benchmark::State& state, bool changingText, bool waitForGpu) {
    // Built before the timed loop, so loading and layout are not part of the frame time.
    Stage stage;
    state.SetLabel(stage.window->renderer().name());
    int frame = 0;
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        stage.turn(++frame);
        // The number makes the text different in each frame, so the label cannot keep its old
        // string; the other 19 labels stay fixed.
        if (changingText) stage.labels[0]->setString("fuel " + std::to_string(frame));
        stage.window->drawFrame();
        // Reading a pixel waits until the GPU has drawn the frame.
        if (waitForGpu) {
            // One RGBA pixel is 4 bytes, hence the row pitch of 4.
            SDL_RenderReadPixels(stage.window->renderer().sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        }
        stage.window->present();
    }
    benchmark::DoNotOptimize(pixel);
    // Taken from the last frame only, not summed or averaged over the run.
    state.counters["batches"] = stage.window->renderer().lastFrameStats().batches;
}

// The three differ by one flag at a time: the second adds the wait for the GPU to the first, and
// the third adds a changing label to the second, so neighbouring results show the cost of each.
void BM_Frame400Sprites20Labels(benchmark::State& state) { frames(state, false, false); }
void BM_Frame400Sprites20LabelsGpuFinished(benchmark::State& state) { frames(state, false, true); }
void BM_Frame400Sprites20LabelsOneTextChanging(benchmark::State& state) { frames(state, true, true); }

} // namespace

BENCHMARK(BM_Frame400Sprites20Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame400Sprites20LabelsGpuFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame400Sprites20LabelsOneTextChanging)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
