#include "platform/FirstScene.h"

#include "engine/scene.h"
#include "platform/DemoScene.h"
#include "state/GameManager.h"

std::vector<std::string> startSceneNames() { return {"demo"}; }

engine::Scene* createFirstScene(const StartOptions& options, std::string* error) {
    if (options.level != 0) {
        if (options.level < 1 || options.level > GameManager::kLevelCount) {
            if (error) *error = "level " + std::to_string(options.level) + " does not exist (levels are 1 to " +
                                std::to_string(GameManager::kLevelCount) + ")";
            return nullptr;
        }
        // The game screen plays lastPlayedLevel + 1.
        GameManager* game = GameManager::MyApplication();
        game->lastPlayedLevel = options.level - 1;
        game->setGameDataInt("lastPlayedLevel", game->lastPlayedLevel);
    }
    // Until the level-select menu exists, the program opens the engine demo.
    if (options.scene.empty() || options.scene == "demo") return DemoScene::create();
    if (error) {
        std::string names;
        for (const std::string& n : startSceneNames()) names += (names.empty() ? "" : ", ") + n;
        *error = "no start screen named \"" + options.scene + "\" (there is: " + names + ")";
    }
    return nullptr;
}
