#pragma once
// Where beams may go on a level, as the game screen sets it up: the joints
// a beam can start from before the player has built anything, the level's
// own beams (a new one may not lie on one), and which whole points are
// outside every blocked area. The search reads it once per level and then
// judges its candidates by the game's placement rule without a game screen.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
    bool operator<(const GridPoint& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct GridBeam {
    GridPoint a, b;
    bool operator==(const GridBeam& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

struct LevelSite {
    int level = 0;
    int optimum = 0;
    int budget = 0;  // beams the player may place
    int span = 3;    // the most a beam's ends differ on either axis
    int maxX = 0, maxY = 0;  // points are 0..maxX by 0..maxY
    std::vector<GridPoint> joints;     // anchors and the ends of the level's own beams
    std::vector<GridBeam> levelBeams;  // approach roads, decks, pre-placed beams
    std::vector<bool> allowed;         // (maxX + 1) * (maxY + 1), row by row

    bool isAllowed(GridPoint p) const {
        return p.x >= 0 && p.y >= 0 && p.x <= maxX && p.y <= maxY &&
               allowed[static_cast<size_t>(p.y) * (maxX + 1) + p.x];
    }
    // The game's rule for a new beam, given the beams already placed:
    // a length, both ends outside blocked areas, within the span, not on a
    // beam that is there already.
    bool isLegal(const GridBeam& beam, const std::vector<GridBeam>& placed) const;
};

// Worker side: opens the level's game screen and reads its site. The text
// is what siteFromText reads back; an error text starts with "error ".
std::string describeSite(int level);
std::optional<LevelSite> siteFromText(const std::string& text, std::string& error);
