#pragma once
// Touch and key input. Touches are delivered all at once to listeners in
// ascending priority (lower runs first; equal priorities in the order they
// were added). A listener may claim single touches when they begin; a
// claimed touch then goes only to that listener and the others never see it.
// Button menus claim the touches that land on their buttons.

#include <functional>
#include <memory>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // screen points, y up
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;
    // Made by a pointer that only moves the view (the desktop's right or
    // middle mouse button): buttons ignore it, and it edits nothing.
    bool viewOnly = false;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

using Touches = std::vector<Touch*>;

struct TouchListener {
    int priority = 0;
    bool enabled = true;
    // While set, the listener only hears touches when this node is running
    // and visible in its tree; it is removed when the node is destroyed.
    Node* owner = nullptr;

    // All-at-once handlers: the touches that changed and were not claimed.
    std::function<void(const Touches&)> onTouchesBegan;
    std::function<void(const Touches&)> onTouchesMoved;
    std::function<void(const Touches&)> onTouchesEnded;
    std::function<void(const Touches&)> onTouchesCancelled;

    // Claiming handlers: return true from onTouchBegan to own the touch.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    // A mouse pointer that moves with no button held (no touch): hover.
    std::function<void(Vec2)> onPointerMoved;
};

enum class KeyCode {
    Unknown,
    Back,  // Escape and Backspace on the desktop
    Enter,
    Space,
    Delete,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1,
    Slash,  // also ? (shift) on many layouts
    Period,
    LeftBracket,
    RightBracket,
};

struct KeyEvent {
    KeyCode code = KeyCode::Unknown;
    bool ctrl = false;
    bool shift = false;
};

struct KeyListener {
    Node* owner = nullptr;
    bool enabled = true;
    std::function<void(const KeyEvent&)> onKeyPressed;
    std::function<void(const KeyEvent&)> onKeyReleased;
};

class EventDispatcher {
public:
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    KeyListener* addKeyListener(std::unique_ptr<KeyListener> listener);
    // Safe to call from inside a handler.
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    void removeListenersOf(const Node* owner);
    void removeAll();

    // Backends and tests feed input here, in screen points (y up).
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches, bool viewOnly = false);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<int>& ids);
    void touchesCancelled(const std::vector<int>& ids);
    void keyPressed(const KeyEvent& e);
    void keyReleased(const KeyEvent& e);
    void pointerMoved(Vec2 p);

    // Convenience for one finger.
    void touchBegan(int id, Vec2 p) { touchesBegan({{id, p}}); }
    void touchMoved(int id, Vec2 p) { touchesMoved({{id, p}}); }
    void touchEnded(int id) { touchesEnded({id}); }

    size_t activeTouchCount() const { return touches_.size(); }
    // Input is ignored while a scene transition runs.
    void setPaused(bool p) { paused_ = p; }

private:
    struct ActiveTouch {
        std::unique_ptr<Touch> touch;
        TouchListener* claimedBy = nullptr;
    };
    enum class Phase { Began, Moved, Ended, Cancelled };
    std::vector<TouchListener*> orderedTouchListeners() const;
    bool isLive(const TouchListener* l) const;
    void deliver(Phase phase, const std::vector<ActiveTouch*>& changed);
    void deliverKey(const KeyEvent& e, bool pressed);
    void purge();
    ActiveTouch* find(int id);

    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
    std::vector<std::unique_ptr<KeyListener>> keyListeners_;
    std::vector<std::unique_ptr<ActiveTouch>> touches_;
    std::vector<const void*> removed_;  // listeners to erase after dispatch
    int dispatching_ = 0;
    bool paused_ = false;
};

} // namespace engine
