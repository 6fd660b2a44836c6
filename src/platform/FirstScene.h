#pragma once
// The screen the program opens with, and how the command line picks it.

#include <string>
#include <vector>

namespace engine {
class Scene;
}

struct StartOptions {
    // A name from startSceneNames(); empty for the usual first screen.
    std::string scene;
    // 1-based level for the game screen; 0 keeps the saved one.
    int level = 0;
    // The game screen: a construction to load as the level's saved one
    // (validated), and when to press play (seconds after the screen opens;
    // negative: never). For designers' screenshots of a run.
    std::string construction;
    double playAfter = -1.0;
};

// The screens a start option may name.
std::vector<std::string> startSceneNames();

// Builds the first scene; null with the reason in *error for a screen that
// does not exist or a level out of range.
engine::Scene* createFirstScene(const StartOptions& options, std::string* error);
