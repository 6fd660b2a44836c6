#pragma once
// Checks one built-in level whole: its rules (LevelRules) and its reference
// solution, played through the real game screen. The check command of
// spanwright-sim and the level tests both run it.
//
// Like runLevel, it uses the game's store: point the data folder at a
// temporary place first.

#include <string>
#include <vector>

#include "scene/LevelRun.h"

struct LevelCheckResult {
    int level = 0;
    bool described = false;  // false: the level has no description, nothing else was checked
    int width = 0;
    int optimum = 0;
    int referenceBeams = -1;  // -1: no reference solution
    bool referenceRan = false;
    LevelRunResult reference;
    std::vector<std::string> problems;  // every broken rule, one line each
};

// The file a level's reference solution is kept in, under `folder`.
std::string referenceSolutionPath(const std::string& folder, int level);

// Seconds a reference run may take before it counts as not won.
constexpr double kReferenceRunSeconds = 60.0;

// Runs every rule of the level, then its reference solution from `solutionsFolder`
// (which must win at 3 stars with at most the optimum's beams), and a run with no
// player beam (which must not win).
LevelCheckResult checkLevel(int level, const std::string& solutionsFolder);

// The printed line: level, width, optimum, reference beams, outcome, stars, time.
std::string levelCheckLine(const LevelCheckResult& r);
