/*
 * Keeps one held flag per arrow key and turns the flags into a camera offset for a time step. Both
 * key events look up their flag through flagFor, where null marks a key that is not taken.
 */
#include "camera/KeyboardPan.h"

bool* KeyboardPan::flagFor(engine::KeyCode code) {
    switch (code) {
    case engine::KeyCode::Left: return &left_;
    case engine::KeyCode::Right: return &right_;
    case engine::KeyCode::Up: return &up_;
    case engine::KeyCode::Down: return &down_;
    default: return nullptr;
    }
}

bool KeyboardPan::press(engine::KeyCode code) {
    bool* flag = flagFor(code);
    if (flag) *flag = true;
    return flag != nullptr;
}

bool KeyboardPan::release(engine::KeyCode code) {
    bool* flag = flagFor(code);
    if (flag) *flag = false;
    return flag != nullptr;
}

engine::Vec2 KeyboardPan::step(float seconds) const {
    const float d = kSpeed * seconds;
    // Opposite keys cancel out; Left alone for 0.5 s gives x = +300.
    return {(left_ ? d : 0.0f) - (right_ ? d : 0.0f), (down_ ? d : 0.0f) - (up_ ? d : 0.0f)};
}
