#pragma once
// The rules every built-in level keeps: its description, its vehicle row,
// its pre-placed tables and how they sit together once loaded. Each check
// returns one line of text per broken rule; an empty list means lawful.
// The level check command and the level tests run these same checks.

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "VehicleSchedule.h"

class GameScene;

namespace LevelRules {

using Problems = std::vector<std::string>;

// The widths the levels are drawn at; every level is as high as it is wide.
const std::vector<int>& allowedWidths();

// The text alone: layout, widths, the identifiers the levels use, blocked
// areas and vehicle markers.
Problems checkDescription(int level, const std::string& text);

// What a description's markers give the vehicles.
struct MarkerCounts {
    std::vector<bool> starts;    // index N is defined in the text
    std::vector<bool> finishes;
};
MarkerCounts markersOf(const std::string& text);

// A vehicle row: the columns' values, directions, trailers and loads, and
// markers that exist. `ownRow` says whether the level has a row of its own.
Problems checkScheduleRow(int level, const ScheduleRow& row, bool ownRow, const MarkerCounts& markers);

struct PreplacedLists {
    std::vector<b2Vec2> road, rail, wood, steel;
};
PreplacedLists preplacedListsOf(int level);

// The tables as point lists: whole points, sizes, which levels have which
// material, and chain separators that cannot join anything.
Problems checkPreplacedLists(int level, const PreplacedLists& lists);

// The level as the game screen loaded it: anchors and table points outside
// blocked areas, every table beam meant to be there is there, and each
// anchor can be reached by a beam (or is used by the reference).
Problems checkLoadedLevel(GameScene& scene, const PreplacedLists& lists,
                          const std::vector<std::pair<b2Vec2, b2Vec2>>& referenceBeams);

// The level as it opens, before the player moves the camera: every anchor
// and every end of a pre-placed beam is drawn whole on the screen.
Problems checkOpeningView(GameScene& scene);

// Rules across the levels written so far: widths in use, rows that must be
// alike, levels that share a background.
Problems checkLevelSet();

} // namespace LevelRules
