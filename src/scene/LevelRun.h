#pragma once
// Plays one level through the real game screen on the headless engine:
// loads a construction the way a saved one is restored, presses play and
// advances the clock in 1/60 s frames until the run is won or lost or the
// time is up. The simulator command and the golden tests use it.
//
// The caller points the data folder at a temporary place first, so the
// player's saved game is never touched.

#include <functional>
#include <string>

#include "physics/PinBreak.h"

struct LevelRunResult {
    enum class Outcome { Won, Lost, Timeout } outcome = Outcome::Timeout;
    int stars = 0;
    int beamsUsed = 0;
    long frames = 0;  // of 1/60 s, from pressing play to the outcome
    double simulatedSeconds = 0.0;
    float peakJointForce = 0.0f;
    float peakPinLoad = 0.0f;  // the most loaded pin's force over its limit
    int jointsBroken = 0;
    int vehiclesFinished = 0;
    int vehicles = 0;
    long steps = 0;  // physics steps of 0.02 s
    PinBreak firstBreak;
    HitchBreak firstHitchBreak;
    VehicleFall fall;
};

const char* outcomeName(LevelRunResult::Outcome o);

class GameScene;
namespace engine {
class Scene;
}

// The game screen layer of a scene made by GameScene::createScene().
GameScene* gameSceneOf(engine::Scene* scene);

// Makes a set-up game screen ready for a run that a tool starts: the saved
// construction restored (the tutorial levels too), no tutorial, no popup.
void takeOverForPlay(GameScene* game);

// Sets the level up as the running screen with `construction` restored the
// way a saved one is (the tutorial levels too), no tutorial and no popup.
// Null, with a message, for an unknown level, a malformed construction or
// missing game content.
GameScene* openLevel(int level, const std::string& construction, std::string& error);

// Called after every frame of the run, with the frame's number (1-based).
using LevelRunWatcher = std::function<void(const GameScene& game, long frame)>;

// Returns false with a message for input that cannot be played: an unknown
// level, a malformed construction, missing game content.
bool runLevel(int level, const std::string& construction, double maxSeconds, LevelRunResult& result,
              std::string& error, const LevelRunWatcher& watch = nullptr);
