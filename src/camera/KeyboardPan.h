#pragma once
// The arrow keys move the camera on the desktop: while a key is held the
// view slides that way at a steady speed, two keys at once diagonally.

#include "engine/input.h"
#include "engine/types.h"

class KeyboardPan {
public:
    // Points per second the view slides while a key is held.
    static constexpr float kSpeed = 600.0f;

    // True when the key is an arrow (and so is taken).
    bool press(engine::KeyCode code);
    bool release(engine::KeyCode code);
    void releaseAll() { left_ = right_ = up_ = down_ = false; }
    // How far the camera layer moves in `seconds`: the world goes the other
    // way from the key, so the view looks that way.
    engine::Vec2 step(float seconds) const;

private:
    bool* flagFor(engine::KeyCode code);
    bool left_ = false, right_ = false, up_ = false, down_ = false;
};
