#pragma once
// The fixed properties of the 50 levels and the small rules built on them:
// names, optimum wooden-beam counts, beam budgets, stars, road or rail
// approaches and background pictures. Level numbers here are 1-based.

#include <string>

namespace LevelCatalogue {

constexpr int kLevelCount = 50;

// The optimum list as shipped, stored under "OptimumBeams" on first start.
// The blank before 28 is part of it; number parsing skips it.
extern const char* const kOptimumBeamsDefault;

// Display name of a level; any number outside 1..50 gives level 1's name.
const std::string& stageName(int level);

// Item level-1 of a comma-separated optimum list, read as atoi reads it.
// A list too short for the level (or empty) gives the shipped item; a level
// outside 1..50 gives 0.
int optimumFromList(const std::string& list, int level);

// Wooden beams the player may place: the optimum alone on levels 1 and 2,
// else optimum + 2 + the beams bought (record digits 2 and 3).
int stageWoodBeams(int level, int optimum, const std::string& record);

// 3 stars at or under the optimum, 2 for one beam more, 1 beyond.
int starsForBeams(int used, int optimum);

// Approach kind: 1 rail, 0 road; -1 for a level outside 1..50.
int wayTypeForLevel(int level);

// Number of the level's background picture.
int backgroundNumber(int level);

} // namespace LevelCatalogue
