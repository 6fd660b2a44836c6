#pragma once
// How the game screen asks to leave for the level-select menu. The menu is
// reached through the game state's screen switch; until the menu exists a
// host (the desktop app, the simulator) installs what leaving means.

#include <functional>

namespace screens {

// Called by the game screen when it is left; never in the middle of a frame
// of the physics (the director applies the change between frames).
void showMenu();
void setShowMenu(std::function<void()> fn);

} // namespace screens
