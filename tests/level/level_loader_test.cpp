/*
 * Loads level descriptions into a scene and checks what comes out: the object lists, the grid
 * limits, the world's body count and the pictures on each layer. Shipped levels are read by number
 * through `parseSVG`, while short handwritten descriptions go through `load` to single out one
 * rule of the format at a time. The way type is set before a shipped level is parsed, because it
 * decides whether ground pieces become road or rail. The last tests cover the level table and two
 * text and number helpers without a scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelDescriptions.h"
#include "physics/Anchor.h"
#include "physics/CollisionFilter.h"
#include "physics/Conn.h"
#include "physics/StaticBody.h"
#include "physics/WorldScale.h"
#include "support/world_scene.h"

namespace {

// Keeps the scene's own order, so comparing the result checks the order of loading as well as the
// coordinates.
std::vector<b2Vec2> anchorPoints(const GameScene& s) {
    std::vector<b2Vec2> out;
    for (const Anchor* a : s.anchors) out.push_back(a->position);
    return out;
}

std::vector<ConnType> connTypes(const GameScene& s) {
    std::vector<ConnType> out;
    for (const Conn* c : s.conns) out.push_back(c->type);
    return out;
}

// Vertex count of each blocked area, as the physics kept it.
std::vector<int> blockedAreaSizes(const GameScene& s) {
    // A refused area leaves no entry, so the length of this list also tells how many were kept.
    std::vector<int> out;
    for (const b2PolygonShape* p : s.blockedAreas) out.push_back(p->m_count);
    return out;
}

} // namespace


#include "support/b2_print.h"

using V = std::vector<b2Vec2>;

class LevelLoader : public WorldSceneTest {};

TEST_F(LevelLoader, LevelOneYieldsExactlyItsObjects) {
    scene->wayType = 0;
    ASSERT_TRUE(scene->parseSVG(1, 0.1f)) << scene->levelLoadError;

    EXPECT_EQ(scene->levelWidth, 20.0f);
    EXPECT_EQ(scene->levelHeight, 20.0f);
    // 1024 pixels across 20 units.
    EXPECT_EQ(worldPixelsPerMeter(), 51.2f);
    EXPECT_EQ(anchorPoints(*scene), (V{{6, 6}, {12, 6}}));
    EXPECT_EQ(scene->vehicleStartPoints, (V{{-2, 6}}));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{20, 6}}));
    EXPECT_EQ(scene->gridBottom, 3.0f);
    EXPECT_EQ(scene->gridTop, 9.0f);
    EXPECT_EQ(scene->staticBodies.size(), 4u);
    EXPECT_EQ(connTypes(*scene), (std::vector<ConnType>{GroundRoad, GroundRoad, RoadBeam, RoadBeam}));
    // Only the two decks count as preplaced; the ground roads do not.
    for (const Conn* c : scene->conns) EXPECT_EQ(c->isPreplaced, c->type == RoadBeam);
    EXPECT_EQ(blockedAreaSizes(*scene), (std::vector<int>{6, 5}));

    // The decks span the gap from anchor to anchor through (9, 6).
    EXPECT_EQ(scene->conns[2]->endA, b2Vec2(9, 6));
    // Both decks run from right to left: `endA` is the later point of the outline, `endB` the one
    // before it.
    EXPECT_EQ(scene->conns[2]->endB, b2Vec2(6, 6));
    EXPECT_EQ(scene->conns[3]->endA, b2Vec2(12, 6));
    EXPECT_EQ(scene->conns[3]->endB, b2Vec2(9, 6));
    // Terrain keeps its two-decimal outline and the level's restitution.
    EXPECT_EQ(scene->staticBodies[0]->startPoint, b2Vec2(5.76f, 5.94f));
    // Unlike anchors and markers, which snap to whole numbers, terrain points keep two decimals.
    EXPECT_EQ(scene->staticBodies[0]->endPoint, b2Vec2(6.06f, 4.36f));
    // The 0.1 is the second argument given to `parseSVG`.
    for (const StaticBody* s : scene->staticBodies) EXPECT_EQ(s->restitution, 0.1f);

    // Everything is in the world: 2 anchors, 4 segments, 2 roads, 2 decks.
    EXPECT_EQ(worldBodyCount(), 10);
    // Roads and decks (each deck with two end markers) at 201, anchors at 203.
    EXPECT_EQ(picturesAt(201), 2 + 2 * 3);
    EXPECT_EQ(picturesAt(203), 2);
}

TEST_F(LevelLoader, LevelTwoYieldsItsObjects) {
    scene->wayType = 0;
    ASSERT_TRUE(scene->parseSVG(2, 0.1f)) << scene->levelLoadError;
    EXPECT_EQ(anchorPoints(*scene), (V{{4, 5}, {16, 5}}));
    EXPECT_EQ(scene->vehicleStartPoints, (V{{-1, 5}}));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{21, 5}}));  // 20.5 rounds away from zero
    EXPECT_EQ(scene->gridBottom, 1.0f);
    EXPECT_EQ(scene->gridTop, 9.0f);
    EXPECT_EQ(scene->staticBodies.size(), 7u);
    EXPECT_EQ(connTypes(*scene), (std::vector<ConnType>{GroundRoad, GroundRoad}));
    EXPECT_EQ(scene->blockedAreas.size(), 3u);
    // Anchors, terrain segments and ground roads. The three blocked areas add no body.
    EXPECT_EQ(worldBodyCount(), 2 + 7 + 2);
}

TEST_F(LevelLoader, LevelSixIsARailLevelWhoseRectanglesDoNothing) {
    scene->wayType = 1;
    ASSERT_TRUE(scene->parseSVG(6, 0.1f)) << scene->levelLoadError;
    // The scale follows the level's width, so 27 units give about 37.9 pixels each where level 1
    // has 51.2.
    EXPECT_EQ(worldPixelsPerMeter(), 1024.0f / 27.0f);
    EXPECT_EQ(anchorPoints(*scene), (V{{3, 7}, {21, 7}, {3, 10}, {21, 10}}));
    EXPECT_EQ(scene->vehicleStartPoints, (V{{-1, 7}}));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{28, 7}}));
    EXPECT_EQ(scene->gridBottom, 8.0f);
    EXPECT_EQ(scene->gridTop, 12.0f);
    EXPECT_EQ(scene->staticBodies.size(), 4u);
    // With way type 1 the ground pieces load as rails.
    EXPECT_EQ(connTypes(*scene), (std::vector<ConnType>{GroundRail, GroundRail, GroundRail}));
    EXPECT_EQ(scene->blockedAreas.size(), 2u);
    EXPECT_EQ(worldBodyCount(), 4 + 4 + 3);
}

TEST_F(LevelLoader, AnchorsRoundToWholeNumbersAndIgnoreTheirRadius) {
    // A description is width, height, then three counted groups: circles (name, x, y, radius),
    // rectangles and polygons (name, point count, x and y pairs). The closing "0,0" here means no
    // rectangles and no polygons. Halves round away from zero, so -0.5 becomes -1 and 3.5 becomes
    // 4.
    ASSERT_TRUE(load("20,20,2,khunto,6.0566406,6.0695324,3.0,khunto,-0.5,3.5,0.1,0,0"));
    EXPECT_EQ(anchorPoints(*scene), (V{{6, 6}, {-1, 4}}));
    for (const Anchor* a : scene->anchors) {
        // The radii 3.0 and 0.1 in the text make no difference: both anchors come out 0.5 wide.
        EXPECT_EQ(a->diameter, 0.5);
        EXPECT_EQ(a->body->GetFixtureList()->GetShape()->m_radius, 0.25f);
    }
}

TEST_F(LevelLoader, IndexedPointsLengthenTheListWithZeros) {
    // The number after the underscore is the slot. Slot 2 needs a list of three, so slots 0 and 1
    // are filled with (0, 0), and (3.4, 4.6) rounds to (3, 5).
    ASSERT_TRUE(load("20,20,1,shuru_2,3.4,4.6,0.25,0,0"));
    EXPECT_EQ(scene->vehicleStartPoints, (V{{0, 0}, {0, 0}, {3, 5}}));
    EXPECT_TRUE(scene->vehicleFinishPoints.empty());
}

TEST_F(LevelLoader, FinishPointsGoByTheirNumberNotTheirOrder) {
    // `khatam_1` comes first in the text but still lands in slot 1, behind `khatam_0`.
    ASSERT_TRUE(load("63,63,2,khatam_1,53.503866,16.2,0.25,khatam_0,-5.4,9.1,0.25,0,0"));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{-5, 9}, {54, 16}}));
}

TEST_F(LevelLoader, LevelThreesRepeatedMarkersKeepTheLaterOnes) {
    // Level 3 names its start, finish and both grid rows twice each.
    scene->wayType = 0;
    ASSERT_TRUE(scene->parseSVG(3, 0.1f)) << scene->levelLoadError;
    EXPECT_EQ(scene->vehicleStartPoints, (V{{-2, 6}}));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{28, 6}}));
    EXPECT_EQ(scene->gridBottom, 1.0f);
    EXPECT_EQ(scene->gridTop, 10.0f);
}

TEST_F(LevelLoader, LevelFivesSevenPointBlockedAreaIsNotKept) {
    scene->wayType = 0;
    ASSERT_TRUE(scene->parseSVG(5, 0.1f)) << scene->levelLoadError;
    // Two five-point areas are kept; the seven-point one under the finish is not.
    EXPECT_EQ(blockedAreaSizes(*scene), (std::vector<int>{5, 5}));
}

TEST_F(LevelLoader, ARepeatedMarkerOverwritesTheEarlierOne) {
    // Each of the four markers appears twice with different values, and the second value must win
    // even where it is the smaller, such as a grid top of 10 after 12.
    ASSERT_TRUE(load("27,27,8,shuru_0,-1,7,0.25,khatam_0,27.5,7,0.25,timki_chalu,0,8,0.25,timki_band,0,12,0.25,"
                     "shuru_0,-3,5,0.25,khatam_0,30,5,0.25,timki_chalu,0,2,0.25,timki_band,0,10,0.25,0,0"));
    EXPECT_EQ(scene->vehicleStartPoints, (V{{-3, 5}}));
    EXPECT_EQ(scene->vehicleFinishPoints, (V{{30, 5}}));
    EXPECT_EQ(scene->gridBottom, 2.0f);
    EXPECT_EQ(scene->gridTop, 10.0f);
}

TEST_F(LevelLoader, WithoutGridMarkersTheGridSpansTheLevel) {
    // The shortest whole description: a size and three empty groups.
    ASSERT_TRUE(load("27,27,0,0,0"));
    EXPECT_EQ(scene->gridTop, 27.0f);
    EXPECT_EQ(scene->gridBottom, 0.0f);
}

TEST_F(LevelLoader, OnlySmallBlockedAreasAreKept) {
    // The seven-point area comes first and is dropped, without failing the load or stopping the
    // six-point one after it from being read.
    ASSERT_TRUE(load("20,20,0,0,2,"
                     "galt,7,0,0,4,0,5,1,5,3,4,4,1,4,0,3,"
                     "galt,6,-0.5,6.32,4.35,6.32,4.84,6.07,6.06,4.1,6.06,-0.5,-0.5,-0.5"));
    EXPECT_EQ(blockedAreaSizes(*scene), (std::vector<int>{6}));
    EXPECT_EQ(scene->blockedAreas[0]->m_radius, 0.01f);
    // Tested with an identity transform, so the stored vertices are already in level coordinates.
    EXPECT_TRUE(scene->blockedAreas[0]->TestPoint(b2Transform(b2Vec2(0, 0), b2Rot(0)), b2Vec2(2, 3)));
}

TEST_F(LevelLoader, OnlyRoadDecksComeFromDeckPolygons) {
    // Three points make two decks, one for each neighbouring pair. The `lohe` polygon is read past
    // but yields nothing.
    ASSERT_TRUE(load("20,20,0,0,2,stngrasto_lohe,2,9,6,6,6,stngrasto_sadak,3,12,6,9,6,6,6"));
    EXPECT_EQ(connTypes(*scene), (std::vector<ConnType>{RoadBeam, RoadBeam}));
}

TEST_F(LevelLoader, UnknownAndEmptyIdentifiersAndRectanglesHaveNoEffect) {
    // Two circles, one rectangle and two polygons, none with a name the loader acts on. Their
    // values must still be consumed in the right number, or the groups after them would be
    // misread.
    ASSERT_TRUE(load("26,26,2,,5,5,0.25,mystery,1,1,1,1,samne_1,2,9,1,4,0,2,,2,0,0,1,1,khaix,2,0,0,1,1"));
    EXPECT_TRUE(scene->anchors.empty());
    EXPECT_TRUE(scene->conns.empty());
    EXPECT_TRUE(scene->staticBodies.empty());
    EXPECT_TRUE(scene->blockedAreas.empty());
    EXPECT_EQ(worldBodyCount(), 0);
}

TEST_F(LevelLoader, PolygonsAfterTheCountAreNotRead) {
    // The count of 1 ends the reading after the first `khai`, so the malformed `galt` at the end
    // cannot make the load fail.
    ASSERT_TRUE(load("20,20,0,0,1,khai,2,0,0,1,1,khai,2,5,5,6,6,galt,1,zz"));
    EXPECT_EQ(scene->staticBodies.size(), 1u);
}

TEST_F(LevelLoader, TerrainIsAnOpenPolylineOfSeparateSegments) {
    // Four points give three segments. The outline returns to (0, 0) only because the text repeats
    // that point; a loader that closed the shape itself would make a fourth.
    ASSERT_TRUE(load("20,20,0,0,1,khai,4,0,0,1,1,2,0,0,0"));
    ASSERT_EQ(scene->staticBodies.size(), 3u);
    EXPECT_EQ(scene->staticBodies[2]->startPoint, b2Vec2(2, 0));
    EXPECT_EQ(scene->staticBodies[2]->endPoint, b2Vec2(0, 0));
    for (const StaticBody* s : scene->staticBodies) EXPECT_NE(s->body, nullptr);
}

TEST(LevelTable, HoldsFiftyLevelsAndNothingElse) {
    // `rfind` with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(GameScene::getLevel(1).rfind("20.0,20.0,6,shuru_0,-2.1777344,", 0), 0u);
    EXPECT_EQ(GameScene::getLevel(6).rfind("27.0,27.0,8,", 0), 0u);
    for (int outside : {0, -1, 51, 1000}) EXPECT_EQ(GameScene::getLevel(outside), "") << outside;
}

TEST_F(LevelLoader, EveryWrittenLevelLoads) {
    for (int level = 1; level <= kLevelCount; ++level) {
        if (GameScene::getLevel(level).empty()) continue;
        // The scene is shared by the whole loop, so the previous level's objects and world have to
        // go before the next one is parsed.
        scene->clearObjects();
        scene->resetWorld();
        EXPECT_TRUE(scene->parseSVG(level, 0.1f)) << "level " << level << ": " << scene->levelLoadError;
    }
}

TEST(LevelHelpers, TwoDecimalRoundsHalfAwayFromZero) {
    struct Case {
        float in, out;
    };
    // 0.125 is exact in binary and so a true half: it goes to 0.13, and -0.125 to -0.13.
    const Case cases[] = {
        {6.0566406f, 6.06f}, {-0.5f, -0.5f},  {4.351914f, 4.35f}, {0.125f, 0.13f},
        {-0.125f, -0.13f},   {3.6055512f, 3.61f}, {0.0f, 0.0f},   {0.9827937f, 0.98f},
        {1.5707964f, 1.57f},
    };
    for (const Case& c : cases) EXPECT_EQ(GameScene::twoDecimal(c.in), c.out) << c.in;
}

TEST(LevelHelpers, ReplaceFirstReplacesOnlyTheFirstOccurrence) {
    struct Case {
        const char *in, *from, *to, *out;
        bool found;
    };
    // The match may lie anywhere in the text, not just at its start: "a_shuru_3" becomes "a_3".
    // With no match the text stays as it was and the result is false.
    const Case cases[] = {
        {"shuru_12", "shuru_", "", "12", true},
        {"khatam_khatam_1", "khatam_", "", "khatam_1", true},
        {"stngrasto_sadak", "stngrasto_", "", "sadak", true},
        {"khunto", "shuru_", "", "khunto", false},
        {"a_shuru_3", "shuru_", "", "a_3", true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, as `replaceFirst` edits its argument in place.
        std::string s = c.in;
        EXPECT_EQ(GameScene::replaceFirst(s, c.from, c.to), c.found) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}
