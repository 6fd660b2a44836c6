/*
 * Turns the start options into the scene the program opens with. A chosen level is checked and
 * stored in the game manager first, so that a game screen built afterwards plays it; then the menu
 * factory is registered and the scene name is matched. The game branch also loads its sprite
 * frames, and may store a construction and schedule an automatic run. Failures return null, with
 * the reason in *error when the caller passed a pointer.
 */
#include "platform/FirstScene.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/texture.h"
#include "menu/MenuLayer.h"
#include "platform/DemoScene.h"
#include "editor/ConstructionStore.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "scene/ScreenSwitch.h"
#include "state/GameManager.h"

// This list does not drive the matching in createFirstScene(), so a new screen needs both an entry
// here and a branch there.
std::vector<std::string> startSceneNames() { return {"menu", "game", "demo"}; }

engine::Scene* createFirstScene(const StartOptions& options, std::string* error) {
    if (options.level != 0) {
        if (options.level < 1 || options.level > GameManager::kLevelCount) {
            if (error) *error = "level " + std::to_string(options.level) + " does not exist (levels are 1 to " +
                                std::to_string(GameManager::kLevelCount) + ")";
            return nullptr;
        }
        // The game screen plays lastPlayedLevel + 1.
        GameManager* game = GameManager::MyApplication();
        // Level 5 is stored as 4, in the field and under the saved key alike, so that the two
        // agree.
        game->lastPlayedLevel = options.level - 1;
        game->setGameDataInt("lastPlayedLevel", game->lastPlayedLevel);
    }
    // Leaving a level returns to the level-select screen, whichever screen came first.
    screens::setMenuScene([] { return MenuLayer::createScene(); });
    if (options.scene.empty() || options.scene == "menu") {
        engine::Scene* scene = MenuLayer::createScene();
        if (!scene && error) *error = "the level-select screen could not be set up";
        return scene;
    }
    if (options.scene == "demo") return DemoScene::create();
    if (options.scene == "game") {
        std::string why;
        if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &why)) {
            if (error) *error = why;
            return nullptr;
        }
        GameManager* gm = GameManager::MyApplication();
        if (!options.construction.empty()) {
            // Checked before anything is stored, so a refused construction never replaces the
            // level's saved one.
            if (!validateConstruction(options.construction, why)) {
                if (error) *error = "--construction: " + why;
                return nullptr;
            }
            gm->setGameDataString(constructionKey(gm->lastPlayedLevel + 1).c_str(), options.construction);
        }
        engine::Scene* scene = GameScene::createScene();
        if (!scene) {
            if (error) *error = "the game screen could not be set up";
            return nullptr;
        }
        // The default of -1 schedules nothing. A delay of 0.2 is raised to 0.75 seconds, while 3
        // stays 3.
        if (options.playAfter >= 0.0) {
            // Not before the controls and the saved construction are there.
            const float after = static_cast<float>(std::max(options.playAfter, 0.75));
            GameScene* game = gameSceneOf(scene);
            game->scheduleOnce([game](float) {
                takeOverForPlay(game);
                GameManager::MyApplication()->fuel = 100.0;
                game->ActionPlay(nullptr);
            }, after, "playOnStart");
        }
        return scene;
    }
    if (error) {
        std::string names;
        for (const std::string& n : startSceneNames()) names += (names.empty() ? "" : ", ") + n;
        *error = "no start screen named \"" + options.scene + "\" (there is: " + names + ")";
    }
    return nullptr;
}
