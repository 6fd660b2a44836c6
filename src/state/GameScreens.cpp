// Switching between the level-select screen and the game screen. Every
// switch builds a fresh scene; the director destroys the one it replaces.
#include "state/GameManager.h"

#include "engine/director.h"
#include "scene/GameScene.h"
#include "scene/ScreenSwitch.h"

namespace {
const float kSlideSeconds = 0.5f;
}

void GameManager::SwitchState(int state) {
    engine::Director& director = engine::Director::instance();
    if (state == kMenuScreen) {
        // The fuel clock must survive the app being killed on the menu.
        {
            auto batch = saveTogether();
            setGameDataDouble("currentFuel", fuel);
            setGameDataDouble("fuelTime", fuelTime);
        }
        if (engine::Scene* menu = screens::createMenuScene())
            director.replaceScene(menu, kSlideSeconds, engine::SlideFrom::Left);
    } else if (state == kGameScreen) {
        // A level that cannot be built keeps the player where they are.
        if (engine::Scene* game = GameScene::createScene())
            director.replaceScene(game, kSlideSeconds, engine::SlideFrom::Right);
    }
}
