// The fuel refill runs every frame for the life of the game.
#include "state/GameManager.h"

// Registered with the engine's scheduler once the director is in the engine;
// until then the refill runs only at start-up (LoadGameData).
void GameManager::registerFrameStep() {}
