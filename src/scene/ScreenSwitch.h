#pragma once
// The level-select screen as the game screen's way out. The game state's
// screen switch builds it from the factory installed here, so the game
// screen need not know which screen that is (the desktop host installs one;
// tests and tools may install none, and leaving then only saves).

#include <functional>

namespace engine {
class Scene;
}

namespace screens {

using SceneFactory = std::function<engine::Scene*()>;

void setMenuScene(SceneFactory factory);
// A new level-select scene, or null when none is installed.
engine::Scene* createMenuScene();

} // namespace screens
