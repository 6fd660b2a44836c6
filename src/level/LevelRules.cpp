/*
 * Holds the rules that the built-in levels must keep, and reports each breach as a line of text
 * instead of stopping. One group works on data alone: the description, the schedule row, the
 * pre-placed tables and the level set as a whole. The other, checkOpeningView and
 * checkLoadedLevel, inspects a GameScene and so needs the level to be loaded already. Exceptions
 * for single levels sit in the sets at the top, most of which are enforced in both directions: a
 * listed level must have the feature and an unlisted one must not.
 */
#include "level/LevelRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "LevelDescriptions.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "PreplacedBeams.h"
#include "level/LevelCatalogue.h"
#include "level/ShapeDescription.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace LevelRules {

namespace {

// Levels whose texts carry something no other level may.
const std::set<int> kEmptyCircleLevels = {26, 29, 42};
const std::set<int> kUnusedBlockedAreaLevels = {5, 8, 14, 19, 49};  // a "galt" of 7+ points
// checkDescription lets these levels, and no others, have tokens after the last counted polygon.
const std::set<int> kTrailingPolygonLevels = {32, 39};
// Tested both ways in checkPreplacedLists: a level listed here without a wood table is a problem,
// and so is a wood table on a level not listed. kSteelLevels works alike.
const std::set<int> kWoodLevels = {1, 2, 3, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 18, 20, 22, 25, 29, 35, 47, 50};
const std::set<int> kSteelLevels = {12, 14, 25, 29, 42};
// Works in one direction: these levels are excused from the order test, but are not required to
// break it.
const std::set<int> kMarkersOutOfOrder = {45, 48};
const std::set<int> kDefaultRowLevels = {1, 7};
// Rows that must be identical, and levels drawn on one background.
const std::pair<int, int> kIdenticalRows[] = {{16, 28}, {32, 37}, {34, 36}, {17, 20}};
// The message in checkLevelSet names these levels in its text, so the two must change together.
const int kSharedBackground[] = {30, 43, 48};

// Must equal the limit in LevelLoader.cpp, which builds no blocked area from a polygon with more
// points.
constexpr size_t kMaxBlockedAreaPoints = 6;
// Measured along each axis separately, not along the beam.
constexpr float kMaxSpan = 3.0f;

std::string at(int level) { return "level " + std::to_string(level) + ": "; }

std::string pointText(b2Vec2 p) {
    auto num = [](float v) {
        char buf[32];
        // %g drops needless zeros, so a whole point prints as (12,5).
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return std::string(buf);
    };
    return "(" + num(p.x) + "," + num(p.y) + ")";
}

bool isDigits(const std::string& s) {
    // An empty string is not a number here. The unsigned char parameter matters because
    // std::isdigit is undefined for negative values other than EOF.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Marker index of "shuru_N" / "khatam_N", or -1.
int markerIndex(const std::string& id, const std::string& prefix) {
    if (!startsWith(id, prefix)) return -1;
    const std::string rest = id.substr(prefix.size());
    // Two digits at most keeps the index within 0 to 99, the range the loader accepts, and keeps
    // std::stoi from overflowing. "shuru_7" gives 7, while "shuru_100" and "shuru_x" give -1.
    return isDigits(rest) && rest.size() <= 2 ? std::stoi(rest) : -1;
}

float roundWhole(float v) { return static_cast<float>(std::round(static_cast<double>(v))); }

// Twice the largest triangle area the points span: zero when they all lie on one line.
float spread(const std::vector<b2Vec2>& pts) {
    // Tries each set of three points. (0,0), (4,0), (0,3) give 12, twice the area of 6; fewer than
    // three points give 0. The triple loop stays cheap because the caller passes at most 6 points,
    // which is 20 triples.
    float best = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j)
            for (size_t k = j + 1; k < pts.size(); ++k)
                best = std::max(best, std::fabs(b2Cross(pts[j] - pts[i], pts[k] - pts[i])));
    return best;
}

// (0,0) and (3,3) are within span although they lie about 4.24 apart, while (0,0) and (4,0) are
// not.
bool withinSpan(b2Vec2 a, b2Vec2 b) { return std::fabs(a.x - b.x) <= kMaxSpan && std::fabs(a.y - b.y) <= kMaxSpan; }

// The origin marks a break between chains in the tables, so no real table point can lie there.
bool isSeparator(b2Vec2 p) { return p.x == 0.0f && p.y == 0.0f; }

// A candidate the table means to place: a real beam within span, not a
// link into or out of a chain separator.
bool meantToPlace(b2Vec2 a, b2Vec2 b) {
    return !isSeparator(a) && !isSeparator(b) && !(a == b) && withinSpan(a, b);
}

// Counts the tokens that the parsed shapes account for; what lies beyond is trailing text. With 2
// circles, no rectangle and one polygon of 3 points that is 3 + 8 + 1 + 0 + 1 + 8 = 21.
size_t tokenCountRead(const ShapeDescription& d) {
    size_t n = 3 + 4 * d.circles.size() + 1 + 6 * d.rects.size() + 1;
    for (const SVGpoly& p : d.polys) n += 2 + 2 * p.points.size();
    return n;
}

// Any type not named here counts as facing left, which checkScheduleRow compares with drivesRight.
bool facesRight(VehicleType t) { return t == VehicleType::Car || t == VehicleType::Truck || t == VehicleType::Train; }

// A new vehicle type that can lead must be added here, or checkScheduleRow reports each vehicle
// that uses it.
bool isHeadType(VehicleType t) {
    switch (t) {
    case VehicleType::Car:
    case VehicleType::CarFlipped:
    case VehicleType::Truck:
    case VehicleType::TruckFlippedSlow:
    case VehicleType::Train:
    case VehicleType::TruckFlipped: return true;
    default: return false;
    }
}

// Numbers are compared exactly. The four-iterator form of std::equal also compares lengths, so a
// missing trailer makes a difference, and so does the same set of trailers in another order.
bool sameEntry(const VehicleEntry& a, const VehicleEntry& b) {
    auto sameTrailer = [](const TrailerEntry& x, const TrailerEntry& y) {
        return x.number == y.number && x.density == y.density && x.restitution == y.restitution;
    };
    auto sameLoad = [](const LoadEntry& x, const LoadEntry& y) {
        return x.slot == y.slot && x.load == y.load && x.density == y.density && x.restitution == y.restitution;
    };
    return a.type == b.type && a.density == b.density && a.restitution == b.restitution &&
           a.startMarker == b.startMarker && a.cruiseVelocity == b.cruiseVelocity && a.minSpeed == b.minSpeed &&
           a.stallSpeed == b.stallSpeed && a.hitchBreakForce == b.hitchBreakForce &&
           a.finishMarker == b.finishMarker && a.drivesRight == b.drivesRight &&
           std::equal(a.trailers.begin(), a.trailers.end(), b.trailers.begin(), b.trailers.end(), sameTrailer) &&
           std::equal(a.loads.begin(), a.loads.end(), b.loads.begin(), b.loads.end(), sameLoad);
}

bool hasDescription(int level) { return !levelDescriptionText(level).empty(); }

} // namespace

// Used in both directions: checkDescription demands that a level has one of these widths, and
// checkLevelSet that each width is used by some level. Adding a width therefore calls for a level
// that has it.
const std::vector<int>& allowedWidths() {
    static const std::vector<int> w = {20, 27, 28, 30, 33, 36, 50, 54, 60, 63};
    return w;
}

// A text that cannot be parsed ends the check early, since the rules after that point need the
// parsed shapes. Otherwise the rules run on past a failure, and one call can return several
// problems.
Problems checkDescription(int level, const std::string& text) {
    Problems out;
    const std::string here = at(level);
    if (text.find_first_of(" \t\r\n\"'") != std::string::npos)
        out.push_back(here + "the description holds a blank, quote or line break");
    std::string error;
    std::optional<ShapeDescription> parsed = parseShapeDescription(text, error);
    if (!parsed) {
        out.push_back(here + "the description cannot be read: " + error);
        return out;
    }
    const ShapeDescription& d = *parsed;

    const auto& widths = allowedWidths();
    if (d.width != d.height) out.push_back(here + "height differs from width");
    // The cast cuts off fractions, so 27.5 would be found in the list as 27. The comparison with
    // std::floor catches it.
    if (std::find(widths.begin(), widths.end(), static_cast<int>(d.width)) == widths.end() ||
        d.width != std::floor(d.width))
        out.push_back(here + "width " + std::to_string(d.width) + " is not one the levels use");

    // Circles: the identifiers the levels use, and each marker once.
    std::map<std::string, int> seen;
    bool emptyCircle = false;
    std::set<int> starts, finishes;
    // The same defaults as in the loader, so the comparison of bottom and top also holds for
    // levels without grid circles.
    float gridBottom = 0.0f, gridTop = d.height;
    for (const SVGcircle& c : d.circles) {
        ++seen[c.id];
        // Both are -1 for an identifier that is no valid marker. A malformed one such as "shuru_x"
        // then falls through to the last branch and is reported as unknown.
        const int s = markerIndex(c.id, "shuru_"), f = markerIndex(c.id, "khatam_");
        if (c.id.empty()) {
            emptyCircle = true;
        } else if (s >= 0) {
            starts.insert(s);
        } else if (f >= 0) {
            finishes.insert(f);
        } else if (c.id == "timki_chalu") {
            gridBottom = roundWhole(c.y);
        } else if (c.id == "timki_band") {
            gridTop = roundWhole(c.y);
        } else if (c.id != "khunto") {
            out.push_back(here + "circle \"" + c.id + "\" is not an identifier the levels use");
        }
    }
    // The two sides differ both when an unlisted level has such a circle and when a listed one
    // lacks it; the message depends on which it is.
    if (emptyCircle != (kEmptyCircleLevels.count(level) > 0))
        out.push_back(here + (emptyCircle ? "has a circle without identifier (only levels 26, 29 and 42 do)"
                                          : "needs a circle without identifier"));
    const bool twins = level == 3;
    for (const char* id : {"shuru_0", "khatam_0", "timki_chalu", "timki_band"}) {
        // The count test comes first because seen[id] would insert an entry for a missing
        // identifier, which the loop below would then walk over.
        const int n = seen.count(id) ? seen[id] : 0;
        if (twins && n != 2) out.push_back(here + "\"" + id + "\" must appear exactly twice");
    }
    for (const auto& [id, n] : seen) {
        // Several anchors are normal and circles without identifier have their own rule, so
        // neither counts as repeated. Level 3 is held to exactly two of each by the loop above.
        if (twins || n < 2 || id == "khunto" || id.empty()) continue;
        if (markerIndex(id, "shuru_") >= 0 || markerIndex(id, "khatam_") >= 0 || id == "timki_chalu" ||
            id == "timki_band")
            out.push_back(here + "\"" + id + "\" appears " + std::to_string(n) + " times");
    }
    // The sets hold each index once, so two shuru_0 circles still give a size of 1.
    if (twins && (starts.size() != 1 || finishes.size() != 1))
        out.push_back(here + "has vehicle markers other than shuru_0 and khatam_0");
    auto contiguous = [&](const std::set<int>& s, const char* what) {
        if (s.empty()) {
            out.push_back(here + "has no " + what + " marker");
            return;
        }
        // Indexes are distinct and not negative, so the highest plus one equals the size just when
        // there are no gaps. For 0, 1, 3 the two numbers are 4 and 3.
        if (*s.rbegin() + 1 != static_cast<int>(s.size()))
            out.push_back(here + what + " markers are not numbered 0, 1, 2 ... without gaps");
    };
    contiguous(starts, "start");
    contiguous(finishes, "finish");
    if (gridBottom > gridTop) out.push_back(here + "grid bottom lies above grid top");
    // Without that circle the grid top of level 18 stays at the full height.
    if (level == 18 && seen.count("timki_band")) out.push_back(here + "must have no timki_band");

    for (const SVGrect& r : d.rects) {
        // 6 is the length of "samne_". The prefix test runs first, so substr is not reached with a
        // string that is too short.
        if (!startsWith(r.id, "samne_") || !isDigits(r.id.substr(6)))
            out.push_back(here + "rectangle \"" + r.id + "\" is not samne_ and a number");
    }

    // Polygons.
    bool unusedBlocked = false;
    for (size_t i = 0; i < d.polys.size(); ++i) {
        const SVGpoly& p = d.polys[i];
        const std::string which = "polygon " + std::to_string(i + 1) + " (" + p.id + ")";
        if (p.id == "galt") {
            // A large polygon is noted here and not reported yet, because whether it is right
            // depends on the level; the comparison after the loop decides. The smaller ones must
            // have an area, as the loader refuses a flat one.
            if (p.points.size() > kMaxBlockedAreaPoints) {
                unusedBlocked = true;
            } else if (p.points.size() < 3 || spread(p.points) < 0.01f) {
                out.push_back(here + which + " has no area");
            }
        } else if (p.id == "stngrasto_sadak") {
            if (level != 1) out.push_back(here + which + ": only level 1 has a level-owned deck");
        } else if (p.id != "khai" && p.id != "rasto") {
            out.push_back(here + which + " is not an identifier the levels use");
        }
        // The loader makes one segment for each pair of neighbouring points, so a single point
        // would create nothing.
        if ((p.id == "khai" || p.id == "rasto") && p.points.size() < 2)
            out.push_back(here + which + " needs at least two points");
    }
    if (unusedBlocked != (kUnusedBlockedAreaLevels.count(level) > 0))
        out.push_back(here + (unusedBlocked ? "has a galt of 7 or more points (only levels 5, 8, 14, 19 and 49 do)"
                                            : "needs a galt of 7 or more points"));

    // Tokens past the last polygon: only the extra terrain line of two levels.
    const std::vector<std::string> tokens = splitDescription(text);
    const size_t read = tokenCountRead(d);
    if (kTrailingPolygonLevels.count(level)) {
        // Requiring more than two tokens past the counted ones makes it valid to read the
        // identifier and the count that follow.
        bool ok = tokens.size() > read + 2 && tokens[read] == "khai";
        if (ok) {
            bool countOk = true;
            const int n = readDescriptionCount(tokens[read + 1], countOk);
            // The extra polygon must use up the text exactly: with n = 2 that is an identifier, a
            // count and four coordinates, or read + 6 tokens in all. n is tested before the cast,
            // so a negative count is not turned into a huge one.
            ok = countOk && n >= 2 && tokens.size() == read + 2 + 2 * static_cast<size_t>(n);
        }
        if (!ok) out.push_back(here + "must end with one unread khai polygon after the last counted one");
    } else if (tokens.size() != read) {
        out.push_back(here + "has " + std::to_string(tokens.size() - read) + " tokens after the last polygon");
    }
    return out;
}

// The lists are indexed by marker number: shuru_0 and shuru_2 give true, false, true. An
// unreadable text gives empty lists, and checkScheduleRow then reports the markers of its vehicles
// as not existing.
MarkerCounts markersOf(const std::string& text) {
    MarkerCounts m;
    std::string error;
    std::optional<ShapeDescription> d = parseShapeDescription(text, error);
    if (!d) return m;
    auto mark = [](std::vector<bool>& list, int n) {
        // markerIndex returns -1 for circles that are not markers of this kind, which is why each
        // circle can be passed to both lists.
        if (n < 0) return;
        if (list.size() <= static_cast<size_t>(n)) list.resize(static_cast<size_t>(n) + 1, false);
        list[static_cast<size_t>(n)] = true;
    };
    for (const SVGcircle& c : d->circles) {
        mark(m.starts, markerIndex(c.id, "shuru_"));
        mark(m.finishes, markerIndex(c.id, "khatam_"));
    }
    return m;
}

// Tests the row as a whole, then each vehicle alone. The caller says whether the row is the
// level's own and passes the markers from markersOf, so the two can be compared without a loaded
// scene.
Problems checkScheduleRow(int level, const ScheduleRow& row, bool ownRow, const MarkerCounts& markers) {
    Problems out;
    const std::string here = at(level);
    if (kDefaultRowLevels.count(level) && ownRow) out.push_back(here + "must drive the default row, not its own");
    if (row.empty() || row.size() > 4) out.push_back(here + "a row holds 1 to 4 vehicles");
    // Speeds are matched by exact equality, so a schedule value must be the same float as one of
    // these, not merely close to it.
    const float minSpeeds[] = {0.8f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < row.size(); ++i) {
        const VehicleEntry& e = row[i];
        const std::string v = here + "vehicle " + std::to_string(i + 1) + ": ";
        if (!isHeadType(e.type)) {
            out.push_back(v + "type " + std::to_string(static_cast<int>(e.type)) + " is not a head");
            // The remaining rules depend on the head type, so they would mean little for a vehicle
            // that cannot lead.
            continue;
        }
        if (e.restitution != 0.1f) out.push_back(v + "head restitution must be 0.1");
        if (e.density < 5.0f || e.density > 45.0f) out.push_back(v + "head density outside 5 to 45");
        if (e.drivesRight != facesRight(e.type)) out.push_back(v + "drives against its type's facing");
        if (e.cruiseVelocity.y != 0.0f) out.push_back(v + "cruise y must be 0");
        const float cx = e.cruiseVelocity.x;
        // The sign must agree with the direction: 5 is fine for a vehicle driving right and a
        // problem for one driving left. Zero fails for both.
        if (cx < -16.0f || cx > 18.0f || (e.drivesRight ? cx <= 0.0f : cx >= 0.0f))
            out.push_back(v + "cruise x must lie in -16 to 18 with the sign of its direction");
        if (std::find(std::begin(minSpeeds), std::end(minSpeeds), e.minSpeed) == std::end(minSpeeds))
            out.push_back(v + "minimum speed must be 0.8, 1, 1.5 or 2");
        if (e.stallSpeed != 0.6f && e.stallSpeed != 1.0f) out.push_back(v + "stall speed must be 0.6 or 1");
        if (e.hitchBreakForce < 500.0f || e.hitchBreakForce > 30000.0f)
            out.push_back(v + "hitch break force outside 500 to 30000");
        if (e.startMarker != e.finishMarker) out.push_back(v + "start and finish markers differ");
        // The first vehicle uses marker 0, the second marker 1, and so on, except on the levels in
        // kMarkersOutOfOrder.
        if (!kMarkersOutOfOrder.count(level) && e.startMarker != static_cast<int>(i))
            out.push_back(v + "markers are used out of order 0, 1, 2, 3");
        auto defined = [](const std::vector<bool>& list, int n) {
            // The negative test must come first, because the cast would turn -1 into a huge index.
            // A number inside the list may still be a gap, so the entry itself is read too.
            return n >= 0 && static_cast<size_t>(n) < list.size() && list[static_cast<size_t>(n)];
        };
        if (!defined(markers.starts, e.startMarker))
            out.push_back(v + "start marker shuru_" + std::to_string(e.startMarker) + " does not exist");
        if (!defined(markers.finishes, e.finishMarker))
            out.push_back(v + "finish marker khatam_" + std::to_string(e.finishMarker) + " does not exist");

        // This covers VehicleType::Truck alone. The flipped trucks reach the last branch, where
        // any trailer or load is a problem.
        if (e.type == VehicleType::Truck) {
            if (e.trailers.size() > 1 || (e.trailers.size() == 1 && e.trailers[0].number != 1))
                out.push_back(v + "a truck pulls at most one trailer 1");
            if (!e.trailers.empty() && e.loads.size() != 2)
                out.push_back(v + "a trailer carries two loads");
            if (e.trailers.empty() && !e.loads.empty()) out.push_back(v + "loads without a trailer");
            for (size_t k = 0; k < e.loads.size(); ++k) {
                const LoadEntry& l = e.loads[k];
                // Loads must be listed in slot order as well: slots 1 and 0 instead of 0 and 1
                // give two problems.
                if (l.slot != static_cast<int>(k) || l.load < 1 || l.load > 3)
                    out.push_back(v + "loads go in slots 0 and 1 and are loads 1 to 3");
            }
        } else if (e.type == VehicleType::Train) {
            // The number of wagons is not limited, just their kinds.
            for (const TrailerEntry& t : e.trailers)
                if (t.number != 1 && t.number != 2) out.push_back(v + "a train pulls wagons 1 and 2 only");
            if (!e.loads.empty()) out.push_back(v + "wagons carry no loads");
        } else if (!e.trailers.empty() || !e.loads.empty()) {
            out.push_back(v + "only trucks and trains pull anything");
        }
        // Applies to trailers of every head type, including those already reported as not allowed
        // to pull.
        for (const TrailerEntry& t : e.trailers)
            if (t.restitution != 0.1f || t.density <= 0.0f) out.push_back(v + "trailer density or restitution");
    }
    return out;
}

PreplacedLists preplacedListsOf(int level) {
    // The values fill the struct by position, so this order has to follow that of its members.
    return {preplacedRoadPoints(level), preplacedRailPoints(level), preplacedWoodPoints(level),
            preplacedSteelPoints(level)};
}

Problems checkPreplacedLists(int level, const PreplacedLists& lists) {
    Problems out;
    const std::string here = at(level);
    const bool rail = LevelCatalogue::wayTypeForLevel(level) == 1;
    // On a road level !rail is true, so an empty road table is the problem; on a rail level it is
    // false, so a filled one is. The next test mirrors this for the rail table.
    if (lists.road.empty() == !rail) out.push_back(here + (rail ? "a rail level has no road table" : "a road level needs a road table"));
    if (lists.rail.empty() == rail) out.push_back(here + (rail ? "a rail level needs a rail table" : "a road level has no rail table"));
    // Equal sides mean a problem: empty although the level is listed, or filled although it is
    // not. The steel test has the same form.
    if (lists.wood.empty() == (kWoodLevels.count(level) > 0))
        out.push_back(here + (lists.wood.empty() ? "needs a wood table" : "must have no wood table"));
    if (lists.steel.empty() == (kSteelLevels.count(level) > 0))
        out.push_back(here + (lists.steel.empty() ? "needs a steel table" : "must have no steel table"));
    // Empty tables are left to the tests above, so a level that rightly has none is not reported
    // for its size.
    if (!lists.road.empty() && (lists.road.size() < 2 || lists.road.size() > 45))
        out.push_back(here + "road table must have 2 to 45 points");
    if (!lists.wood.empty() && (lists.wood.size() < 3 || lists.wood.size() > 97))
        out.push_back(here + "wood table must have 3 to 97 points");

    const std::pair<const char*, const std::vector<b2Vec2>*> tables[] = {
        {"road", &lists.road}, {"rail", &lists.rail}, {"wood", &lists.wood}, {"steel", &lists.steel}};
    for (const auto& [name, pts] : tables) {
        for (size_t i = 0; i < pts->size(); ++i) {
            const b2Vec2 p = (*pts)[i];
            // Whole points are required because table beams are matched with placed beams and
            // joints by exact equality.
            if (p.x != std::floor(p.x) || p.y != std::floor(p.y))
                out.push_back(here + name + " point " + pointText(p) + " is not a whole point");
            if (p.x < 0.0f || p.y < 0.0f) out.push_back(here + name + " point " + pointText(p) + " lies below 0");
            if (!isSeparator(p)) continue;
            for (size_t j : {i - 1, i + 1}) {
                if (j >= pts->size()) continue;  // also catches i - 1 at the start
                // Neighbours in a table are candidates for a beam, and a separator breaks the
                // chain just by being too far away. After (0,0) the point (2,3) would be joined
                // and (4,1) would not. Two separators in a row are reported as well.
                if (withinSpan(p, (*pts)[j]))
                    out.push_back(here + name + " point " + pointText((*pts)[j]) +
                                  " next to a separator would join it");
            }
        }
    }
    return out;
}

// Needs a scene that is already running in its opening position, since the result depends on where
// the camera layer places the markers.
Problems checkOpeningView(GameScene& scene) {
    Problems out;
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    auto inView = [&](const engine::Sprite* marker) {
        const engine::Size size = marker->getContentSize();
        // Two opposite corners of the picture are converted to screen positions and both must lie
        // on the screen. A corner exactly on the edge still counts as in view.
        for (const engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 at = marker->convertToWorldSpace(corner);
            if (at.x < 0 || at.y < 0 || at.x > screen.width || at.y > screen.height) return false;
        }
        return true;
    };
    auto where = [](b2Vec2 p) {
        return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
    };
    // lastPlayedLevel counts from 0, so one is added to get the level number.
    const std::string here = "level " + std::to_string(GameManager::MyApplication()->lastPlayedLevel + 1) + ": ";
    for (const Anchor* a : scene.anchors)
        if (a->sprite && !inView(a->sprite))
            out.push_back(here + "the anchor at " + where(a->position) + " is not in view when the level opens");
    for (const Conn* c : scene.conns) {
        // Approach roads run on past the screen's edges by design.
        if (!c->isPreplaced || c->type == ConnType::GroundRoad || c->type == ConnType::GroundRail) continue;
        // Pairs each marker with the beam end it belongs to, so the message can name the position.
        // A missing marker is passed over.
        for (auto [marker, end] : {std::pair{c->endMarkerA, c->endA}, std::pair{c->endMarkerB, c->endB}})
            if (marker && !inView(marker))
                out.push_back(here + "the pre-placed beam end at " + where(end) + " is not in view when the level opens");
    }
    return out;
}

// Compares the loaded scene with the data it came from: the anchors must be free of blocked areas,
// the table beams must have been placed, and each anchor must be of use to the player. An empty
// list of reference beams is allowed.
Problems checkLoadedLevel(GameScene& scene, const PreplacedLists& lists,
                          const std::vector<std::pair<b2Vec2, b2Vec2>>& referenceBeams) {
    Problems out;
    const std::string here = at(scene.levelNumber);
    for (const Anchor* a : scene.anchors)
        if (!scene.isAllowedPoint(a->position))
            out.push_back(here + "anchor " + pointText(a->position) + " lies in a blocked area");

    // Pairs each table with its beam type, so a beam of another type between the same two points
    // does not count as placed.
    const std::pair<const std::vector<b2Vec2>*, ConnType> tables[] = {
        {&lists.road, RoadBeam}, {&lists.rail, RailBeam}, {&lists.wood, WoodBeam}, {&lists.steel, SteelBeam}};
    for (const auto& [pts, type] : tables) {
        for (b2Vec2 p : *pts)
            if (!isSeparator(p) && !scene.isAllowedPoint(p))
                out.push_back(here + "table point " + pointText(p) + " lies in a blocked area");
        const ConnType tableType = type;  // clang 14 cannot capture a structured binding in a lambda
        // Each point is paired with the next one. For (4,5), (6,5), (0,0), (9,5) just the first
        // pair is expected as a beam, as the other two touch the separator.
        for (size_t i = 0; i + 1 < pts->size(); ++i) {
            const b2Vec2 a = (*pts)[i], b = (*pts)[i + 1];
            if (!meantToPlace(a, b)) continue;
            const bool placed = std::any_of(scene.conns.begin(), scene.conns.end(), [&](const Conn* c) {
                const b2Vec2 e1 = c->endA, e2 = c->endB;
                // The beam may have been stored from either end, so both directions are accepted.
                return c->type == tableType && ((e1 == a && e2 == b) || (e1 == b && e2 == a));
            });
            if (!placed)
                out.push_back(here + "table beam " + pointText(a) + "-" + pointText(b) + " was not placed");
        }
    }

    // A joint is where a beam can start: anchors and the ends of every beam.
    std::vector<b2Vec2> joints;
    // The same position can enter the list many times, through an anchor and the beams that meet
    // there. That does no harm, as the list is just searched for one match.
    for (const Anchor* a : scene.anchors) joints.push_back(a->position);
    for (const Conn* c : scene.conns) {
        joints.push_back(c->endA);
        joints.push_back(c->endB);
    }
    for (const Anchor* a : scene.anchors) {
        const b2Vec2 p = a->position;
        const bool used = std::any_of(referenceBeams.begin(), referenceBeams.end(),
                                      [&](const auto& beam) { return beam.first == p || beam.second == p; });
        const bool reachable = std::any_of(joints.begin(), joints.end(), [&](b2Vec2 j) {
            // Joints at the anchor's own position are left out, or each anchor would reach itself.
            // The joint must also lie outside the blocked areas, since a beam has to start there.
            return !(j == p) && withinSpan(j, p) && scene.isAllowedPoint(j);
        });
        // Either condition is enough, so an anchor out of reach at the start passes when a
        // reference beam ends on it, for instance after other player beams have led there.
        if (!used && !reachable)
            out.push_back(here + "anchor " + pointText(p) + " cannot be reached by a beam from another joint");
    }
    return out;
}

// Covers what cannot be seen from one level alone: that each allowed width is used, that certain
// rows are equal and that levels with a common background have one width.
Problems checkLevelSet() {
    Problems out;
    std::set<int> used;
    std::map<int, float> widthOf;
    for (int level = 1; level <= kLevelCount; ++level) {
        if (!hasDescription(level)) {
            out.push_back("level set: level " + std::to_string(level) + " has no description");
            continue;
        }
        std::string error;
        std::optional<ShapeDescription> d = parseShapeDescription(std::string(levelDescriptionText(level)), error);
        if (!d) continue;  // reported by the level's own check
        used.insert(static_cast<int>(d->width));
        widthOf[level] = d->width;
    }
    for (int w : allowedWidths())
        if (!used.count(w)) out.push_back("level set: no level is " + std::to_string(w) + " wide");
    for (auto [a, b] : kIdenticalRows) {
        // A missing description was reported in the loop above, so the pair is skipped here
        // instead of adding a second message.
        if (!hasDescription(a) || !hasDescription(b)) continue;
        const ScheduleRow &ra = scheduleRow(a), &rb = scheduleRow(b);
        // Vehicles are compared position by position, so the same vehicles in another order do not
        // count as the same row.
        if (!std::equal(ra.begin(), ra.end(), rb.begin(), rb.end(), sameEntry))
            out.push_back("level set: levels " + std::to_string(a) + " and " + std::to_string(b) +
                          " must send the same vehicles");
    }
    float shared = 0.0f;
    for (int level : kSharedBackground) {
        if (!widthOf.count(level)) continue;
        // Zero means that no width has been seen yet. Each level is compared with the one before
        // it in the list, so widths 30, 30, 36 give one problem and 30, 36, 30 give two.
        if (shared != 0.0f && widthOf[level] != shared)
            out.push_back("level set: levels 30, 43 and 48 share a background and so a width");
        shared = widthOf[level];
    }
    return out;
}

} // namespace LevelRules
