#pragma once
// SDL events as a touch screen would send them, for tests that feed the
// desktop backend by hand.

#include <SDL2/SDL_events.h>

#include <chrono>
#include <thread>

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

// A short tap of one finger, pushed into SDL's queue from a player thread.
inline void pushTap(SDL_TouchID device, float x, float y) {
    SDL_Event down = fingerEvent(SDL_FINGERDOWN, device, 1, x, y);
    SDL_PushEvent(&down);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    SDL_Event up = fingerEvent(SDL_FINGERUP, device, 1, x, y);
    SDL_PushEvent(&up);
}

// A key pressed and let go, as the keyboard sends it.
inline void pushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

// The window's close button.
inline void pushWindowClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
}

} // namespace testsupport
