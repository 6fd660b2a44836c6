/*
 * Turns SDL mouse, wheel, trackpad, finger and key events into touches and keys in design
 * coordinates, sent through events_. The sources share one pool of touch ids in usedIds_, so no
 * two live touches carry the same number. Finger events are gathered in pending_ by phase and sent
 * by flush(), which other input calls before it reports a touch or key, so order is kept. The
 * window and design sizes must be set before events are handled, and the caller must flush at the
 * end of each batch.
 */
#include "engine/sdl/input.h"

#include "engine/sdl/design_fit.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Fingers on a trackpad move the pointer; they are not points on the screen.
// Only known devices are asked: SDL resets its touch devices when asked
// about one it does not know.
bool isTrackpad(SDL_TouchID id) {
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
        if (SDL_GetTouchDevice(i) != id) continue;
        SDL_TouchDeviceType type = SDL_GetTouchDeviceType(id);
        return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    }
    // A device SDL does not list counts as a touch screen, so its fingers are used.
    return false;
}

} // namespace

// Kept at 1 or more, so the fit is never computed for an empty window.
void InputTranslator::setWindowSize(int width, int height) {
    windowW_ = std::max(1, width);
    windowH_ = std::max(1, height);
}

Vec2 InputTranslator::toDesign(float windowX, float windowY) const {
    // The same fit the renderer draws with: a touch lands on its picture.
    return DesignFit::of(design_, static_cast<float>(windowW_), static_cast<float>(windowH_)).toDesign(windowX, windowY);
}

// A finger whose end is still queued counts until flush() delivers it.
size_t InputTranslator::touchesDown() const { return usedIds_.size(); }

// Hands out the lowest free number: with 0 and 2 in use the next is 1.
int InputTranslator::allocateId() {
    int id = 0;
    while (std::find(usedIds_.begin(), usedIds_.end(), id) != usedIds_.end()) ++id;
    usedIds_.push_back(id);
    return id;
}

void InputTranslator::freeId(int id) { std::erase(usedIds_, id); }

bool InputTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            return true;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            return true;
        case SDL_MOUSEWHEEL:
            handleWheel(event.wheel);
            return true;
        case SDL_MULTIGESTURE:
            handleGesture(event.mgesture);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            return true;
        default:
            return false;
    }
}

void InputTranslator::handleMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
    Vec2 p = toDesign(static_cast<float>(e.x), static_cast<float>(e.y));
    // Remembered for trackpad pinches, whose centre is the last known pointer position.
    pointer_ = p;
    // Finger touches that came earlier go out before this one.
    flush();
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A second button pressed during a drag is ignored, and so is its release, because only
        // mouseButton_ ends the touch.
        if (mouseTouch_ >= 0) return;  // one touch, whichever button began it
        mouseTouch_ = allocateId();
        mouseButton_ = e.button;
        mouseAt_ = p;
        // The right and middle buttons drag the view, never a beam.
        events_.touchesBegan({{mouseTouch_, p}}, e.button == SDL_BUTTON_RIGHT || e.button == SDL_BUTTON_MIDDLE);
    } else if (mouseTouch_ >= 0 && e.button == mouseButton_) {
        int id = mouseTouch_;
        mouseTouch_ = -1;
        // A release away from the last motion point counts as a last move.
        if (p != mouseAt_) events_.touchesMoved({{id, p}});
        events_.touchesEnded({id});
        // Freed only after the end is delivered, so no new touch can take the number too early.
        freeId(id);
    }
}

void InputTranslator::handleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    pointer_ = toDesign(static_cast<float>(e.x), static_cast<float>(e.y));
    // With no button held the motion is a hover, not a touch.
    if (mouseTouch_ < 0) {
        events_.pointerMoved(pointer_);
        return;
    }
    if (pointer_ == mouseAt_) return;
    flush();
    mouseAt_ = pointer_;
    events_.touchesMoved({{mouseTouch_, pointer_}});
}

void InputTranslator::handleWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // A held button already makes one touch; a pinch on top would be a
    // three-finger gesture no screen expects.
    if (mouseTouch_ >= 0) return;
    // Uses the fractional amount when there is one, otherwise the whole notches.
    float notches = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
    // SDL reports the opposite sign for a flipped wheel, so it is turned back.
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0.0f) return;
    pointer_ = toDesign(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY));
    // As a power, notches multiply: two separate notches zoom as much as one event of two, and -1
    // undoes +1.
    pinch(pointer_, std::pow(kZoomPerNotch, notches));
}

void InputTranslator::handleGesture(const SDL_MultiGestureEvent& e) {
    // On a touch screen the fingers themselves already zoom.
    if (!isTrackpad(e.touchId)) return;
    // Changes under 0.002 are dropped, and as with the wheel no pinch starts while a button is
    // held.
    if (mouseTouch_ >= 0 || std::fabs(e.dDist) < 0.002f) return;
    // A dDist of 0.1 gives a factor of 1.3; -0.3 would give 0.1 and is held at 0.5, so one event
    // at most halves or doubles.
    pinch(pointer_, std::clamp(1.0f + 3.0f * e.dDist, 0.5f, 2.0f));
}

// Plays a whole two-finger gesture in one call. The touches begin kPinchSpan apart around the
// centre and move to kPinchSpan * factor, so the distance ratio is the zoom and the midpoint stays
// put. Both ids are free again on return.
void InputTranslator::pinch(Vec2 centre, float factor) {
    flush();
    int a = allocateId();
    int b = allocateId();
    float half = kPinchSpan * 0.5f;
    float moved = half * factor;
    events_.touchesBegan({{a, centre - Vec2(half, 0)}, {b, centre + Vec2(half, 0)}});
    events_.touchesMoved({{a, centre - Vec2(moved, 0)}, {b, centre + Vec2(moved, 0)}});
    events_.touchesEnded({a, b});
    freeId(a);
    freeId(b);
}

void InputTranslator::handleFinger(const SDL_TouchFingerEvent& e) {
    if (isTrackpad(e.touchId)) return;
    // Finger positions are fractions of the window.
    Vec2 p = toDesign(e.x * static_cast<float>(windowW_), e.y * static_cast<float>(windowH_));
    auto key = std::make_pair(e.touchId, e.fingerId);
    auto it = fingers_.find(key);
    if (e.type == SDL_FINGERDOWN) {
        // A repeated down for a finger already known is ignored.
        if (it != fingers_.end()) return;
        int id = allocateId();
        fingers_.emplace(key, id);
        queue(Phase::Began, id, p);
    } else if (it != fingers_.end()) {
        // Only fingers with a known down get here, so motion or release after cancelAll() does
        // nothing.
        int id = it->second;
        if (e.type == SDL_FINGERMOTION) {
            queue(Phase::Moved, id, p);
        } else {
            // The finger is forgotten at once, but its id stays taken until the end is flushed. If
            // it comes down again in the same batch it gets a different id.
            fingers_.erase(it);
            queue(Phase::Ended, id, p);
        }
    }
}

// Keeps a batch to one phase with each id at most once. Moves of fingers 0, 1 and 0 again become
// one touchesMoved with two entries; an end for finger 0 then flushes those moves first.
void InputTranslator::queue(Phase phase, int id, Vec2 p) {
    auto same = std::find_if(pending_.begin(), pending_.end(), [id](const auto& t) { return t.first == id; });
    if (phase != pendingPhase_ || (same != pending_.end() && phase != Phase::Moved)) {
        flush();
        // flush() emptied the list, so the iterator found above no longer points into it.
        same = pending_.end();
    }
    pendingPhase_ = phase;
    if (same != pending_.end()) {
        same->second = p;  // several moves of one finger in a batch: keep the latest
    } else {
        pending_.emplace_back(id, p);
    }
}

void InputTranslator::flush() {
    if (pending_.empty()) {
        pendingPhase_ = Phase::None;
        return;
    }
    std::vector<std::pair<int, Vec2>> touches;
    // The batch is moved out and the phase reset before any callback, so touches queued from a
    // callback start a new batch.
    touches.swap(pending_);
    Phase phase = pendingPhase_;
    pendingPhase_ = Phase::None;
    switch (phase) {
        case Phase::Began:
            events_.touchesBegan(touches);
            break;
        case Phase::Moved:
            events_.touchesMoved(touches);
            break;
        case Phase::Ended: {
            std::vector<int> ids;
            for (const auto& [id, p] : touches) ids.push_back(id);
            events_.touchesEnded(ids);
            // Ids go back to the pool only after the listeners have heard of the end.
            for (int id : ids) freeId(id);
            break;
        }
        case Phase::None:
            break;
    }
}

// Flushes first so that a queued begin is seen before its cancel. Ids, fingers and the mouse touch
// are cleared before the callback, and releases that arrive later find nothing to end.
void InputTranslator::cancelAll() {
    flush();
    if (usedIds_.empty()) return;
    std::vector<int> ids = usedIds_;
    usedIds_.clear();
    fingers_.clear();
    mouseTouch_ = -1;
    events_.touchesCancelled(ids);
}

bool InputTranslator::isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

KeyCode InputTranslator::keyCodeFor(SDL_Keycode key) {
    if (isBackKey(key)) return KeyCode::Back;
    // Relies on the KeyCode letters being consecutive from A: SDLK_c gives A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_SLASH:
        case SDLK_QUESTION: return KeyCode::Slash;
        case SDLK_PERIOD:
        case SDLK_KP_PERIOD: return KeyCode::Period;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        default: return KeyCode::Unknown;
    }
}

void InputTranslator::handleKey(const SDL_KeyboardEvent& e) {
    // A held key gives one press, not a stream of them.
    if (e.repeat) return;
    KeyCode code = keyCodeFor(e.keysym.sym);
    if (code == KeyCode::Unknown) return;
    // Pending touches go out before the key. Unknown keys returned above and leave the batch
    // alone.
    flush();
    KeyEvent k;
    k.code = code;
    k.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    k.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    if (e.type == SDL_KEYDOWN) {
        events_.keyPressed(k);
    } else {
        events_.keyReleased(k);
    }
}

} // namespace engine::sdl
