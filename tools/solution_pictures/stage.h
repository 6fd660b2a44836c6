#pragma once
// A level with its reference solution built, read off the real game screen.

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "physics/ConnType.h"

struct SolutionStage {
    struct Beam {
        b2Vec2 a, b;  // metres
        ConnType type = WoodBeam;
        bool solution = false;  // drawn by the player, not brought by the level
        float thickness = 0.0f;
    };
    int level = 0;
    float pixelsPerMeter = 0.0f;  // screen points per metre at zoom 1
    std::string background;       // full path of the level's background picture
    std::vector<Beam> beams;
    std::vector<b2Vec2> anchors;
};

// Sets the level up on the headless engine, restores `construction` the
// way a saved game is restored, and reads what is built. Fails when the
// level cannot be set up or a beam of the construction is refused, so a
// picture never shows less than the solution.
bool buildStage(int level, const std::string& construction, SolutionStage& out, std::string& error);
