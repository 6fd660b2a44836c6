/*
 * Drives the real game screen from code, without a player. openLevel checks the input, stores the
 * construction where the scene will look for it, creates the scene and advances the clock until
 * its delayed set-up is done. runLevel then fills the tank, presses play and feeds fixed frames
 * until sceneMode leaves 0 or the time is up. Results are read straight from the scene's fields,
 * so they have to be copied before the director ends it.
 */
#include "scene/LevelRun.h"

#include "editor/ConstructionStore.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "physics/StageJoint.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

const char* outcomeName(LevelRunResult::Outcome o) {
    switch (o) {
    case LevelRunResult::Outcome::Won: return "won";
    case LevelRunResult::Outcome::Lost: return "lost";
    default: return "timeout";
    }
}

namespace {
// Looks only at direct children, which is where createScene puts the layer.
GameScene* gameLayerOf(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(child)) return g;
    return nullptr;
}
} // namespace

// The level, the construction and the sprite sheet are checked before the running scene is ended,
// so input refused there leaves that scene and the stored construction as they were.
GameScene* openLevel(int level, const std::string& construction, std::string& error) {
    if (level < 1 || level > 50) {
        error = "level " + std::to_string(level) + " does not exist (levels are 1 to 50)";
        return nullptr;
    }
    if (GameScene::getLevel(level).empty()) {
        error = "level " + std::to_string(level) + " has no description";
        return nullptr;
    }
    if (!construction.empty() && !validateConstruction(construction, error)) return nullptr;
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) return nullptr;

    engine::Director& director = engine::Director::instance();
    // A scene can save its construction as it leaves. Ending the old one first keeps that save
    // from replacing the construction stored below.
    director.end();
    GameManager* gm = GameManager::MyApplication();
    gm->lastPlayedLevel = level - 1;
    // An empty construction is stored as the bare end mark "END".
    gm->setGameDataString(constructionKey(level).c_str(), construction.empty() ? "END" : construction);

    engine::Scene* scene = nullptr;
    try {
        scene = GameScene::createScene();
    } catch (const engine::MissingAsset& e) {
        error = e.what();
        return nullptr;
    }
    if (!scene) {
        error = "level " + std::to_string(level) + " could not be set up";
        return nullptr;
    }
    director.runWithScene(scene);
    GameScene* game = gameLayerOf(scene);
    // LoadUI comes after 0.5 s and ShowHelp 0.2 s later, so both have run by 0.75 s.
    director.advance(0.75, 1.0f / 60.0f);  // controls, the restored construction, the help step
    takeOverForPlay(game);
    return game;
}

// Call this only after LoadUI has run. The test for restoring matches the one by which LoadUI
// skips it, so the construction is restored once and not twice.
void takeOverForPlay(GameScene* game) {
    GameManager* gm = GameManager::MyApplication();
    // The first play of a tutorial level starts empty; a simulated one
    // takes its construction all the same, and runs without the tutorial.
    if (game->levelNumber <= 2 && gm->GetStarsForLevel(game->levelNumber) == 0) game->restore();
    game->StopTutorial();
    // Tutorial one's demonstration run has begun stepping; the simulated run
    // starts from a clean step phase, as on a scene without one.
    game->stepAccumulator = 0.0;
    game->RemovePopup();
}

GameScene* gameSceneOf(engine::Scene* scene) { return scene ? gameLayerOf(scene) : nullptr; }

bool runLevel(int level, const std::string& construction, double maxSeconds, LevelRunResult& result,
              std::string& error, const LevelRunWatcher& watch) {
    result = LevelRunResult{};
    engine::Director& director = engine::Director::instance();
    GameManager* gm = GameManager::MyApplication();
    const float frame = 1.0f / 60.0f;
    GameScene* game = nullptr;
    {
        // For a tool, setting the level up and pressing play is one operation
        // on its throw-away store: one write, not one for each.
        auto together = gm->saveTogether();
        game = openLevel(level, construction, error);
        if (!game) return false;
        gm->fuel = 100.0;  // every simulated run starts with a full tank
        game->ActionPlay(nullptr);
    }
    // ActionPlay returns nothing, so the mode is the only sign of a start; an open popup, for
    // example, would leave it at 1.
    if (game->sceneMode != 0) {
        error = "the run did not start";
        director.end();
        return false;
    }
    // Taken before the first step. Joints missing from the list at the end count as broken: 40 now
    // and 37 then make 3.
    const size_t joints = game->stageJoints.size();
    result.vehicles = static_cast<int>(game->vehicles.size());
    result.beamsUsed = game->beamsUsed;
    // Rounds to the nearest frame: 1.995 s is 119.7 frames and becomes 120.
    const long maxFrames = static_cast<long>(maxSeconds * 60.0 + 0.5);
    long frames = 0;
    // Stops at the frame that brings the outcome, well before the 4 s timers of AutoStop and
    // AutoMenu could reset the fields read below.
    while (game->sceneMode == 0 && frames < maxFrames) {
        director.mainLoop(frame);
        ++frames;
        if (watch) watch(*game, frames);
    }
    result.frames = frames;
    result.simulatedSeconds = frames / 60.0;
    result.peakJointForce = game->peakJointForce;
    result.peakPinLoad = game->peakPinLoad;
    result.steps = game->runSteps;
    result.firstBreak = game->firstPinBreak;
    result.firstHitchBreak = game->firstHitchBreak;
    result.fall = game->vehicleFall;
    result.jointsBroken = static_cast<int>(joints - game->stageJoints.size());
    // A tutorial's demonstration run sets the count to -1, which is reported as 0.
    result.vehiclesFinished = game->finishedVehicles < 0 ? 0 : game->finishedVehicles;
    if (game->sceneMode == 2) {
        result.outcome = LevelRunResult::Outcome::Won;
        result.stars = game->getStars(level);
    } else if (game->sceneMode == 3) {
        result.outcome = LevelRunResult::Outcome::Lost;
    }
    director.end();
    return true;
}
