// The desktop runner in this process, on the private X server: SDL finger
// events (which xdotool cannot make) pushed into SDL's queue, window focus
// going and coming back, and closing the window.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <thread>

#include "engine/director.h"
#include "engine/store.h"
#include "engine/sdl/desktop.h"
#include "platform/AppDelegate.h"
#include "support/sdl_events.h"
#include "support/temp_folder.h"
#include "xserver.h"

namespace {

// One callback as the listener saw it: which phase ran and how many touches came in that single
// call, so two fingers delivered together give one entry with 2, not two entries with 1.
struct Delivery {
    std::string phase;
    size_t touches;
};

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    return testsupport::fingerEvent(type, 4242, id, x, y);
}

// The zero initialisation leaves the window ID at 0, so the event names no particular window.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Both events enter the queue under one lock, so the frame loop polls them
// in the same batch, as a touch screen's simultaneous fingers arrive.
void pushTogether(SDL_Event a, SDL_Event b) {
    SDL_Event both[2] = {a, b};
    // SDL copies both events into its queue, so the local array may go out of scope afterwards. A
    // failed assertion returns from this helper only; the player thread carries on and still
    // pushes the close event.
    ASSERT_EQ(SDL_PeepEvents(both, 2, SDL_ADDEVENT, 0, 0), 2) << SDL_GetError();
}

// Writes to the store as it leaves the screen, without flushing, as a
// screen saving its state on the way out does.
class SavesOnExit : public engine::Node {
public:
    void onExit() override {
        engine::KeyValueStore::shared().setInt("savedOnExit", 7);
        engine::Node::onExit();
    }
};

} // namespace

TEST(DesktopTest, TwoFingersAtOnceFocusAndClosingThroughTheRealLoop) {
    gui::InProcessDesktop desktop;
    ASSERT_TRUE(desktop.start());

    // Held by the callbacks while they append to the three vectors. The checks at the end read
    // them without it, which is sound only because the loop has returned and the player has been
    // joined by then.
    std::mutex mutex;
    std::vector<Delivery> deliveries;
    std::vector<std::string> lifecycle;
    std::vector<bool> animatingAt;
    std::atomic<bool> launched{false};
    bool terminated = false;

    // A local class cannot use the test's own local variables, so the flag is reached through a
    // pointer, which has to be set before runDesktop can call the hook.
    struct App : AppDelegate {
        bool* terminated;
        void applicationWillTerminate() override {
            *terminated = true;
            AppDelegate::applicationWillTerminate();
        }
    } app;
    app.terminated = &terminated;

    engine::sdl::DesktopOptions options;
    options.afterLaunch = [&] {
        auto l = std::make_unique<engine::TouchListener>();
        l->priority = INT_MIN;
        auto record = [&](const char* phase) {
            // `phase` is captured by value because record() has returned by the time a touch
            // arrives; the references reach test locals that outlive the loop.
            return [&, phase](const engine::Touches& t) {
                std::lock_guard<std::mutex> lock(mutex);
                deliveries.push_back({phase, t.size()});
            };
        };
        l->onTouchesBegan = record("began");
        l->onTouchesMoved = record("moved");
        l->onTouchesEnded = record("ended");
        engine::Director::instance().eventDispatcher().addTouchListener(std::move(l));
        engine::Director::instance().getRunningScene()->addChild(new SavesOnExit());
        // Set last, so the player pushes nothing before the listener and the saving node are in
        // place.
        launched = true;
    };
    options.onLifecycle = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        lifecycle.push_back(what);
        // Appended together with the name, so animatingAt[i] is the state seen during
        // lifecycle[i].
        animatingAt.push_back(engine::Director::instance().isAnimating());
    };

    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    std::thread player([&] {
        while (!launched) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pause();
        // The finger IDs 1 and 2 stay the same through down, motion and up, so each stays one
        // continuing touch.
        pushTogether(fingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.5f), fingerEvent(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
        pause();
        pushTogether(fingerEvent(SDL_FINGERMOTION, 1, 0.2f, 0.5f), fingerEvent(SDL_FINGERMOTION, 2, 0.8f, 0.5f));
        pause();
        pushTogether(fingerEvent(SDL_FINGERUP, 1, 0.2f, 0.5f), fingerEvent(SDL_FINGERUP, 2, 0.8f, 0.5f));
        pause();
        SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_PushEvent(&lost);
        pause();
        SDL_Event gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&gained);
        pause();
        // Ends the loop: until it returns, runDesktop blocks the test's thread and the join below
        // is not reached.
        SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
        SDL_PushEvent(&close);
    });
    int status = engine::sdl::runDesktop(app, options);
    player.join();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(terminated) << "closing the window runs the terminate hook";
    // A second store on the same path, since the shared one would still give 7 from memory even if
    // nothing had been written.
    engine::KeyValueStore onDisk(engine::KeyValueStore::shared().path());
    EXPECT_EQ(onDisk.getInt("savedOnExit"), 7) << "what screens save on the way out reaches the disk";
    // One delivery each for down, motion and up; fingers handled singly would make six. It must be
    // an ASSERT, as the lines below index the vector.
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].phase, "began");
    EXPECT_EQ(deliveries[0].touches, 2u) << "both fingers in one delivery";
    EXPECT_EQ(deliveries[1].phase, "moved");
    EXPECT_EQ(deliveries[1].touches, 2u);
    EXPECT_EQ(deliveries[2].phase, "ended");
    EXPECT_EQ(deliveries[2].touches, 2u);
    ASSERT_EQ(lifecycle, (std::vector<std::string>{"background", "foreground", "quit"}));
    EXPECT_FALSE(animatingAt[0]) << "the frame loop stops in the background";
    EXPECT_TRUE(animatingAt[1]);
}
