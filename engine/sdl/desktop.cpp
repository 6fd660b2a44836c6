/*
 * Runs an Application in an SDL window from start-up to exit and returns the process status.
 * runDesktop builds one Session, which starts SDL and audio, launches the application, then either
 * plays interactively or steps a fixed number of frames and saves a picture. In the interactive
 * loop events become input and state flags, the director advances, and the window draws and
 * presents. The session owns the window and the input translator, and both go before SDL is shut
 * down.
 */
#include "engine/sdl/desktop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/sdl/frame_times.h"
#include "engine/sdl/input.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/text_raster.h"
#include "engine/sdl/window.h"
#include "engine/store.h"

namespace engine::sdl {
namespace {

// Written by the handler and read by pollEvents; volatile sig_atomic_t is the type the language
// lets a handler and normal code share this way.
volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int) { stopSignal = 1; }

// Ctrl-C and SIGTERM end the loop as closing the window does. The handler
// only sets a flag: nothing else is safe inside a signal handler.
class StopSignals {
public:
    // Clears the flag first, so a signal left over from an earlier session does not end this one,
    // and keeps the previous handlers for the destructor to put back.
    StopSignals() {
        stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Seconds from an arbitrary start, so only differences between two calls mean anything.
double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// SDL reads these attributes when a GL window and context are created, so they must be set before
// the view factory runs.
void applyGLAttrs(const GLContextAttrs& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
}

// Failure here is not fatal: the session goes on without a mixer installed.
void startAudio() {
    std::string why;
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(&why);
    if (audio) {
        AudioEngine::install(std::move(audio));
        return;
    }
    // Someone who chose the dummy driver expects silence, so only other cases are reported.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || SDL_strcmp(driver, "dummy") != 0) {
        std::fprintf(stderr, "spanwright: no sound (%s); playing silently\n", why.c_str());
    }
}

// Keeps references to the application and options, so both must outlive it.
class Session {
public:
    Session(Application& app, const DesktopOptions& options) : app_(app), options_(options) {}
    int run();

private:
    bool launch();
    void pollEvents(bool wait);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void updateBackground();
    void shutdown(bool launched);
    int runScreenshot();
    int runLoop();

    Application& app_;
    const DesktopOptions& options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<InputTranslator> input_;
    FrameTimes frameTimes_;
    bool quit_ = false;
    bool minimized_ = false;
    // Starting as focused and not in the background means updateBackground reports nothing until a
    // window event changes the state.
    bool focused_ = true;
    bool background_ = false;
};

// Brings up the window, application and input in that order. Returns false after printing the
// reason; shutdown(false) then skips the quit notice, the terminate hook and the store flush.
bool Session::launch() {
    bool headlessShot = !options_.screenshot.empty();
    app_.initGLContextAttrs();
    applyGLAttrs(app_.getGLContextAttrs());
    std::string windowError;
    app_.setViewFactory([this, headlessShot, &windowError](const std::string& title) -> View* {
        Window::Options wo;
        wo.title = title;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.hidden = headlessShot;
        // The exception stops here: its text is kept for the message below and the caller gets a
        // null view.
        try {
            window_ = std::make_unique<Window>(wo);
        } catch (const std::exception& e) {
            windowError = e.what();
            return nullptr;
        }
        return window_.get();
    });
    bool launched = app_.applicationDidFinishLaunching();
    // An attempt that already failed is not repeated, so its error text is the one printed.
    if (!window_ && windowError.empty()) app_.createView("");  // the hook made none
    if (!window_) {
        std::fprintf(stderr, "spanwright: %s\n", windowError.empty() ? "no window" : windowError.c_str());
        return false;
    }
    if (!launched) {
        std::fprintf(stderr, "spanwright: the application did not start\n");
        return false;
    }
    // pollEvents and updateBackground use input_ without a check, so they may run only after this
    // point.
    input_ = std::make_unique<InputTranslator>(Director::instance().eventDispatcher());
    if (options_.afterLaunch) options_.afterLaunch();
    return true;
}

// Only records state. updateBackground acts on it once the queue is drained, so focus lost and
// regained within one batch causes no notification.
void Session::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        default: break;
    }
}

// Notifies on changes only: a window that loses focus and is then minimised goes to the background
// once, and returns only when it is both restored and focused.
void Session::updateBackground() {
    bool away = minimized_ || !focused_;
    if (away == background_) return;
    background_ = away;
    if (away) {
        // Held touches are cancelled before the application hears it is in the background, since
        // their releases may never arrive.
        input_->cancelAll();
        app_.applicationDidEnterBackground();
        if (options_.onLifecycle) options_.onLifecycle("background");
    } else {
        app_.applicationWillEnterForeground();
        if (options_.onLifecycle) options_.onLifecycle("foreground");
    }
}

// With wait set, blocks for up to 100 ms for the first event, which keeps an idle game off the
// processor yet lets a stop signal be noticed soon.
void Session::pollEvents(bool wait) {
    SDL_Event e;
    bool have = wait ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    int w = 0, h = 0;
    // Positions are converted as each event is handled, so both sizes must be current before the
    // loop below.
    SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
    input_->setWindowSize(w, h);
    input_->setDesignSize(Director::instance().getVisibleSize());
    while (have) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            handleWindowEvent(e.window);
        } else {
            input_->handle(e);
        }
        have = SDL_PollEvent(&e) != 0;
    }
    // Finger touches still batched go out now, so the next step sees them and none is pending when
    // the background state changes.
    input_->flush();
    if (stopSignal) quit_ = true;
    updateBackground();
}

// Steps by the nominal interval without looking at the clock, so the simulated time does not
// depend on machine speed. With 2 seconds and an interval of 1/60 it runs 120 steps; zero or
// negative seconds run none, and the picture is still drawn.
int Session::runScreenshot() {
    Director& director = Director::instance();
    auto dt = static_cast<float>(director.getAnimationInterval());
    long frames = std::lround(std::max(0.0, options_.seconds) / dt);
    SDL_Event e;
    for (long i = 0; i < frames; ++i) {
        // Events are taken off the queue and dropped, so no input changes the picture.
        while (SDL_PollEvent(&e)) {
        }
        director.mainLoop(dt);
    }
    window_->drawFrame();
    std::string error;
    // Saved before presenting, because a back buffer need not keep its contents once presented.
    bool ok = window_->savePng(options_.screenshot, &error);
    window_->present();
    if (!ok) {
        std::fprintf(stderr, "spanwright: cannot write %s: %s\n", options_.screenshot.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int Session::runLoop() {
    Director& director = Director::instance();
    double last = now();
    double next = last;
    while (!quit_) {
        bool animating = director.isAnimating();
        pollEvents(!animating);
        if (quit_) break;
        // Asked again because the events just handled may have started an animation. If not,
        // nothing is stepped or drawn and the loop returns to waiting.
        if (!director.isAnimating()) {
            last = next = now();  // time away from the game does not count
            continue;
        }
        double t = now();
        director.mainLoop(frameTimeFor(t - last, director.getAnimationInterval()));
        const double stepped = now();
        window_->drawFrame();
        // Taken before present, so waiting for the display does not count as drawing time. The
        // third value runs from the start of the previous step to the start of this one.
        frameTimes_.add(stepped - t, now() - stepped, t - last);
        last = t;
        window_->present();

        // Sleep to the next frame: coarse delay, then a short spin, so a
        // frame on schedule is seen as on schedule.
        double interval = director.getAnimationInterval();
        // Advances from the planned time, not from now, so small delays do not add up to a slower
        // rate.
        next += interval;
        double left = next - now();
        if (left < -interval) {
            next = now();  // fell behind: do not try to catch up
        } else {
            // With 10 ms left it sleeps 8 ms (8.5 cut to whole milliseconds) and spins for the
            // rest, leaving room for a delay that overruns. With 2 ms or less it only spins.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
            while (now() < next) {
            }
        }
    }
    return 0;
}

// Also runs after a failed launch, so the steps that need a started application are guarded by the
// flag.
void Session::shutdown(bool launched) {
    if (launched) {
        if (options_.onLifecycle) options_.onLifecycle("quit");
        app_.applicationWillTerminate();
    }
    // No worker may still be running while the program takes itself down.
    HttpClient::instance().shutdown();
    Director::instance().end();
    // Screens save as they exit; what they wrote reaches the disk now.
    if (launched) KeyValueStore::shared().flush();
    AudioEngine::install(nullptr);
    // The view is the raw pointer held by window_, so the application's view is cleared before the
    // window is destroyed. The factory captures this session and is dropped too.
    app_.clearView();
    app_.setViewFactory(nullptr);
    window_.reset();
    input_.reset();
}

int Session::run() {
    // Declared first so that it is destroyed last: the handlers stay in place until SDL is down,
    // on every return path.
    StopSignals signals;
    // Keeps SDL from installing its own SIGINT and SIGTERM handlers; it must be set before
    // SDL_Init to take effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers and the mouse are told apart here, not by SDL.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "spanwright: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    // With no display SDL falls back to drawing into memory; a window
    // nobody can see would run until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An invisible driver is accepted for a screenshot, or when SDL_VIDEODRIVER names that same
    // driver. If SDL picked "offscreen" or "dummy" by itself, an interactive run stops here.
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (options_.screenshot.empty() && invisible && !(asked && SDL_strcmp(asked, driver) == 0)) {
        std::fprintf(stderr, "spanwright: no display to open a window on (is DISPLAY set?); "
                             "without one, use --screenshot FILE.png\n");
        SDL_Quit();
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    startAudio();
    // Stays 1 when the launch fails; otherwise the chosen run decides.
    int status = 1;
    bool launched = launch();
    if (launched) status = options_.screenshot.empty() ? runLoop() : runScreenshot();
    shutdown(launched);
    // Fonts must be closed while SDL_ttf is still running. Nothing in this function starts that
    // library, hence the check before quitting it.
    closeAllFonts();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}

} // namespace

// Snaps a frame between half and one and a half intervals to exactly one interval, so timer jitter
// does not show as uneven motion. With an interval of 0.016, both 0.010 and 0.020 give 0.016.
// Anything else passes through, limited to 0..kMaxFrameTime, so a long stall cannot become one
// huge step.
float frameTimeFor(double elapsed, double interval) {
    if (elapsed >= interval * 0.5 && elapsed <= interval * 1.5) return static_cast<float>(interval);
    return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(kMaxFrameTime)));
}

int runDesktop(Application& app, const DesktopOptions& options) {
    Session session(app, options);
    return session.run();
}

} // namespace engine::sdl
