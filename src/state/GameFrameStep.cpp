// The fuel refill runs every frame for the life of the game.
#include "state/GameManager.h"

#include "engine/director.h"

namespace {
const char* const kFrameStepKey = "GameManager::UpdateFuel";
}

GameManager::~GameManager() {
    engine::Director::instance().scheduler().unschedule(kFrameStepKey, this);
}

void GameManager::registerFrameStep() {
    engine::Director::instance().scheduler().schedule([this](float) { UpdateFuel(); }, this, 0.0f,
                                                      kFrameStepKey);
}
