/*
 * Checks how wins, purchases and tuned data change the level records and the progress values
 * beside them. updateLevelData takes a 0-based index, as do currentLevel and lastPlayedLevel,
 * while the getters, purchases and solution calls take a 1-based level. Changes are made on a
 * launched game and read back from its fields, from onDisk() or after relaunch(). The clock test
 * at the end replaces the time source itself.
 */
#include "level/LevelRecord.h"
#include "state_fixture.h"

using LevelRecords = GameStateTest;

TEST_F(LevelRecords, AWinUnlocksTheNextLevelAndFillsTheTank) {
    GameManager& gm = launch();
    gm.fuel = 12.0;
    gm.updateLevelData(0, 2);
    EXPECT_EQ(gm.fuel, 100.0);
    // The digits are stars, unlocked, two for beams and the solution status, so this is two stars
    // on an open level.
    EXPECT_EQ(gm.levelRecords[0], "21000");
    EXPECT_EQ(gm.levelRecords[1], "01000");
    EXPECT_EQ(gm.currentLevel, 1);
    EXPECT_EQ(gm.lastPlayedLevel, 0);

    engine::KeyValueStore disk = onDisk();
    EXPECT_EQ(disk.getInt("currentLevel"), 1) << "stored at once";
    EXPECT_EQ(disk.getString("allLevelData").substr(0, 10), "2100001000");
    EXPECT_EQ(disk.getDouble("currentFuel"), 100.0);  // from the first start
    EXPECT_EQ(disk.getInt("lastPlayedLevel"), 0);
}

TEST_F(LevelRecords, ReplaysAndImprovements) {
    GameManager& gm = launch();
    gm.updateLevelData(0, 1);
    gm.updateLevelData(1, 1);
    gm.updateLevelData(2, 1);
    ASSERT_EQ(gm.currentLevel, 3);

    // Improving an old level: its stars rise, the furthest level stays.
    gm.updateLevelData(0, 3);
    EXPECT_EQ(gm.GetStarsForLevel(1), 3);
    EXPECT_EQ(gm.currentLevel, 3);
    EXPECT_EQ(gm.lastPlayedLevel, 0);

    // A lower count never lowers the record.
    gm.updateLevelData(0, 2);
    EXPECT_EQ(gm.GetStarsForLevel(1), 3);
    EXPECT_EQ(gm.GetStarsForLevel(4), 0);
    // Index 3 was opened by the win at index 2. Replaying index 0 opened nothing beyond it.
    EXPECT_EQ(LevelRecord::field(gm.levelRecords[3], LevelRecord::kUnlocked), 1);
    EXPECT_EQ(LevelRecord::field(gm.levelRecords[4], LevelRecord::kUnlocked), 0);
}

TEST_F(LevelRecords, WinningTheLastLevelUnlocksNothingFurther) {
    GameManager& gm = launch();
    // Indexes 0 to 48 are won in turn, which brings currentLevel to 49, the last index. A win
    // there has no next record to unlock.
    for (int i = 0; i < 49; ++i) gm.updateLevelData(i, 1);
    ASSERT_EQ(gm.currentLevel, 49);
    gm.updateLevelData(49, 3);
    EXPECT_EQ(gm.currentLevel, 49);
    EXPECT_EQ(gm.lastPlayedLevel, 49);
    EXPECT_EQ(gm.GetStarsForLevel(50), 3);
    EXPECT_EQ(relaunch().levelRecords[49], "31000");
}

TEST_F(LevelRecords, OutOfRangeLevelsAreIgnored) {
    GameManager& gm = launch();
    const std::string before = onDisk().getString("allLevelData");
    // -1 and 50 are just outside the 0-based range, and 0 and 51 just outside the 1-based one.
    gm.updateLevelData(-1, 3);
    gm.updateLevelData(50, 3);
    gm.UnHideSolution(0);
    gm.UnlockSolution(51);
    gm.BuyBeamsForLevel(0);
    EXPECT_EQ(gm.GetStarsForLevel(0), 0);
    EXPECT_EQ(gm.GetStarsForLevel(51), 0);
    EXPECT_EQ(gm.GetSolutionStatus(51), 0);
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_EQ(onDisk().getString("allLevelData"), before);
}

TEST_F(LevelRecords, Solutions) {
    GameManager& gm = launch();
    gm.setCoins(25);
    gm.UnHideSolution(3);
    EXPECT_EQ(gm.GetSolutionStatus(3), 1);
    // Level 3 is still locked, as its second digit is 0: showing a solution neither needs nor
    // changes the unlock.
    EXPECT_EQ(onDisk().getString("allLevelData").substr(10, 5), "00001");
    gm.UnlockSolution(3);
    EXPECT_EQ(gm.GetSolutionStatus(3), 2);
    // Showing the solution was free and unlocking it cost 20 of the 25 coins.
    EXPECT_EQ(gm.coins(), 5);
    GameManager& again = relaunch();
    EXPECT_EQ(again.GetSolutionStatus(3), 2);
    EXPECT_EQ(again.coins(), 5);
}

TEST_F(LevelRecords, OptimumComesFromTheStoredList) {
    GameManager& gm = launch();
    EXPECT_EQ(gm.getOptimumWoodBeamsUsed(1), 1);
    EXPECT_EQ(gm.getOptimumWoodBeamsUsed(42), 28);
    EXPECT_EQ(gm.getOptimumWoodBeamsUsed(50), 18);

    // A tuned list wins; a short one falls back to the shipped items.
    gm.setGameDataString("OptimumBeams", "4,5,6");
    GameManager& tuned = relaunch();
    EXPECT_EQ(tuned.getOptimumWoodBeamsUsed(3), 6);
    // The tuned list has three items, so level 4 takes the fourth shipped one.
    EXPECT_EQ(tuned.getOptimumWoodBeamsUsed(4), 10);
    EXPECT_EQ(tuned.getOptimumWoodBeamsUsed(42), 28);

    // An absent key gives the shipped list.
    store->remove("OptimumBeams");
    // The same manager answers differently right after the removal, so the list is read from the
    // store on request and not kept from the launch.
    EXPECT_EQ(tuned.getOptimumWoodBeamsUsed(3), 7);
}

TEST_F(LevelRecords, MinuteClock) {
    struct Case { long long seconds; int mins; };
    // Division drops the fraction towards zero: 59 seconds give 0, and -1 gives 0 rather than -1.
    const Case cases[] = {{0, 0}, {59, 0}, {60, 1}, {119, 1}, {1'766'000'000, 29'433'333}, {-1, 0}};
    for (const Case& c : cases) {
        nowSeconds() = c.seconds;
        EXPECT_EQ(GameManager::GetSystemTimeinMins(), c.mins) << c.seconds;
    }
    // Without the saved clock back in place, the call would still see the last faked second. The
    // tolerance of 1 covers a minute that turns between the two readings.
    GameManager::wallClockSeconds = savedClock;
    long long real = std::time(nullptr) / 60;
    EXPECT_NEAR(GameManager::GetSystemTimeinMins(), real, 1);
}
