// Saved values that a damaged or hand-edited file brings in are put back in
// their ranges when they are loaded, and stay there through play.
#include <climits>
#include <cmath>
#include <functional>

#include "state_fixture.h"

using DamagedValues = GameStateTest;

TEST_F(DamagedValues, AreRepairedOnLoadStoredSoAndSaidOnce) {
    struct Case {
        const char* key;
        double stored;  // written as the key's own type
        double repaired;
        std::function<double(const GameManager&)> member;
    };
    auto fuel = [](const GameManager& gm) { return gm.fuel; };
    auto coins = [](const GameManager& gm) { return double(gm.coins()); };
    auto level = [](const GameManager& gm) { return double(gm.currentLevel); };
    auto played = [](const GameManager& gm) { return double(gm.lastPlayedLevel); };
    auto loss = [](const GameManager& gm) { return double(gm.fuelLossPerTry); };
    auto refill = [](const GameManager& gm) { return double(gm.fuelRefillSpeed); };
    auto stamp = [](const GameManager& gm) { return gm.fuelTime; };
    const Case cases[] = {
        {"currentFuel", NAN, 100.0, fuel},
        {"currentFuel", INFINITY, 100.0, fuel},
        {"currentFuel", -INFINITY, 0.0, fuel},
        {"currentFuel", -5.0, 0.0, fuel},
        {"currentFuel", 107.0, 100.0, fuel},
        {"fuelTime", NAN, double(kStartMins), stamp},
        {"fuelTime", -INFINITY, double(kStartMins), stamp},
        {"currentCoins", -5, 0, coins},
        {"currentCoins", INT_MAX, GameManager::kMostCoins, coins},
        {"currentLevel", INT_MAX, 49, level},
        {"currentLevel", -1, 0, level},
        {"lastPlayedLevel", 50, 49, played},
        {"lastPlayedLevel", INT_MIN, 0, played},
        {"FuelLossfortry", -7, 3, loss},
        {"FuelLossfortry", 0, 3, loss},
        {"FuelLossfortry", 101, 3, loss},
        {"fuelrefillspeed", 0, 2, refill},
        {"fuelrefillspeed", -2, 2, refill},
        {"fuelrefillspeed", INT_MAX, 2, refill},
    };
    launch();
    for (const Case& c : cases) {
        const bool isDouble = std::string(c.key) == "currentFuel" || std::string(c.key) == "fuelTime";
        engine::KeyValueStore& s = openStore();
        if (isDouble) s.setDouble(c.key, c.stored);
        else s.setInt(c.key, static_cast<int>(c.stored));
        ASSERT_TRUE(s.flush());

        testing::internal::CaptureStderr();
        GameManager& gm = launch();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.member(gm), c.repaired) << c.key << " " << c.stored;
        EXPECT_EQ(onDisk().getDouble(c.key), c.repaired) << c.key << " " << c.stored;
        EXPECT_NE(err.find(c.key), std::string::npos) << c.key << " " << c.stored << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        // Repaired for good: the next start has nothing to say.
        testing::internal::CaptureStderr();
        relaunch();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.key << " " << c.stored;
    }
}

TEST_F(DamagedValues, CannotGiveFreeTriesOrWrapTheCoins) {
    launch();
    engine::KeyValueStore& s = openStore();
    s.setDouble("currentFuel", NAN);
    s.setInt("FuelLossfortry", -7);
    s.setInt("currentCoins", INT_MAX);
    ASSERT_TRUE(s.flush());
    testing::internal::CaptureStderr();
    GameManager& gm = launch();
    testing::internal::GetCapturedStderr();

    ASSERT_TRUE(gm.ConsumeFuel());
    EXPECT_EQ(gm.fuel, 97.0) << "a try takes fuel";
    gm.ClaimBonus();
    EXPECT_EQ(gm.coins(), GameManager::kMostCoins) << "the bonus does not wrap the balance";
    EXPECT_EQ(onDisk().getInt("currentCoins"), GameManager::kMostCoins);

    // Fuel of NaN set during play refuses a try instead of allowing all.
    gm.fuel = NAN;
    EXPECT_FALSE(gm.ConsumeFuel());
    // A purchase the caller let through without the coins leaves none, not a debt.
    gm.setCoins(4);
    gm.BuyFuel();
    EXPECT_EQ(gm.coins(), 0);
    EXPECT_EQ(onDisk().getInt("currentCoins"), 0);
}

// A file rebuilt from the entries that still read may have lost the flags
// that say which layout it is in: the progress it holds is kept all the same.
TEST_F(DamagedValues, ProgressRecoveredWithoutItsFlagsIsKept) {
    GameManager& first = launch();
    first.updateLevelData(0, 3);
    first.updateLevelData(1, 2);
    first.setCoins(40);
    first.SaveGameLooseVars();
    store.reset();
    game.reset();
    // Both the file and its backup lose their flag lines and their end lines.
    for (const std::string& path : {dir.file("settings.store"), dir.file("settings.store.backup")}) {
        std::string text = engine::Files::readFile(path).value_or("");
        std::string kept;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t eol = text.find('\n', pos);
            std::string line = text.substr(pos, eol - pos + 1);
            pos = eol + 1;
            if (line.find("isGameSaved") == std::string::npos && line.rfind("end ", 0) != 0) kept += line;
        }
        ASSERT_TRUE(engine::Files::writeFileAtomic(path, kept));
    }
    testing::internal::CaptureStderr();
    GameManager& gm = launch();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(store->recovered(), engine::KeyValueStore::Recovery::Entries) << err;
    EXPECT_EQ(gm.levelRecords[0], "31000");
    EXPECT_EQ(gm.levelRecords[1], "21000");
    EXPECT_EQ(gm.levelRecords[2], "01000");
    EXPECT_EQ(gm.coins(), 40);
    EXPECT_EQ(gm.currentLevel, 2);
}
