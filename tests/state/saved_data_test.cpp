/*
 * Follows the saved data through first starts, later starts, a reset, upgrades from older layouts
 * and damaged content. Most tests fill the store by hand, or play and save, then launch a game and
 * compare its fields and the file with exact values. The isGameSaved flags steer what a launch
 * does: with none set it creates defaults, with only the first it upgrades old scores, and with
 * the first two it may exchange level constructions once. Keys therefore have to be in the store
 * before launch() is called.
 */
#include "level/LevelRecord.h"
#include "state_fixture.h"

using SavedData = GameStateTest;

namespace {

// The 250 characters of a new game: 50 records of five digits, with only level 1 unlocked.
std::string freshRecords() {
    std::string all = "01000";
    for (int i = 1; i < 50; ++i) all += "00000";
    return all;
}

} // namespace

TEST_F(SavedData, FirstStartCreatesEveryKey) {
    GameManager& gm = launch();
    // Can be read after the launch, because the tests' clock stands still until it is moved.
    const double now = nowMins();

    EXPECT_EQ(gm.levelRecords[0], "01000");
    for (int i = 1; i < 50; ++i) EXPECT_EQ(gm.levelRecords[i], "00000") << i;
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_EQ(gm.fuel, 100.0);
    EXPECT_EQ(gm.fuelTime, now);
    EXPECT_EQ(gm.currentLevel, 0);
    EXPECT_EQ(gm.lastPlayedLevel, 0);
    EXPECT_TRUE(gm.soundOn);
    // The default lives in memory only. The key stays absent from the file, as checked at the end
    // of this test.
    EXPECT_EQ(gm.solutionPath, "solnv31");
    EXPECT_FALSE(gm.bonusAvailable) << "no bonus on the first day";

    engine::KeyValueStore disk = onDisk();
    EXPECT_EQ(disk.getString("allLevelData"), freshRecords());
    EXPECT_EQ(disk.getDouble("currentFuel"), 100.0);
    EXPECT_EQ(disk.getDouble("fuelTime"), now);
    EXPECT_EQ(disk.getInt("currentCoins"), 0);
    EXPECT_TRUE(disk.has("currentLevel"));
    EXPECT_TRUE(disk.has("lastPlayedLevel"));
    EXPECT_TRUE(disk.getBool("SoundStatus"));
    // The first bonus is due one day of 1440 minutes after the install.
    EXPECT_EQ(disk.getDouble("nextBonusMins"), now + 1440);
    EXPECT_EQ(disk.getInt("fuelrefillspeed"), 2);
    EXPECT_EQ(disk.getInt("FuelLossfortry"), 3);
    EXPECT_EQ(disk.getString("OptimumBeams"), LevelCatalogue::kOptimumBeamsDefault);
    EXPECT_TRUE(disk.getBool("isGameSavedv1"));
    EXPECT_TRUE(disk.getBool("isGameSavedv3"));
    EXPECT_TRUE(disk.getBool("isGameSavedv3_1")) << "a fresh install never needs the swap";
    EXPECT_FALSE(disk.has("solutionPath")) << "the game never writes it";
}

TEST_F(SavedData, FirstStartTakesAStoredSolutionPath) {
    // A store that holds just this key still gets a first start, and the stored value wins over
    // the default solnv31.
    openStore().setString("solutionPath", "solnv40");
    EXPECT_EQ(launch().solutionPath, "solnv40");
    EXPECT_EQ(relaunch().solutionPath, "solnv40");
}

TEST_F(SavedData, SecondStartKeepsProgressCoinsAndFuel) {
    GameManager& first = launch();
    first.updateLevelData(0, 3);
    first.updateLevelData(1, 2);
    first.setCoins(17);
    first.soundOn = false;
    // The wins have filled the tank, so one try leaves 100 - 3 = 97.
    ASSERT_TRUE(first.ConsumeFuel());
    first.SaveGameLooseVars();
    // Copied out now, because relaunch() replaces the game that first refers to.
    const double fuelTime = first.fuelTime;

    GameManager& second = relaunch();
    EXPECT_EQ(second.levelRecords[0], "31000");
    EXPECT_EQ(second.levelRecords[1], "21000");
    EXPECT_EQ(second.levelRecords[2], "01000");
    // Wins at indexes 0 and 1 make index 2 the furthest level, and index 1 stays the last one
    // played.
    EXPECT_EQ(second.currentLevel, 2);
    EXPECT_EQ(second.lastPlayedLevel, 1);
    EXPECT_EQ(second.coins(), 17);
    EXPECT_EQ(second.fuel, 97.0) << "no minute has passed, so nothing is refilled";
    EXPECT_EQ(second.fuelTime, fuelTime);
    EXPECT_FALSE(second.soundOn);
    EXPECT_EQ(second.fuelRefillSpeed, 2);
    EXPECT_EQ(second.fuelLossPerTry, 3);

    // And a third launch sees the same: loading alone changes nothing.
    GameManager& third = relaunch();
    EXPECT_EQ(third.coins(), 17);
    EXPECT_EQ(third.fuel, 97.0);
    EXPECT_EQ(third.levelRecords[1], "21000");
}

TEST_F(SavedData, TimeAwayIsCreditedAndTheBonusFallsDue) {
    GameManager& gm = launch();
    gm.fuel = 40.0;
    gm.SaveGameLooseVars();
    advanceMinutes(180);
    GameManager& later = relaunch();
    // 180 minutes at half a unit each are worth 90, and 40 + 90 is capped at 100.
    EXPECT_EQ(later.fuel, 100.0);
    EXPECT_EQ(later.fuelTime, nowMins());
    EXPECT_FALSE(later.bonusAvailable);

    // Together with the 180 minutes before, 1621 have passed since the install, more than the 1440
    // the bonus waits for.
    advanceMinutes(1441);
    EXPECT_TRUE(relaunch().bonusAvailable);
}

TEST_F(SavedData, ResetMakesTheNextStartAFirstStart) {
    GameManager& gm = launch();
    gm.updateLevelData(0, 3);
    gm.setCoins(50);
    gm.SaveGameLooseVars();
    gm.resetSavedData();
    // With this flag reading false, the next launch lays down the defaults over whatever was
    // saved.
    EXPECT_FALSE(onDisk().getBool("isGameSavedv1"));
    GameManager& fresh = relaunch();
    EXPECT_EQ(fresh.coins(), 0);
    EXPECT_EQ(fresh.levelRecords[0], "01000");
}

// A launch of the oldest layout, which kept stars under "LevelScore_" + n.
TEST_F(SavedData, UpgradeFromTheOldestLayout) {
    // Only the oldest flag is set, which sends the launch down the upgrade path. Scores are keyed
    // by the 1-based level.
    engine::KeyValueStore& s = openStore();
    s.setBool("isGameSavedv1", true);
    s.setInt("LevelScore_1", 3);
    s.setInt("LevelScore_2", 2);
    s.setInt("LevelScore_4", 1);  // after a gap: never read
    s.setInt("currentLevel", 2);
    s.setInt("lastPlayedLevel", 1);
    s.setInt("currentCoins", 99);
    s.setBool("SoundStatus", false);
    s.flush();
    advanceMinutes(5);

    GameManager& gm = launch();
    EXPECT_EQ(gm.levelRecords[0], "31000");
    EXPECT_EQ(gm.levelRecords[1], "21000");
    // Level 3 has no score, so reading stops there. It becomes the next level to play: unlocked,
    // without stars.
    EXPECT_EQ(gm.levelRecords[2], "01000");
    for (int i = 3; i < 50; ++i) EXPECT_EQ(gm.levelRecords[i], "00000") << i;
    // The 99 old coins are not carried over, and the fuel starts full. The furthest level, the
    // last level played and the sound switch are kept.
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_EQ(gm.fuel, 100.0);
    EXPECT_EQ(gm.currentLevel, 2);
    EXPECT_EQ(gm.lastPlayedLevel, 1);
    EXPECT_FALSE(gm.soundOn);

    engine::KeyValueStore disk = onDisk();
    EXPECT_TRUE(disk.getBool("isGameSavedv3"));
    EXPECT_EQ(disk.getString("allLevelData").substr(0, 20), "31000210000100000000");
    // 50 records of five digits, though only two scores were taken over.
    EXPECT_EQ(disk.getString("allLevelData").size(), 250u);
    EXPECT_EQ(disk.getInt("currentCoins"), 0);
    EXPECT_EQ(disk.getDouble("currentFuel"), 100.0);
    EXPECT_EQ(disk.getDouble("fuelTime"), nowMins());
    EXPECT_EQ(disk.getDouble("nextBonusMins"), nowMins() + 1440);
    EXPECT_EQ(disk.getInt("fuelrefillspeed"), 2);
    EXPECT_EQ(disk.getInt("FuelLossfortry"), 3);
    EXPECT_EQ(disk.getString("OptimumBeams"), LevelCatalogue::kOptimumBeamsDefault);
    // Left unset on purpose of the upgrade path: the next launch then still has the exchange of
    // constructions to consider.
    EXPECT_FALSE(disk.has("isGameSavedv3_1"));
}

TEST_F(SavedData, UpgradeWithEveryLevelSolvedUnlocksAll) {
    engine::KeyValueStore& s = openStore();
    s.setBool("isGameSavedv1", true);
    // The stars run 2, 3, 1 and so on, so neighbours differ and a shifted index would show. No
    // value is 0, so there is no gap to stop the reading. After level 50 there is no further level
    // to unlock.
    for (int n = 1; n <= 50; ++n) s.setInt("LevelScore_" + std::to_string(n), 1 + n % 3);
    GameManager& gm = launch();
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(gm.GetStarsForLevel(n), 1 + n % 3) << n;
        EXPECT_EQ(LevelRecord::field(gm.levelRecords[n - 1], LevelRecord::kUnlocked), 1) << n;
    }
}

// The current layout as an older version left it, before the swap.
class ConstructionSwap : public GameStateTest {
protected:
    // Prepares a store with both layout flags but without isGameSavedv3_1, so the next launch has
    // to decide about the exchange. currentLevel is 0-based and settles it: 18 (level 19)
    // exchanges, 17 does not. The open store is returned so that a test can add its LevelData keys
    // before it launches.
    engine::KeyValueStore& currentLayout(int currentLevel) {
        engine::KeyValueStore& s = openStore();
        s.setBool("isGameSavedv1", true);
        s.setBool("isGameSavedv3", true);
        s.setString("allLevelData", freshRecords());
        s.setInt("currentLevel", currentLevel);
        s.setInt("fuelrefillspeed", 2);
        s.setInt("FuelLossfortry", 3);
        s.setDouble("currentFuel", 100.0);
        s.setDouble("nextBonusMins", nowMins() + 100);
        return s;
    }
    // Takes the 1-based level, unlike the index used for levelRecords.
    static std::string key(int level) { return "LevelData_" + std::to_string(level); }
};

TEST_F(ConstructionSwap, ValuesWithoutConstructionsAreExchangedInOrder) {
    engine::KeyValueStore& s = currentLayout(18);
    // Each value names the level it came from, so the file shows afterwards where it went.
    for (int level : {19, 21, 24, 27, 30, 35, 42, 47, 49, 50}) s.setString(key(level), "v" + std::to_string(level));
    s.setString(key(47), "a:b");  // holds ':' but is too short to be a construction
    launch();
    engine::KeyValueStore disk = onDisk();
    struct Case { int level; const char* value; };
    // The order of the pairs shows in levels 19 and 21. v42 first moves to 21 and v49 to 19, and
    // the last exchange turns these two around: 19 ends with v42 and 21 with v49. Doing 19 and 21
    // first would give another result.
    const Case expected[] = {
        {27, "a:b"}, {47, "v27"}, {30, "v50"}, {50, "v30"}, {24, "v35"}, {35, "v24"},
        // 21 <-> 42 and 19 <-> 49, then 19 <-> 21 again.
        {42, "v21"}, {49, "v19"}, {19, "v42"}, {21, "v49"},
    };
    for (const Case& c : expected) EXPECT_EQ(disk.getString(key(c.level)), c.value) << "level " << c.level;
    EXPECT_TRUE(disk.getBool("isGameSavedv3_1"));
}

TEST_F(ConstructionSwap, AConstructionOnEitherSideEmptiesBoth) {
    engine::KeyValueStore& s = currentLayout(40);
    // Emptying both sides also drops the plain value of the partner: v47 is lost and does not move
    // to 27.
    s.setString(key(27), "1,2:3,4");  // construction on the first side
    s.setString(key(47), "v47");
    s.setString(key(30), "v30");
    // Four characters with a ':' already count as a construction, while the three of "a:b" do not.
    s.setString(key(50), "5:66");     // on the second side
    s.setString(key(24), "v24");      // 35 absent: reads as empty
    s.setString(key(19), "7:7:");
    s.setString(key(49), "v49");
    s.setString(key(21), "v21");
    s.setString(key(42), "v42");
    launch();
    engine::KeyValueStore disk = onDisk();
    struct Case { int level; const char* value; };
    const Case expected[] = {
        {27, ""}, {47, ""}, {30, ""}, {50, ""}, {24, ""}, {35, "v24"},
        {42, "v21"},  // 21 <-> 42 exchanged
        {49, ""},     // 19 held a construction: 19 and 49 emptied
        {19, "v42"}, {21, ""},  // then 19 (empty) <-> 21 (v42) exchanged
    };
    for (const Case& c : expected) EXPECT_EQ(disk.getString(key(c.level)), c.value) << "level " << c.level;
}

TEST_F(ConstructionSwap, RunsOnceAndOnlyPastLevel18) {
    // One below the threshold: nothing is exchanged, yet the launch sets the flag, which closes
    // the matter for later starts.
    engine::KeyValueStore& s = currentLayout(17);
    s.setString(key(27), "1,2:3,4");
    launch();
    EXPECT_EQ(onDisk().getString(key(27)), "1,2:3,4");
    EXPECT_TRUE(onDisk().getBool("isGameSavedv3_1"));

    // Later progress past level 18 does not bring the swap back.
    GameManager& gm = relaunch();
    // 30 is past the threshold, so without the flag the relaunch would empty level 27, which holds
    // a construction.
    gm.currentLevel = 30;
    gm.SaveGameLooseVars();
    relaunch();
    EXPECT_EQ(onDisk().getString(key(27)), "1,2:3,4");
}

// The fault this mends: a fresh install once skipped recording the swap, so
// its next start past level 18 erased constructions saved in the new layout.
TEST_F(ConstructionSwap, NeverTouchesAFreshInstallsConstructions) {
    GameManager& gm = launch();
    gm.currentLevel = 25;
    gm.SaveGameLooseVars();
    // key() returns a temporary string, so the pointer is valid only until this call ends.
    gm.setGameDataString(key(27).c_str(), "1,2:3,4");
    gm.setGameDataString(key(19).c_str(), "5,6:7,8");
    relaunch();
    EXPECT_EQ(onDisk().getString(key(27)), "1,2:3,4");
    EXPECT_EQ(onDisk().getString(key(19)), "5,6:7,8");
    EXPECT_FALSE(onDisk().has(key(47)));
}

TEST_F(ConstructionSwap, FollowsAnUpgradeFromTheOldestLayout) {
    engine::KeyValueStore& s = openStore();
    s.setBool("isGameSavedv1", true);
    s.setInt("currentLevel", 20);
    s.setString(key(30), "v30");
    launch();
    // The upgrade leaves isGameSavedv3_1 unset. The second launch then finds the current layout at
    // position 20 without that flag, moves v30 from level 30 to 50 and sets it.
    EXPECT_EQ(onDisk().getString(key(30)), "v30") << "the upgrade launch does not swap";
    relaunch();
    EXPECT_EQ(onDisk().getString(key(50)), "v30");
    EXPECT_TRUE(onDisk().getBool("isGameSavedv3_1"));
}

// One damaged value of allLevelData and the records it must load as. Only chosen levels are
// listed; the test checks the others for length and star range.
struct StoredRecords {
    const char* what;
    std::string allLevelData;
    std::vector<std::pair<int, std::string>> records;  // 1-based level, record
};

// GoogleTest finds this by the type of its argument and shows the short name in messages instead
// of the raw bytes of the struct.
void PrintTo(const StoredRecords& r, std::ostream* os) { *os << r.what; }

// The fixture already brings GoogleTest's Test base, so only the parameter interface is added.
class DamagedLevelData : public GameStateTest, public testing::WithParamInterface<StoredRecords> {};

TEST_P(DamagedLevelData, ReadsMissingAndOddDigitsAsZero) {
    engine::KeyValueStore& s = openStore();
    // With all three flags set, the launch treats the string as current data. No defaults, upgrade
    // or exchange then hide how the digits are read.
    s.setBool("isGameSavedv1", true);
    s.setBool("isGameSavedv3", true);
    s.setBool("isGameSavedv3_1", true);
    s.setString("allLevelData", GetParam().allLevelData);
    GameManager& gm = launch();
    for (const auto& [level, record] : GetParam().records) {
        EXPECT_EQ(gm.levelRecords[level - 1], record) << "level " << level;
    }
    for (int level = 1; level <= 50; ++level) {
        EXPECT_EQ(gm.levelRecords[level - 1].size(), 5u);
        EXPECT_GE(gm.GetStarsForLevel(level), 0);
        // 9 is what a single digit can hold. The check is on the reading, not on the 3 stars of a
        // win.
        EXPECT_LE(gm.GetStarsForLevel(level), 9);
    }
    // Saving writes 250 clean digits.
    gm.SaveAllLevels();
    std::string saved = onDisk().getString("allLevelData");
    // Holds for short and overlong input alike: missing digits are filled with 0 and those past
    // the 250th are dropped.
    EXPECT_EQ(saved.size(), 250u);
    EXPECT_EQ(saved.find_first_not_of("0123456789"), std::string::npos) << saved;
}

// Places count, not just digits: "  1  " becomes 00100, and "3100021" gives level 2 the digits 21
// padded to 21000. An absent string leaves even level 1 locked, as the flags say this is no first
// start. In "not digits" the first five bytes make level 1 and the next five make level 2.
INSTANTIATE_TEST_SUITE_P(
    Stored, DamagedLevelData,
    testing::Values(
        StoredRecords{"absent", "", {{1, "00000"}, {50, "00000"}}},
        StoredRecords{"one record", "31000", {{1, "31000"}, {2, "00000"}}},
        StoredRecords{"cut mid record", "3100021", {{1, "31000"}, {2, "21000"}, {3, "00000"}}},
        StoredRecords{"too long", freshRecords() + "33333", {{1, "01000"}, {50, "00000"}}},
        StoredRecords{"not digits", "3x1?2" + std::string("\xc3\xa9zzz", 5), {{1, "30102"}, {2, "00000"}}},
        StoredRecords{"blanks", "  1  ", {{1, "00100"}}}),
    [](const testing::TestParamInfo<StoredRecords>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them to
        // be unique, so no two cases may share the same text.
        std::string name = info.param.what;
        for (char& c : name) if (c == ' ') c = '_';
        return name;
    });

TEST_F(SavedData, ADamagedStoreFileStartsAFreshGameAndKeepsTheOldFile) {
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("settings.store"), "garbage\n"));
    testing::internal::CaptureStderr();
    engine::KeyValueStore& s = openStore();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.loadResult(), engine::KeyValueStore::LoadResult::MovedAside);
    EXPECT_FALSE(err.empty());
    GameManager& gm = launch();
    EXPECT_EQ(gm.levelRecords[0], "01000");
    // The path is asked of s after launch(), so the game has to run on the store that was already
    // open.
    EXPECT_EQ(engine::Files::readFile(s.movedAsidePath()).value_or(""), "garbage\n");
    EXPECT_TRUE(onDisk().getBool("isGameSavedv1"));
}
