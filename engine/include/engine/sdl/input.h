#pragma once
// Turns SDL input events into the engine's touches and keys.
//
// - A mouse button held and dragged is one touch.
// - Fingers of a touch screen are real touches. Finger events that arrive
//   together (one batch of polled events) are delivered together, as the
//   engine's all-at-once listeners expect.
// - The mouse wheel, and a trackpad pinch, become a two-finger pinch centred
//   on the pointer: two touches begin around it, move apart (zoom in) or
//   together (zoom out), and end, so a camera zooms about the cursor.
//   Fingers of a trackpad are not screen points and are not touches.
// - Escape and Backspace are the back key.

#include <map>
#include <utility>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/input.h"

namespace engine::sdl {

class InputTranslator {
public:
    explicit InputTranslator(EventDispatcher& events) : events_(events) {}

    // Window size in window coordinates (what mouse events report) and the
    // design size the engine works in.
    void setWindowSize(int width, int height);
    void setDesignSize(const Size& size) { design_ = size; }

    // True when the event was input (handled or deliberately ignored).
    bool handle(const SDL_Event& event);
    // Delivers the finger changes collected so far; call after every batch
    // of polled events.
    void flush();
    // Cancels every touch that is down (the window went to the background).
    void cancelAll();

    Vec2 toDesign(float windowX, float windowY) const;
    size_t touchesDown() const;

    // Distance in points between the two fingers when a wheel pinch begins.
    static constexpr float kPinchSpan = 100.0f;
    // How much one wheel notch zooms.
    static constexpr float kZoomPerNotch = 1.15f;
    static bool isBackKey(SDL_Keycode key);
    static KeyCode keyCodeFor(SDL_Keycode key);

private:
    enum class Phase { None, Began, Moved, Ended };
    void handleMouseButton(const SDL_MouseButtonEvent& e);
    void handleMouseMotion(const SDL_MouseMotionEvent& e);
    void handleWheel(const SDL_MouseWheelEvent& e);
    void handleGesture(const SDL_MultiGestureEvent& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void pinch(Vec2 centre, float factor);
    void queue(Phase phase, int id, Vec2 p);
    int allocateId();
    void freeId(int id);

    EventDispatcher& events_;
    Size design_{1024.0f, 576.0f};
    int windowW_ = 1024, windowH_ = 576;
    Vec2 pointer_;  // design points
    int mouseTouch_ = -1;
    Uint8 mouseButton_ = 0;
    Vec2 mouseAt_;  // where the mouse touch was last delivered
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::vector<int> usedIds_;
    Phase pendingPhase_ = Phase::None;
    std::vector<std::pair<int, Vec2>> pending_;
};

} // namespace engine::sdl
