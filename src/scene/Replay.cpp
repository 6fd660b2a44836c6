// Watch again: the run that just ended, played once more from the same
// construction. The world is rebuilt as play builds it and every tick gets
// the length the run's tick had, so it ends the same way to the last bit. It
// takes no fuel and records no stars, coins or construction.

#include "engine/sprite.h"
#include "scene/GameScene.h"
#include "vehicles/Vehicle.h"

float GameScene::nextTickSeconds(float dt) {
    if (replaying) return replayTick < runTickLog.size() ? runTickLog[replayTick++] : dt;
    runTickLog.push_back(dt);
    return dt;
}

void GameScene::WatchAgain(engine::Node*) {
    if ((sceneMode != 2 && sceneMode != 3) || runTickLog.empty()) return;
    unschedule("AutoStop");
    unschedule("AutoMenu");
    RemovePopup();
    clearRunView();
    for (Vehicle* v : vehicles) v->stopSound();
    replaying = true;
    startSimulation();
    ShowSimulationMenu();
    sceneMode = 0;
}
