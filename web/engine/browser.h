#pragma once
// Runs an application in the browser: SDL start-up on the page's canvas,
// the window made by the launch hook, input and sound as on the desktop,
// and the frame loop driven by the browser (one frame per animation frame,
// through emscripten_set_main_loop; nothing blocks). The engine's frame is
// the desktop's: the director's step, then the window's picture.
//
// The saved game lives in the data folder, which the page keeps in the
// browser's lasting storage (IndexedDB): every file the store writes is
// copied there at once.

#include "engine/application.h"

namespace engine::web {

// Starts the loop and returns; the loop goes on after main() has returned.
// Non-zero when the game could not start.
int runBrowser(Application& app);

} // namespace engine::web
