// Turns a level description into the scene's fixed world: anchors, terrain,
// approach roads, level decks, blocked areas, vehicle markers and the grid
// rows. The whole text is read and checked before anything is created, so a
// bad description leaves the scene as it was.

#include <cmath>
#include <memory>
#include <stdexcept>

#include "LevelDescriptions.h"
#include "camera/PanZoomLayer.h"
#include "engine/sprite.h"
#include "level/ShapeDescription.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "physics/PolygonCheck.h"
#include "physics/Rounding.h"
#include "physics/StaticBody.h"
#include "physics/WorldScale.h"
#include "scene/GameScene.h"

namespace {

// Vehicles look their markers up by number; no level has more than a few.
constexpr int kMaxMarkerIndex = 99;
// Blocked areas with more points are not used.
constexpr size_t kMaxBlockedAreaPoints = 6;

// LevelRules.cpp spells these identifiers out again as literals, so a change to one has to be made
// in both places.
const std::string kAnchorId = "khunto";
const std::string kStartPrefix = "shuru_";
const std::string kFinishPrefix = "khatam_";
const std::string kGridBottomId = "timki_chalu";
const std::string kGridTopId = "timki_band";
const std::string kTerrainId = "khai";
const std::string kApproachId = "rasto";
const std::string kDeckPrefix = "stngrasto_";
const std::string kRoadDeckKind = "sadak";
const std::string kBlockedId = "galt";

// A string shorter than the prefix compares unequal, so no length test is needed first.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

float roundRadius(float r) {
    return static_cast<float>(std::round(static_cast<double>(r) * 100.0) / 100.0);
}

// Stores p at index n, lengthening the list with (0, 0) as needed.
void setIndexedPoint(std::vector<b2Vec2>& list, int n, b2Vec2 p) {
    // n must not be negative, or the cast gives a huge index. Storing point 2 in an empty list
    // yields (0, 0), (0, 0), p.
    const size_t index = static_cast<size_t>(n);
    if (list.size() < index + 1) list.resize(index + 1, b2Vec2(0.0f, 0.0f));
    list[index] = p;
}

// Everything one description creates, before it joins the scene.
struct LevelObjects {
    // The unique_ptrs free the objects if loading stops early, but the world must be told
    // separately, which is what removeFromWorld is for.
    std::vector<std::unique_ptr<Anchor>> anchors;
    std::vector<std::unique_ptr<StaticBody>> ground;
    std::vector<std::unique_ptr<Conn>> conns;
    std::vector<std::unique_ptr<b2PolygonShape>> blockedAreas;

    // Blocked areas are left out because they are bare shapes that were not added to the world.
    void removeFromWorld(b2World* world) {
        for (auto& a : anchors) a->removeFromWorld(world);
        for (auto& s : ground) s->removeFromWorld(world);
        for (auto& c : conns) c->removeFromWorld(world);
    }
};

} // namespace

float GameScene::twoDecimal(float x) { return roundToTwoDecimals(x); }

bool GameScene::replaceFirst(std::string& s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at == std::string::npos) return false;
    s.replace(at, from.size(), to);
    return true;
}

std::string GameScene::getLevel(int level) { return std::string(levelDescriptionText(level)); }

bool GameScene::parseSVG(int level, float groundRestitution) {
    return parseSVGText(getLevel(level), groundRestitution);
}

// Works in four stages: round the numbers, check them, build the objects in a LevelObjects, then
// hand them to the scene. Each refusal comes before the last stage, returns false and leaves the
// reason in levelLoadError.
bool GameScene::parseSVGText(const std::string& description, float groundRestitution) {
    levelLoadError.clear();
    // Returns false itself, so a failing check can store its reason and leave in one statement.
    auto refuse = [this](const std::string& why) {
        levelLoadError = why;
        return false;
    };
    if (!world) return refuse("no physics world to load the level into");
    if (!panZoomLayer) return refuse("no camera layer to draw the level in");

    std::string error;
    std::optional<ShapeDescription> parsed = parseShapeDescription(description, error);
    if (!parsed) return refuse(error);
    ShapeDescription& d = *parsed;
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    // The width is a divisor further down.
    if (!(d.width > 0.0f)) return refuse("the level width must be positive");

    // Centres become whole numbers because anchors are compared with beam ends by exact equality,
    // for instance in LevelRules::checkLoadedLevel.
    for (SVGcircle& c : d.circles) {
        c.x = roundToWhole(c.x);
        c.y = roundToWhole(c.y);
        c.r = roundRadius(c.r);
    }
    for (SVGrect& r : d.rects) {
        r.width = twoDecimal(r.width);
        r.height = twoDecimal(r.height);
        r.x = twoDecimal(r.x);
        r.y = twoDecimal(r.y);
        r.angle = twoDecimal(r.angle);
    }
    // Rounding comes before the polygon check, so the points that are checked are the very points
    // the shapes are built from.
    for (SVGpoly& p : d.polys) {
        for (b2Vec2& v : p.points) v.Set(twoDecimal(v.x), twoDecimal(v.y));
    }

    // Check first, so that nothing is created for a description we refuse.
    auto markerNumber = [](const std::string& id, const std::string& prefix, int& n) {
        // "shuru_12" loses its prefix and the rest is read as 12. The result is false for text
        // that is no count and for numbers outside 0 to 99, which bounds how far setIndexedPoint
        // can lengthen a list.
        std::string rest = id;
        replaceFirst(rest, prefix, "");
        bool ok = true;
        n = readDescriptionCount(rest, ok);
        return ok && n >= 0 && n <= kMaxMarkerIndex;
    };
    for (const SVGcircle& c : d.circles) {
        int n = 0;
        if (c.id == kAnchorId) continue;
        if ((startsWith(c.id, kStartPrefix) && !markerNumber(c.id, kStartPrefix, n)) ||
            (startsWith(c.id, kFinishPrefix) && !markerNumber(c.id, kFinishPrefix, n))) {
            return refuse("vehicle marker \"" + c.id + "\" needs a number from 0 to " +
                          std::to_string(kMaxMarkerIndex));
        }
    }
    for (size_t i = 0; i < d.polys.size(); ++i) {
        const SVGpoly& p = d.polys[i];
        // Polygons with more than 6 points are passed over, since no shape is made from them. The
        // others must pass, because b2PolygonShape::Set needs a proper convex outline.
        if (p.id == kBlockedId && p.points.size() <= kMaxBlockedAreaPoints && !isValidPolygon(p.points)) {
            return refuse("blocked area (polygon " + std::to_string(i) +
                          ") is not a convex polygon with an area");
        }
    }

    // Build everything aside; a missing picture undoes the lot.
    const float oldScale = worldPixelsPerMeter();
    // Fits the level's width to 1024 pixels: a width of 20 gives 51.2 pixels per metre. The scale
    // is kept outside the scene, so the catch block has to put the old one back.
    setWorldPixelsPerMeter(1024.0f / d.width);
    const float clipWidth = d.width;
    LevelObjects made;
    // The markers go into copies, so a failure leaves the scene's own lists as they were. Points
    // already stored stay unless a marker here has the same number.
    std::vector<b2Vec2> starts = vehicleStartPoints;
    std::vector<b2Vec2> finishes = vehicleFinishPoints;
    // Without grid circles the grid runs from 0 to the full height.
    float top = d.height;
    float bottom = 0.0f;
    try {
        for (const SVGcircle& c : d.circles) {
            int n = 0;
            if (c.id == kAnchorId) {
                // The object joins the list before addToWorld is called, so the catch block still
                // reaches it if that call throws.
                made.anchors.push_back(std::make_unique<Anchor>(b2Vec2(c.x, c.y), anchorDiameter));
                made.anchors.back()->addToWorld(world);
            } else if (startsWith(c.id, kStartPrefix)) {
                // The result can be ignored, because a marker with a bad number was refused before
                // building began.
                markerNumber(c.id, kStartPrefix, n);
                // If a number appears twice, the later circle wins. Level 3 has each of its
                // markers twice.
                setIndexedPoint(starts, n, b2Vec2(c.x, c.y));
            } else if (startsWith(c.id, kFinishPrefix)) {
                markerNumber(c.id, kFinishPrefix, n);
                setIndexedPoint(finishes, n, b2Vec2(c.x, c.y));
            } else if (c.id == kGridBottomId) {
                bottom = c.y;
            } else if (c.id == kGridTopId) {
                top = c.y;
            }
        }
        for (const SVGpoly& p : d.polys) {
            const size_t n = p.points.size();
            if (p.id == kTerrainId) {
                // Four points give three segments, and the last point is not joined to the first.
                // Writing i + 1 < n rather than i < n - 1 keeps an empty list from wrapping round,
                // as n is unsigned.
                for (size_t i = 0; i + 1 < n; ++i) {
                    made.ground.push_back(std::make_unique<StaticBody>(
                        GroundSegment, p.points[i], p.points[i + 1], 0.0f, groundRestitution));
                    made.ground.back()->addToWorld(world);
                }
            } else if (p.id == kApproachId) {
                // wayType is read here and not set, so it must hold this level's value before
                // parsing starts.
                const ConnType kind = wayType == 1 ? GroundRail : GroundRoad;
                for (size_t i = 0; i + 1 < n; ++i) {
                    made.conns.push_back(
                        std::make_unique<Conn>(kind, p.points[i], p.points[i + 1], clipWidth, false));
                    made.conns.back()->addToWorld(world, 6000);
                }
            } else if (startsWith(p.id, kDeckPrefix)) {
                std::string kind = p.id;
                replaceFirst(kind, kDeckPrefix, "");
                // A deck of a different kind is skipped without an error.
                if (kind != kRoadDeckKind) continue;
                for (size_t i = 0; i + 1 < n; ++i) {
                    made.conns.push_back(
                        std::make_unique<Conn>(RoadBeam, p.points[i], p.points[i + 1], clipWidth, true));
                    made.conns.back()->addToWorld(world, 6000);
                }
            } else if (p.id == kBlockedId && n <= kMaxBlockedAreaPoints) {
                auto shape = std::make_unique<b2PolygonShape>();
                shape->Set(p.points.data(), static_cast<int32>(n));
                shape->m_radius = 0.01f;
                made.blockedAreas.push_back(std::move(shape));
            }
        }
    } catch (const std::exception& e) {
        // The objects must leave the world while they still exist; the unique_ptrs destroy them
        // when the function returns.
        made.removeFromWorld(world);
        setWorldPixelsPerMeter(oldScale);
        return refuse(std::string("level pictures: ") + e.what());
    }

    // Everything exists: hand it to the scene.
    levelWidth = d.width;
    // From here on nothing is refused, so the scene does not end up with half a level.
    levelHeight = d.height;
    gridTop = top;
    gridBottom = bottom;
    vehicleStartPoints = std::move(starts);
    vehicleFinishPoints = std::move(finishes);
    for (auto& a : made.anchors) {
        panZoomLayer->addChild(a->sprite, 203);
        // release() empties the unique_ptr and passes ownership to the scene's list of raw
        // pointers, so it must follow the last use of a.
        anchors.push_back(a.release());
    }
    for (auto& s : made.ground) staticBodies.push_back(s.release());
    for (auto& c : made.conns) {
        panZoomLayer->addChild(c->sprite, 201);
        // A beam may lack either end marker, so each is tested before it is added.
        if (c->endMarkerA) panZoomLayer->addChild(c->endMarkerA, 201);
        if (c->endMarkerB) panZoomLayer->addChild(c->endMarkerB, 201);
        conns.push_back(c.release());
    }
    for (auto& b : made.blockedAreas) blockedAreas.push_back(b.release());
    return true;
}
