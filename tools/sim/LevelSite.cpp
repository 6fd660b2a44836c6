/*
 * Passes a level's building rules on as text: describeSite opens the level and writes its limits,
 * joints, beams and allowed points, siteFromText reads them back, and isLegal then judges beams
 * without the game. Writer and reader share the order of the fields and the words that head them,
 * so both must change together.
 */
#include "LevelSite.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/director.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "state/GameManager.h"

namespace {
// Saved constructions hold two digits per coordinate.
constexpr int kLargestSavedCoordinate = 99;

// Rounds to the nearest grid point; a plain cast would turn 2.9999 into 2.
GridPoint gridPoint(b2Vec2 p) {
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}
} // namespace

// The span limits each axis by itself: with span 4, a beam from (0,0) to (4,4) passes. `placed`
// holds the beams to compare with besides the level's own.
bool LevelSite::isLegal(const GridBeam& beam, const std::vector<GridBeam>& placed) const {
    if (beam.a == beam.b) return false;
    if (std::abs(beam.a.x - beam.b.x) > span || std::abs(beam.a.y - beam.b.y) > span) return false;
    if (!isAllowed(beam.a) || !isAllowed(beam.b)) return false;
    for (const GridBeam& b : levelBeams)
        if (b == beam) return false;
    for (const GridBeam& b : placed)
        if (b == beam) return false;
    return true;
}

std::string describeSite(int level) {
    std::string error;
    // "END" is the construction text of no beams, so what is read below belongs to the level
    // itself.
    GameScene* game = openLevel(level, "END", error);
    if (!game) return "error " + error;
    std::ostringstream out;
    // Rounded down, then capped: a width of 40.5 gives 40, one of 120 gives 99.
    const int maxX = std::min(kLargestSavedCoordinate, static_cast<int>(std::floor(game->levelWidth)));
    const int maxY = std::min(kLargestSavedCoordinate, static_cast<int>(std::floor(game->levelHeight)));
    out << "site " << level << ' ' << GameManager::MyApplication()->getOptimumWoodBeamsUsed(level) << ' ' << game->beamBudget << ' '
        << static_cast<int>(game->maxBeamSpan) << ' ' << maxX << ' ' << maxY << '\n';
    out << "joints";
    for (const Anchor* a : game->anchors) {
        const GridPoint p = gridPoint(a->position);
        out << ' ' << p.x << ' ' << p.y;
    }
    // Static beams (approach roads) start beams but never hold a pin.
    for (const Conn* c : game->conns)
        if (!c->isStatic())
            for (b2Vec2 end : {c->endA, c->endB}) {
                const GridPoint p = gridPoint(end);
                // A point may be written more than once, as where two beams meet; readers must not
                // count on distinct joints.
                out << ' ' << p.x << ' ' << p.y;
            }
    out << "\nbeams";
    // Static beams are listed here, unlike above, so that isLegal also refuses a beam that doubles
    // one of them.
    for (const Conn* c : game->conns) {
        const GridPoint a = gridPoint(c->endA), b = gridPoint(c->endB);
        out << ' ' << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y;
    }
    out << "\nallowed ";
    // Row by row, so point (x, y) has the flag at y * (maxX + 1) + x: with maxX 40, (3, 2) is at
    // 85.
    for (int y = 0; y <= maxY; ++y)
        for (int x = 0; x <= maxX; ++x)
            out << (game->isAllowedPoint(b2Vec2(static_cast<float>(x), static_cast<float>(y))) ? '1' : '0');
    out << '\n';
    engine::Director::instance().end();
    return out.str();
}

std::optional<LevelSite> siteFromText(const std::string& text, std::string& error) {
    if (text.rfind("error ", 0) == 0) {
        error = text.substr(6);
        return std::nullopt;
    }
    std::istringstream in(text);
    LevelSite s;
    std::string word, line;
    if (!(in >> word >> s.level >> s.optimum >> s.budget >> s.span >> s.maxX >> s.maxY) || word != "site") {
        error = "the level's site could not be read";
        return std::nullopt;
    }
    auto points = [&](const char* name, std::vector<int>& values) {
        // Reading the word skips the line break before it, and getline takes the rest of its line.
        // A word with no numbers gives an empty list, which is valid.
        if (!(in >> word) || word != name || !std::getline(in, line)) return false;
        std::istringstream numbers(line);
        for (int v; numbers >> v;) values.push_back(v);
        return true;
    };
    std::vector<int> joints, beams;
    std::string allowed;
    // Two numbers make a joint and four a beam, so the loops below can't read past the end. The
    // flags must cover the grid from 0 to both limits: 40 and 20 need 41 * 21 = 861.
    if (!points("joints", joints) || joints.size() % 2 || !points("beams", beams) || beams.size() % 4 ||
        !(in >> word >> allowed) || word != "allowed" ||
        allowed.size() != static_cast<size_t>(s.maxX + 1) * static_cast<size_t>(s.maxY + 1)) {
        error = "the level's site could not be read";
        return std::nullopt;
    }
    for (size_t i = 0; i < joints.size(); i += 2) s.joints.push_back({joints[i], joints[i + 1]});
    for (size_t i = 0; i < beams.size(); i += 4)
        s.levelBeams.push_back({{beams[i], beams[i + 1]}, {beams[i + 2], beams[i + 3]}});
    for (char c : allowed) s.allowed.push_back(c == '1');
    return s;
}
