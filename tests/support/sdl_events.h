#pragma once
// SDL events as a touch screen would send them, for tests that feed the
// desktop backend by hand.

#include <SDL2/SDL_events.h>

namespace testsupport {

// x and y are fractions of the window, as SDL reports fingers.
inline SDL_Event fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace testsupport
