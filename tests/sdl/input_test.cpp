// SDL events become the engine's touches and keys as a touch-screen game
// expects them.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sdl/input.h"
#include "support/sdl_events.h"

using engine::Vec2;

namespace {

// Every delivery, in order: "began 0:(512,288) 1:(...)" and so on.
class Recorder {
public:
    // The listeners move into the dispatcher but keep `this`, so the recorder must stay at its
    // address for as long as events are sent.
    explicit Recorder(engine::EventDispatcher& events) {
        auto l = std::make_unique<engine::TouchListener>();
        l->onTouchesBegan = [this](const engine::Touches& t) {
            for (const engine::Touch* touch : t) viewOnly.push_back(touch->viewOnly);
            add("began", t);
        };
        l->onTouchesMoved = [this](const engine::Touches& t) { add("moved", t); };
        l->onTouchesEnded = [this](const engine::Touches& t) { add("ended", t); };
        l->onTouchesCancelled = [this](const engine::Touches& t) { add("cancelled", t); };
        events.addTouchListener(std::move(l));
        auto k = std::make_unique<engine::KeyListener>();
        k->onKeyPressed = [this](const engine::KeyEvent& e) { keys.push_back({true, e}); };
        k->onKeyReleased = [this](const engine::KeyEvent& e) { keys.push_back({false, e}); };
        events.addKeyListener(std::move(k));
    }
    // One listener call with the touches it carried. Ids and places are copied, because the touch
    // pointers are not kept beyond the call.
    struct Delivery {
        std::string phase;
        std::vector<std::pair<int, Vec2>> touches;
    };
    std::vector<Delivery> log;
    std::vector<std::pair<bool, engine::KeyEvent>> keys;
    std::vector<bool> viewOnly;  // of each touch as it began

private:
    void add(const char* phase, const engine::Touches& t) {
        Delivery d{phase, {}};
        for (const engine::Touch* touch : t) d.touches.emplace_back(touch->id, touch->location);
        log.push_back(d);
    }
};

// Positions are in window pixels with y growing downwards, as SDL reports them.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The whole-number field cuts 2.5 to 2 while preciseY keeps 2.5, so a test can tell which one the
// translator reads.
SDL_Event wheel(float notches, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// x and y run from 0 to 1 across the window, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    return testsupport::fingerEvent(type, 77, id, x, y);
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // Comes first because the recorder and the translator are both built on it and must be
    // destroyed before it.
    engine::EventDispatcher events;
    Recorder rec{events};
    engine::sdl::InputTranslator input{events};
};

} // namespace

TEST_F(InputTest, MouseDragIsOneTouchInDesignPointsYUp) {
    // A window twice the design size: window pixels are half points.
    input.setWindowSize(2048, 1152);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 100));
    input.handle(mouseMotion(400, 300));
    input.handle(mouseMotion(400, 300));  // no movement, nothing to say
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_BUTTON_RIGHT));  // still one touch
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 400, 300, SDL_BUTTON_RIGHT));
    // Released ten pixels from the last motion, which yields a move to x = 205 and then the end,
    // so the game sees the final place before the touch is gone.
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 410, 300));
    // Began, moved, moved, ended. The repeated motion and both right button events added nothing.
    ASSERT_EQ(rec.log.size(), 4u);
    EXPECT_EQ(rec.log[0].phase, "began");
    EXPECT_EQ(rec.log[0].touches[0].second, Vec2(100, 526));
    EXPECT_EQ(rec.log[1].phase, "moved");
    EXPECT_EQ(rec.log[1].touches[0].second, Vec2(200, 426));
    EXPECT_EQ(rec.log[2].phase, "moved") << "the release point is the last move";
    EXPECT_EQ(rec.log[2].touches[0].second, Vec2(205, 426));
    EXPECT_EQ(rec.log[3].phase, "ended");
    EXPECT_EQ(events.activeTouchCount(), 0u);
    // Moving with no button down is no touch.
    input.handle(mouseMotion(10, 10));
    EXPECT_EQ(rec.log.size(), 4u);
}

// The picture is scaled by the smaller of the two ratios and centred. At 2560 by 1080 that is 1080
// / 576 = 1.875, so the picture is 1920 wide and leaves bars of (2560 - 1920) / 2 = 320. Window y
// runs down, so the bottom edge at 1080 is design y 0.
TEST_F(InputTest, InAWindowOfAnotherShapeTouchesMapThroughTheSameBarsAsThePicture) {
    struct Case {
        int w, h;
        float x, y;  // window point
        Vec2 design;
    } cases[] = {
        {1024, 768, 0, 96, {0, 576}},        // bars of 96 above and below
        {1024, 768, 512, 384, {512, 288}},   // the centre is the centre
        {720, 1280, 360, 640, {512, 288}},   // portrait: scale 0.703125
        {720, 1280, 0, 437.5f, {0, 576}},
        {2560, 1080, 320, 1080, {0, 0}},     // wide: bars of 320 left and right
    };
    for (const Case& c : cases) {
        rec.log.clear();
        input.setWindowSize(c.w, c.h);
        // SDL's mouse positions are whole pixels, so 437.5 becomes 437. At the portrait scale that
        // half pixel is about 0.7 points, which is why the checks below allow 1.
        input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y)));
        input.handle(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), static_cast<int>(c.y)));
        ASSERT_FALSE(rec.log.empty());
        EXPECT_NEAR(rec.log[0].touches[0].second.x, c.design.x, 1.0f) << c.w << "x" << c.h;
        EXPECT_NEAR(rec.log[0].touches[0].second.y, c.design.y, 1.0f) << c.w << "x" << c.h;
    }
}

TEST_F(InputTest, APointerWithNoButtonHeldHoversAndTouchesNothing) {
    std::vector<Vec2> hovers;
    // A listener of its own beside the recorder's, with just the hover callback set; the other
    // callbacks stay empty.
    auto l = std::make_unique<engine::TouchListener>();
    l->onPointerMoved = [&](Vec2 p) { hovers.push_back(p); };
    events.addTouchListener(std::move(l));
    // No window size was set, and the result shows that pixels then equal design points: y = 576 -
    // 50 = 526.
    input.handle(mouseMotion(100, 50));
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0], Vec2(100, 526));
    EXPECT_TRUE(rec.log.empty()) << "no touch";
    // While a button is held the motion is the touch's, not a hover.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.handle(mouseMotion(120, 60));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 120, 60));
    // Still the one hover from before: press, drag and release added none.
    EXPECT_EQ(hovers.size(), 1u);
}

// viewOnly is noted as the touch begins, so the game can tell from the first moment that this drag
// must not build anything. Each button is pressed and released on its own, as a second button
// during a press makes no touch.
TEST_F(InputTest, TheRightAndMiddleButtonsMakeTouchesThatOnlyMoveTheView) {
    const struct {
        Uint8 button;
        bool viewOnly;
    } cases[] = {{SDL_BUTTON_LEFT, false}, {SDL_BUTTON_RIGHT, true}, {SDL_BUTTON_MIDDLE, true}};
    for (const auto& c : cases) {
        rec.viewOnly.clear();
        input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 100, c.button));
        input.handle(mouseMotion(260, 140));
        input.handle(mouseButton(SDL_MOUSEBUTTONUP, 260, 140, c.button));
        ASSERT_EQ(rec.viewOnly.size(), 1u) << int(c.button);
        EXPECT_EQ(rec.viewOnly[0], c.viewOnly) << int(c.button);
        EXPECT_EQ(events.activeTouchCount(), 0u);
    }
}

// A single wheel event plays a whole pinch: two touches begin around the pointer, move apart or
// together, and end. The game then needs no zoom code for the wheel besides its pinch.
TEST_F(InputTest, WheelIsAPinchCentredOnThePointer) {
    struct Case {
        float notches;
        bool apart;
    } cases[] = {{1.0f, true}, {-1.0f, false}, {2.5f, true}};
    for (const Case& c : cases) {
        rec.log.clear();
        input.handle(wheel(c.notches, 300, 100));
        ASSERT_EQ(rec.log.size(), 3u);
        EXPECT_EQ(rec.log[0].phase, "began");
        EXPECT_EQ(rec.log[1].phase, "moved");
        EXPECT_EQ(rec.log[2].phase, "ended");
        ASSERT_EQ(rec.log[0].touches.size(), 2u);
        ASSERT_EQ(rec.log[1].touches.size(), 2u);
        // Window point (300,100) turned upwards: 576 - 100 = 476.
        const Vec2 pointer(300, 476);
        // The midpoint has to stay on the pointer both before and after the move; otherwise the
        // view would slide while it zooms.
        for (int phase : {0, 1}) {
            Vec2 a = rec.log[phase].touches[0].second, b = rec.log[phase].touches[1].second;
            EXPECT_NEAR((a.x + b.x) / 2, pointer.x, 1e-3);
            EXPECT_NEAR((a.y + b.y) / 2, pointer.y, 1e-3);
        }
        float before = rec.log[0].touches[0].second.distance(rec.log[0].touches[1].second);
        float after = rec.log[1].touches[0].second.distance(rec.log[1].touches[1].second);
        EXPECT_FLOAT_EQ(before, engine::sdl::InputTranslator::kPinchSpan);
        // The spread grows by the zoom factor raised to the number of notches: one notch
        // multiplies it once, minus one divides it once, and 2.5 counts in full instead of being
        // cut to 2.
        EXPECT_NEAR(after / before, std::pow(engine::sdl::InputTranslator::kZoomPerNotch, c.notches), 1e-4)
            << c.notches << " notches";
        EXPECT_EQ(after > before, c.apart);
        // Both made-up touches are released again, so the next wheel event can start a fresh
        // pinch.
        EXPECT_EQ(events.activeTouchCount(), 0u);
    }
}

// The two touches of a pinch would join the one already held and turn the drag into a different
// gesture. The log keeps just the drag's beginning, and that touch stays down.
TEST_F(InputTest, WheelDuringADragIsIgnored) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(wheel(1.0f, 10, 10));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(events.activeTouchCount(), 1u);
}

// Finger events wait until flush(), unlike mouse events, which are delivered from handle(). A game
// that looks for two fingers in one call would otherwise see them come one by one.
TEST_F(InputTest, FingersOfOneBatchArriveTogether) {
    input.handle(finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
    input.flush();
    input.handle(finger(SDL_FINGERMOTION, 5, 0.20f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 9, 0.80f, 0.5f));
    // Replaces the move to 0.80 that is still waiting, so the batch carries one touch for this
    // finger, at 0.85.
    input.handle(finger(SDL_FINGERMOTION, 9, 0.85f, 0.5f));  // the latest of one finger counts
    input.flush();
    input.handle(finger(SDL_FINGERUP, 5, 0.20f, 0.5f));
    input.handle(finger(SDL_FINGERUP, 9, 0.85f, 0.5f));
    input.flush();

    // Seven events make three deliveries, one for each flush.
    ASSERT_EQ(rec.log.size(), 3u);
    EXPECT_EQ(rec.log[0].phase, "began");
    ASSERT_EQ(rec.log[0].touches.size(), 2u);
    // A quarter of 1024 is 256 and half of 576 is 288.
    EXPECT_EQ(rec.log[0].touches[0].second, Vec2(256, 288));
    EXPECT_EQ(rec.log[0].touches[1].second, Vec2(768, 288));
    // The engine's ids must differ, or the game could not tell the two fingers apart.
    EXPECT_NE(rec.log[0].touches[0].first, rec.log[0].touches[1].first);
    EXPECT_EQ(rec.log[1].phase, "moved");
    ASSERT_EQ(rec.log[1].touches.size(), 2u);
    EXPECT_FLOAT_EQ(rec.log[1].touches[1].second.x, 0.85f * 1024.0f);
    EXPECT_EQ(rec.log[2].phase, "ended");
    EXPECT_EQ(rec.log[2].touches.size(), 2u);
    EXPECT_EQ(events.activeTouchCount(), 0u);
}

// Events of one finger must keep their order even within a batch. Merging all beginnings into one
// delivery would start the second touch before the first had ended.
TEST_F(InputTest, QuickTapInOneBatchBeginsBeforeItEnds) {
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));  // the same finger again
    input.flush();
    ASSERT_EQ(rec.log.size(), 3u);
    EXPECT_EQ(rec.log[0].phase, "began");
    EXPECT_EQ(rec.log[1].phase, "ended");
    EXPECT_EQ(rec.log[2].phase, "began");
    // The second press has no release, so one touch is still down.
    EXPECT_EQ(events.activeTouchCount(), 1u);
}

TEST_F(InputTest, GoingAwayCancelsTouchesThatAreDown) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // There was no flush, so the finger's press is still waiting, yet the cancel covers both
    // touches. Nothing may stay down once the game has lost its input.
    input.cancelAll();
    ASSERT_EQ(rec.log.back().phase, "cancelled");
    EXPECT_EQ(rec.log.back().touches.size(), 2u);
    EXPECT_EQ(events.activeTouchCount(), 0u);
    // The button's release after that is nobody's touch.
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    // The log still ends with the cancel, so the late release was dropped.
    EXPECT_EQ(rec.log.back().phase, "cancelled");
}

// Several keys share one code: Escape, Backspace and the Android back key all act as Back, and the
// keypad's Enter and period match the main ones.
TEST_F(InputTest, KeysMapToEngineKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        engine::KeyCode code;
    } cases[] = {
        {SDLK_ESCAPE, engine::KeyCode::Back}, {SDLK_BACKSPACE, engine::KeyCode::Back},
        {SDLK_AC_BACK, engine::KeyCode::Back}, {SDLK_RETURN, engine::KeyCode::Enter},
        {SDLK_KP_ENTER, engine::KeyCode::Enter}, {SDLK_SPACE, engine::KeyCode::Space},
        {SDLK_DELETE, engine::KeyCode::Delete}, {SDLK_LEFT, engine::KeyCode::Left},
        {SDLK_UP, engine::KeyCode::Up}, {SDLK_a, engine::KeyCode::A}, {SDLK_z, engine::KeyCode::Z},
        {SDLK_PERIOD, engine::KeyCode::Period}, {SDLK_KP_PERIOD, engine::KeyCode::Period},
        {SDLK_LEFTBRACKET, engine::KeyCode::LeftBracket}, {SDLK_RIGHTBRACKET, engine::KeyCode::RightBracket},
    };
    for (const Case& c : cases) {
        // Emptied for each key, so a key that is not mapped fails the size check instead of being
        // judged by the previous key's events.
        rec.keys.clear();
        input.handle(key(SDL_KEYDOWN, c.sym));
        input.handle(key(SDL_KEYUP, c.sym));
        ASSERT_EQ(rec.keys.size(), 2u) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(rec.keys[0].first);
        EXPECT_FALSE(rec.keys[1].first);
        // The code is compared on the release, which is the event the game screen's own key
        // handler acts on.
        EXPECT_EQ(rec.keys[1].second.code, c.code) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(InputTest, KeyModifiersRepeatsAndUnknownKeys) {
    // Left Ctrl and right Shift: SDL has separate bits for the two sides, while the engine's event
    // has a single flag for each modifier.
    input.handle(key(SDL_KEYUP, SDLK_z, KMOD_LCTRL));
    input.handle(key(SDL_KEYUP, SDLK_z, KMOD_RSHIFT));
    input.handle(key(SDL_KEYDOWN, SDLK_z, KMOD_NONE, 1));  // held key repeating
    input.handle(key(SDL_KEYUP, SDLK_F5));
    // Four events, two deliveries: the repeat of the held key and F5, which has no engine code,
    // are both dropped.
    ASSERT_EQ(rec.keys.size(), 2u);
    EXPECT_TRUE(rec.keys[0].second.ctrl);
    EXPECT_FALSE(rec.keys[0].second.shift);
    EXPECT_FALSE(rec.keys[1].second.ctrl);
    EXPECT_TRUE(rec.keys[1].second.shift);
}
