#pragma once
// Runs an application as a desktop program: SDL start-up, the window made
// by the launch hook, input, sound, the frame loop and a clean shutdown.
//
// The frame loop runs at the director's frame interval. A frame that comes
// on time advances the game by exactly one interval, so animations and
// physics step evenly; a late frame advances by the real time, at most
// kMaxFrameTime. Closing the window, SIGINT (Ctrl-C) and SIGTERM all end
// the loop the same way, through the terminate hook.
//
// Minimising the window or losing focus runs the background hook, and
// coming back runs the foreground hook. While the director's frame loop is
// stopped, nothing is drawn and the program waits for events.

#include <functional>
#include <string>

#include "engine/application.h"

namespace engine::sdl {

struct DesktopOptions {
    int width = 1024;
    int height = 576;
    // When set: no frame loop. Run `seconds` of game time in frames of the
    // frame interval, write what the window shows to this PNG and end.
    std::string screenshot;
    double seconds = 1.0;
    // After the launch hook (the first scene exists), before the first frame.
    std::function<void()> afterLaunch;
    // "background", "foreground", "quit", as they happen.
    std::function<void(const std::string&)> onLifecycle;
};

constexpr float kMaxFrameTime = 0.1f;

// Returns the process exit status.
int runDesktop(Application& app, const DesktopOptions& options);

// The frame time the game gets for `elapsed` real seconds at `interval`.
float frameTimeFor(double elapsed, double interval);

} // namespace engine::sdl
