/*
 * Runs an Application inside a web page. runBrowser() starts SDL, sound and the save hook,
 * launches a Session and hands its frame() to the browser, then returns while the page goes on
 * calling it. A frame translates the waiting events and, while the director is animating, steps it
 * by the time passed, draws and presents. launch() has to succeed before the first frame, since
 * frame() uses the window and input translator made there. The back gesture joins the same path as
 * key events in SDL's queue.
 */
#include "browser.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/frame_times.h"
#include "engine/sdl/input.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/window.h"
#include "engine/store.h"

namespace engine::web {
namespace {

// The page's size in CSS pixels; the canvas fills it.
EM_JS(int, pageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, pageHeight, (), { return window.innerHeight | 0; });

// Copies the data folder to IndexedDB (see web/shell/platform.js).
EM_JS(void, keepSavedGame, (), {
    if (Module.spanwrightPlatform) Module.spanwrightPlatform.keepSavedGame();
});

// In seconds; only differences between two calls are used.
double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class Session {
public:
    explicit Session(Application& app) : app_(app) {}
    bool launch();
    void frame();

private:
    void pollEvents();

    Application& app_;
    std::unique_ptr<sdl::Window> window_;
    std::unique_ptr<sdl::InputTranslator> input_;
    sdl::FrameTimes frameTimes_;
    double last_ = 0.0;
    bool hidden_ = false;
};

bool Session::launch() {
    app_.initGLContextAttrs();
    std::string windowError;
    app_.setViewFactory([this, &windowError](const std::string& title) -> View* {
        sdl::Window::Options wo;
        wo.title = title;
        wo.width = pageWidth();
        wo.height = pageHeight();
        // A window that cannot be made becomes a null view, with the reason kept in windowError.
        // That text also stops launch() from asking for a view a second time.
        try {
            window_ = std::make_unique<sdl::Window>(wo);
        } catch (const std::exception& e) {
            windowError = e.what();
            return nullptr;
        }
        return window_.get();
    });
    const bool launched = app_.applicationDidFinishLaunching();
    if (!window_ && windowError.empty()) app_.createView("");
    if (!window_ || !launched) {
        std::fprintf(stderr, "spanwright: %s\n", !window_ ? windowError.c_str() : "the application did not start");
        return false;
    }
    input_ = std::make_unique<sdl::InputTranslator>(Director::instance().eventDispatcher());
    last_ = now();
    return true;
}

void Session::pollEvents() {
    SDL_Event e;
    int w = 0, h = 0;
    // Both sizes are refreshed before any event is translated, as the page may have been resized
    // since the last frame.
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    input_->setWindowSize(w, h);
    input_->setDesignSize(Director::instance().getVisibleSize());
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            // A hidden tab is the phone's background.
            const bool hide = e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED;
            const bool show = e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED;
            // hidden_ lets only real changes through: MINIMIZED followed by HIDDEN sends the
            // application to the background once.
            if (hide && !hidden_) {
                hidden_ = true;
                input_->cancelAll();
                app_.applicationDidEnterBackground();
            } else if (show && hidden_) {
                hidden_ = false;
                app_.applicationWillEnterForeground();
            }
        } else if (e.type != SDL_QUIT) {
            input_->handle(e);
        }
    }
    input_->flush();
}

void Session::frame() {
    // Polled even while the director is not animating, because the event that brings the game back
    // to the foreground arrives here.
    pollEvents();
    Director& director = Director::instance();
    const double t = now();
    if (!director.isAnimating()) {
        last_ = t;  // time away from the game does not count
        return;
    }
    director.mainLoop(sdl::frameTimeFor(t - last_, director.getAnimationInterval()));
    const double stepped = now();
    window_->drawFrame();
    // Time spent stepping, time spent drawing, and the gap between frame starts. With last_ at
    // 10.000, t at 10.016, stepping done at 10.020 and drawing at 10.023, that is 0.004, 0.003 and
    // 0.016 seconds. present() comes later and is not counted as drawing.
    frameTimes_.add(stepped - t, now() - stepped, t - last_);
    last_ = t;
    window_->present();
}

void startAudio() {
    std::string why;
    std::unique_ptr<sdl::MixerAudio> audio = sdl::MixerAudio::open(&why);
    if (audio)
        AudioEngine::install(std::move(audio));
    else
        std::fprintf(stderr, "spanwright: no sound (%s); playing silently\n", why.c_str());
}

} // namespace

// The page calls it for the phone's back gesture (web/shell/platform.js):
// the back key, as a phone's own back button gives it.
extern "C" EMSCRIPTEN_KEEPALIVE void spanwright_back() {
    // SDL_PushEvent() copies the event, so one struct serves for the press and then the release.
    // pollEvents() takes them from the queue in that order.
    SDL_Event e{};
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

int runBrowser(Application& app) {
    // Fingers and the mouse are told apart by the engine, not by SDL.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "spanwright: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    startAudio();
    // Hooked up before launch(), so that a write made during start-up is kept too.
    KeyValueStore::shared().setAfterWrite(keepSavedGame);
    // Lives as long as the page: the browser calls its frame.
    static Session* session = new Session(app);
    if (!session->launch()) return 1;
    // A rate of 0 leaves the timing to the browser's requestAnimationFrame, and false makes this
    // call return instead of simulating an endless loop.
    emscripten_set_main_loop_arg([](void* s) { static_cast<Session*>(s)->frame(); }, session, 0, false);
    return 0;
}

} // namespace engine::web
