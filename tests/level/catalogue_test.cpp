/*
 * Checks the fixed facts about the levels and the small rules built on them, mostly as tables of
 * input and expected result. Names, optimum beam counts, way types and backgrounds are looked up
 * by a level number starting at 1, and each lookup has its own answer for numbers outside the
 * range. The beam budget joins two of the sources: a level's optimum and the bought beams held as
 * digits in its saved record.
 */
#include "level/LevelCatalogue.h"
#include "level/LevelRecord.h"

#include <gtest/gtest.h>

#include <set>

using namespace LevelCatalogue;

// The comparison is exact down to the trailing blank in level 22's name.
TEST(LevelCatalogue, NamesAreExactAndOutOfRangeGivesTheFirst) {
    struct Case { int level; const char* name; };
    const Case cases[] = {
        {1, "Warm Up"}, {2, "1st project"}, {14, "3 in 1"}, {22, "3 musketeers "},
        {37, "Effiel in middle"}, {41, "cross jump"}, {49, "Ups and downs"}, {50, "Twin towers"},
        {0, "Warm Up"}, {51, "Warm Up"}, {-7, "Warm Up"},
    };
    for (const Case& c : cases) EXPECT_EQ(stageName(c.level), c.name) << "level " << c.level;

    // A set drops repeats, so its size reaches 50 only if no two levels share a name.
    std::set<std::string> names;
    for (int level = 1; level <= kLevelCount; ++level) {
        EXPECT_FALSE(stageName(level).empty()) << level;
        names.insert(stageName(level));
    }
    EXPECT_EQ(names.size(), 50u) << "every level has a name of its own";
}

TEST(LevelCatalogue, ShippedOptimumList) {
    // Indexed from 0 while levels count from 1, hence `level - 1` below.
    const int expected[kLevelCount] = {1,  2,  7,  10, 2,  13, 2,  17, 18, 17, 2,  21, 19, 8,  15, 11, 42,
                                       29, 18, 12, 32, 12, 41, 33, 7,  39, 33, 60, 28, 44, 20, 44, 70, 54,
                                       24, 50, 50, 65, 38, 22, 38, 28, 32, 24, 35, 44, 23, 44, 60, 18};
    for (int level = 1; level <= kLevelCount; ++level) {
        EXPECT_EQ(optimumFromList(kOptimumBeamsDefault, level), expected[level - 1]) << "level " << level;
    }
    // The item for level 42 is " 28" in the list itself.
    EXPECT_NE(std::string(kOptimumBeamsDefault).find(",38, 28,32,"), std::string::npos);
}

// The shipped list steps in only where the stored one has no item at that position: "5,6,7" has no
// fourth, so level 4 gets the shipped 10. An item that is present but unreadable stays 0, and a
// level outside the range gives 0 with no fallback.
TEST(LevelCatalogue, StoredOptimumListsOfEveryShape) {
    struct Case { const char* list; int level; int optimum; };
    const Case cases[] = {
        {"5,6,7", 2, 6},
        {"5,6,7", 3, 7},
        {"5,6,7", 4, 10},     // too short: the shipped item
        {"5,6,7", 50, 18},
        {"", 1, 1},           // absent key reads as empty: the shipped list
        {" 9,\t4x,abc", 1, 9},  // atoi: leading blanks skipped, trailing junk ignored
        {" 9,\t4x,abc", 2, 4},
        {" 9,\t4x,abc", 3, 0},
        {"9,,3", 2, 0},       // an empty item is there, and reads as 0
        {"1,2,3", 0, 0},
        {"1,2,3", 51, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(optimumFromList(c.list, c.level), c.optimum) << '"' << c.list << "\" level " << c.level;
    }
}

// From level 3 on the budget is the optimum plus 2 plus the bought beams: 7 + 2 + 5 = 14 for
// "01050". In "011" the lone 1 is the tens digit, so 21 + 2 + 10 = 33.
TEST(LevelCatalogue, Budgets) {
    struct Case { int level; int optimum; const char* record; int budget; };
    const Case cases[] = {
        {1, 1, "01000", 1},
        {1, 1, "01990", 1},   // bought beams never count on the first two levels
        {2, 2, "01550", 2},
        {3, 7, "01000", 9},
        {3, 7, "01050", 14},  // one pack of five
        {3, 7, "01990", 108},
        {33, 70, "01000", 72},
        {12, 21, "011", 33},    // short record: the missing digit reads as 0
        {12, 21, "01x7", 30},   // non-digit reads as 0
        {12, 21, "", 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stageWoodBeams(c.level, c.optimum, c.record), c.budget)
            << "level " << c.level << " record \"" << c.record << '"';
    }
}

// At or below the optimum earns three stars, one beam over earns two, and anything beyond still
// earns one.
TEST(LevelCatalogue, Stars) {
    struct Case { int used; int optimum; int stars; };
    const Case cases[] = {
        {0, 7, 3}, {6, 7, 3}, {7, 7, 3}, {8, 7, 2}, {9, 7, 1}, {30, 7, 1}, {1, 1, 3}, {2, 1, 2}, {3, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starsForBeams(c.used, c.optimum), c.stars) << c.used << " of " << c.optimum;
    }
}

// Way type is 1 for the rail levels, 0 for the others and -1 outside the range. Levels 30 and 48
// both borrow background 43.
TEST(LevelCatalogue, ApproachKindsAndBackgrounds) {
    const std::set<int> rail = {6, 13, 14, 25, 29, 33, 50};
    for (int level = 1; level <= kLevelCount; ++level) {
        EXPECT_EQ(wayTypeForLevel(level), rail.count(level) ? 1 : 0) << "level " << level;
        EXPECT_EQ(backgroundNumber(level), level == 30 || level == 48 ? 43 : level) << "level " << level;
    }
    EXPECT_EQ(wayTypeForLevel(0), -1);
    EXPECT_EQ(wayTypeForLevel(51), -1);
}

TEST(LevelRecord, FieldsReadAndWriteSingleDigits) {
    std::string record = "01000";
    LevelRecord::setField(record, LevelRecord::kStars, 3);
    LevelRecord::setField(record, LevelRecord::kSolution, 2);
    EXPECT_EQ(record, "31002");
    // 12 does not fit in one digit and is stored as 9.
    LevelRecord::setField(record, LevelRecord::kBoughtUnits, 12);
    EXPECT_EQ(record, "31092") << "a field never grows the record";

    std::string shortRecord = "2";
    // Writing to a short record first pads it with zeros to five digits.
    LevelRecord::setField(shortRecord, LevelRecord::kUnlocked, 1);
    EXPECT_EQ(shortRecord, "21000");
    EXPECT_EQ(LevelRecord::normalized("3?1"), "30100");
    EXPECT_EQ(LevelRecord::field("3?1", 1), 0);
    EXPECT_EQ(LevelRecord::field("3?1", 4), 0);
    // Tens and units sit at positions 2 and 3: 4 * 10 + 7.
    EXPECT_EQ(LevelRecord::boughtBeams("01470"), 47);
}
