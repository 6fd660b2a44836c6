// The level rules must catch each kind of broken level. Every case takes a
// lawful level's data, breaks one thing and expects the rule that names it.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LevelDescriptions.h"
#include "VehicleSchedule.h"
#include "level/LevelRules.h"
#include "physics/Anchor.h"
#include "support/world_scene.h"

namespace {

using LevelRules::Problems;

std::string level(int n) { return std::string(levelDescriptionText(n)); }

// Changes the first occurrence only. If the wanted words are absent the text comes back unchanged
// and the test fails here, so a reworded level cannot quietly turn a case into a check of lawful
// data.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

::testing::AssertionResult mentions(const Problems& problems, const std::string& words) {
    // One matching problem is enough. A change may break several rules at once, and the other
    // problems are let through.
    for (const std::string& p : problems)
        if (p.find(words) != std::string::npos) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "no problem mentions \"" << words << "\"; got:";
    for (const std::string& p : problems) failure << "\n  " << p;
    return failure;
}

} // namespace

TEST(LevelRules, TheGivenLevelsAreLawful) {
    // Level 2 supplies the text and the vehicle row that the cases below break. It has to come out
    // without problems here, or a problem reported there could not be laid to the change.
    for (int n : {1, 2, 6}) {
        EXPECT_EQ(LevelRules::checkDescription(n, level(n)), Problems{}) << "level " << n;
        EXPECT_EQ(LevelRules::checkScheduleRow(n, scheduleRow(n), hasOwnScheduleRow(n),
                                               LevelRules::markersOf(level(n))),
                  Problems{});
        EXPECT_EQ(LevelRules::checkPreplacedLists(n, LevelRules::preplacedListsOf(n)), Problems{});
    }
}

TEST(LevelRules, BrokenDescriptionsAreNamed) {
    const std::string two = level(2);
    // The galt of seven points raises its count from 5 to 7 and adds the two points (16,0) and
    // (15,-1), so count and points still agree. Turning 0,6,khai into 0,60,khai promises sixty
    // polygons where six are written, so the text cannot be read at all.
    struct Case {
        const char* what;
        // The level whose rules are applied, not always the one the text came from. The rows for
        // levels 3, 5, 26 and 32 pass level 2's text unchanged, which lacks what those levels must
        // have.
        int level;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"width not in the list", 2, replaced(two, "20.0,20.0", "21.0,21.0"), "not one the levels use"},
        {"height differs", 2, replaced(two, "20.0,20.0", "20.0,27.0"), "height differs"},
        {"a blank", 2, replaced(two, "khunto,4.0", "khunto, 4.0"), "blank"},
        {"unknown circle", 2, replaced(two, "khunto,4.0", "khunta,4.0"), "\"khunta\""},
        {"unknown polygon", 2, replaced(two, "khai,8", "khay,8"), "(khay) is not"},
        {"an empty circle id", 2, replaced(two, "khunto,4.0", ",4.0"), "circle without identifier"},
        {"a deck outside level 1", 2, replaced(two, "rasto,2,30.0", "stngrasto_sadak,2,30.0"), "level-owned deck"},
        {"a galt of seven points", 2,
         replaced(two, "galt,5,16.27,1.59,", "galt,7,16.27,1.59,16.0,0.0,15.0,-1.0,"), "7 or more points"},
        {"a flat galt", 2, replaced(two, "galt,5,3.96,2.90,3.73,4.94,-4.99,5.0,-5.0,-1.86,3.96,-1.86",
                                    "galt,3,0.0,0.0,1.0,1.0,2.0,2.0"), "no area"},
        {"trailing tokens", 2, two + ",khai,2,0,0,1,1", "after the last polygon"},
        {"no finish", 2, replaced(two, "khatam_0", "khunto"), "no finish marker"},
        {"a gap in the markers", 2, replaced(two, "khatam_0", "khatam_1"), "without gaps"},
        {"a marker twice", 2, replaced(two, "khunto,4.0", "shuru_0,4.0"), "appears 2 times"},
        {"level 3 without twins", 3, two, "exactly twice"},
        {"level 5 without its galt of 7+", 5, two, "needs a galt of 7"},
        {"level 26 without an empty circle", 26, two, "needs a circle without identifier"},
        {"level 32 without its extra polygon", 32, two, "unread khai polygon"},
        {"unreadable", 2, replaced(two, "0,6,khai", "0,60,khai"), "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(mentions(LevelRules::checkDescription(c.level, c.text), c.mentions));
    }
}

TEST(LevelRules, BrokenVehicleRowsAreNamed) {
    // Counted from the unchanged level 2, which has shuru_0 and khatam_0 but no such pair numbered
    // 1. The missing marker case sets both markers to 1, so they agree with each other and only
    // their absence is left to find.
    const LevelRules::MarkerCounts markers = LevelRules::markersOf(level(2));
    using Change = std::function<void(ScheduleRow&)>;
    struct Case {
        const char* what;
        Change change;
        const char* mentions;
    } cases[] = {
        {"restitution", [](ScheduleRow& r) { r[0].restitution = 0.2f; }, "restitution"},
        {"density", [](ScheduleRow& r) { r[0].density = 50; }, "density"},
        {"direction", [](ScheduleRow& r) { r[0].drivesRight = false; }, "facing"},
        {"cruise y", [](ScheduleRow& r) { r[0].cruiseVelocity.y = 1; }, "cruise y"},
        {"cruise x too fast", [](ScheduleRow& r) { r[0].cruiseVelocity.x = 20; }, "cruise x"},
        {"cruise x backwards", [](ScheduleRow& r) { r[0].cruiseVelocity.x = -6; }, "cruise x"},
        {"min speed", [](ScheduleRow& r) { r[0].minSpeed = 1.2f; }, "minimum speed"},
        {"stall speed", [](ScheduleRow& r) { r[0].stallSpeed = 0.8f; }, "stall speed"},
        {"hitch", [](ScheduleRow& r) { r[0].hitchBreakForce = 40000; }, "hitch"},
        {"markers differ", [](ScheduleRow& r) { r[0].finishMarker = 1; }, "markers differ"},
        {"missing marker", [](ScheduleRow& r) { r[0].startMarker = r[0].finishMarker = 1; }, "does not exist"},
        {"five vehicles", [](ScheduleRow& r) { r.assign(5, r[0]); }, "1 to 4"},
        {"out of order", [](ScheduleRow& r) { r.push_back(r[0]); }, "out of order"},
        {"no head", [](ScheduleRow& r) { r[0].type = VehicleType::Trailer; }, "not a head"},
        {"car with trailer", [](ScheduleRow& r) {
             // Changing the type is enough: level 2's row already has a trailer, the one the next
             // case renumbers.
             r[0].type = VehicleType::Car;
         }, "only trucks and trains"},
        {"wagon behind a truck", [](ScheduleRow& r) { r[0].trailers[0].number = 2; }, "trailer 1"},
        {"one load", [](ScheduleRow& r) { r[0].loads.pop_back(); }, "two loads"},
        {"load 4", [](ScheduleRow& r) { r[0].loads[1].load = 4; }, "loads 1 to 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case, so that changes do not pile up.
        ScheduleRow row = scheduleRow(2);
        c.change(row);
        EXPECT_TRUE(mentions(LevelRules::checkScheduleRow(2, row, true, markers), c.mentions));
    }
    // Level 7 drives the default truck; a row of its own is a fault.
    EXPECT_TRUE(mentions(LevelRules::checkScheduleRow(7, defaultScheduleRow(), true, markers), "default row"));
    // The same row passes once it is not claimed as the level's own, so the fault above lies in
    // the flag and not in the vehicles.
    EXPECT_EQ(LevelRules::checkScheduleRow(7, defaultScheduleRow(), false, markers), Problems{});
}

TEST(LevelRules, BrokenTablesAreNamed) {
    using Change = std::function<void(LevelRules::PreplacedLists&)>;
    struct Case {
        const char* what;
        // Decides which tables must exist: level 2 needs a road, level 6 must not have one, level
        // 4 takes no wood and level 12 needs steel. The length cases sit just past a limit: 46
        // road points against at most 45, and 2 wood points against at least 3.
        int level;
        Change change;
        const char* mentions;
    } cases[] = {
        {"half point", 2, [](auto& l) { l.road[1].x = 7.5f; }, "not a whole point"},
        {"below zero", 2, [](auto& l) { l.wood.push_back({-1, 2}); }, "below 0"},
        {"separator that joins", 2, [](auto& l) { l.wood.insert(l.wood.begin(), {{2, 2}, {0, 0}}); }, "would join"},
        {"no road on a road level", 2, [](auto& l) { l.road.clear(); }, "needs a road table"},
        {"road on a rail level", 6, [](auto& l) { l.road = {{1, 1}, {2, 2}}; }, "has no road table"},
        {"wood where none belongs", 4, [](auto& l) { l.road = {{1, 1}, {2, 2}}; l.wood = {{1, 1}, {2, 2}, {3, 3}}; },
         "no wood table"},
        {"steel missing", 12, [](auto& l) { l.road = {{1, 1}, {2, 2}}; l.steel.clear(); },
         "needs a steel table"},
        {"road too long", 2, [](auto& l) { l.road.assign(46, {4, 5}); }, "2 to 45"},
        {"wood too short", 2, [](auto& l) { l.wood.resize(2); }, "3 to 97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, because the change edits the lists in place.
        LevelRules::PreplacedLists lists = LevelRules::preplacedListsOf(c.level);
        c.change(lists);
        EXPECT_TRUE(mentions(LevelRules::checkPreplacedLists(c.level, lists), c.mentions));
    }
}

// Level 2 loaded into a scene, with its road deck placed.
class LoadedLevelRules : public WorldSceneTest {
protected:
    void SetUp() override {
        // Must come first: the lines below load into the scene and write to it.
        WorldSceneTest::SetUp();
        ASSERT_TRUE(load(level(2)));
        // The description text starts with width and height and carries no level number, so the
        // scene is told separately.
        scene->levelNumber = 2;
        scene->beamBudget = 99;
        lists = LevelRules::preplacedListsOf(2);
        lists.wood.clear();  // only the deck is placed below
        // Neighbouring points share a beam, so n points give n - 1 beams, one of them (4,5)-(7,5).
        // Comparing i + 1 with the size also copes with an empty table, where size - 1 would wrap
        // around to a huge number.
        for (size_t i = 0; i + 1 < lists.road.size(); ++i)
            scene->addObject(RoadBeam, lists.road[i], lists.road[i + 1], true, true);
    }
    // What the check expects to find standing. Tests edit it after the beams are placed, so an
    // entry added there has no beam of its own in the scene.
    LevelRules::PreplacedLists lists;
};

TEST_F(LoadedLevelRules, TheDeckAloneIsLawful) {
    EXPECT_EQ(LevelRules::checkLoadedLevel(*scene, lists, {}), Problems{});
}

TEST_F(LoadedLevelRules, AnAnchorInTheGroundIsNamed) {
    scene->anchors.push_back(new Anchor(b2Vec2(0, 3), 0.5));  // inside the left bank
    EXPECT_TRUE(mentions(LevelRules::checkLoadedLevel(*scene, lists, {}), "anchor (0,3) lies in a blocked area"));
}

TEST_F(LoadedLevelRules, ATablePointInTheGroundIsNamedAndItsBeamIsMissing) {
    // One edit gives two problems: (2,2) is in the ground, and the two points together name a beam
    // that SetUp did not place. The end (4,5) is on the deck.
    lists.wood = {{4, 5}, {2, 2}};  // (2,2) lies in the left bank's blocked area
    const Problems found = LevelRules::checkLoadedLevel(*scene, lists, {});
    EXPECT_TRUE(mentions(found, "table point (2,2) lies in a blocked area"));
    EXPECT_TRUE(mentions(found, "(4,5)-(2,2) was not placed"));
}

TEST_F(LoadedLevelRules, ATableBeamOfTheWrongMaterialIsNotPlaced) {
    // Both ends match a placed beam, so comparing end points alone would accept this entry. The
    // material has to be compared as well.
    lists.steel = {{4, 5}, {7, 5}};  // the deck beam there is road, not steel
    EXPECT_TRUE(mentions(LevelRules::checkLoadedLevel(*scene, lists, {}), "(4,5)-(7,5) was not placed"));
}

TEST_F(LoadedLevelRules, AnAnchorOutOfReachIsNamedUnlessTheReferenceUsesIt) {
    scene->anchors.push_back(new Anchor(b2Vec2(10, 15), 0.5));  // 10 above the deck
    EXPECT_TRUE(mentions(LevelRules::checkLoadedLevel(*scene, lists, {}), "(10,15) cannot be reached"));
    // A reference beam that starts at the anchor is enough to clear it, even though
    // (10,15)-(10,12) does not come down to the deck at y 5.
    EXPECT_EQ(LevelRules::checkLoadedLevel(*scene, lists, {{b2Vec2(10, 15), b2Vec2(10, 12)}}), Problems{});
}
