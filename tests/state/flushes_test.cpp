// Each operation of the game reaches the file in one atomic write, complete
// when the operation returns.
#include <functional>

#include "state_fixture.h"

using Flushes = GameStateTest;

namespace {
// Cuts one level's five characters out of the joined records. The level is 1-based, so level 2
// starts at index 5. If the stored string is shorter than the start index, substr throws.
std::string record(const engine::KeyValueStore& disk, int level) {
    return disk.getString("allLevelData").substr(static_cast<size_t>(level - 1) * 5, 5);
}
} // namespace

TEST_F(Flushes, AFirstStartWritesOnceAndASecondStartNotAtAll) {
    GameManager& gm = launch();
    EXPECT_EQ(store->fileWrites(), 1u);
    EXPECT_TRUE(onDisk().getBool("isGameSavedv3_1")) << "the last of the defaults is in that one write";
    EXPECT_EQ(onDisk().getString("allLevelData").substr(0, 5), gm.levelRecords[0]);
    relaunch();
    // The store behind the second start counts from zero again, so 0 means that this start wrote
    // nothing.
    EXPECT_EQ(store->fileWrites(), 0u);
}

TEST_F(Flushes, EachOperationIsOneWrite) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> run;
        // Shares its name with the fixture's onDisk(): in the loop, c.onDisk(onDisk()) hands the
        // file as it now stands to this check.
        std::function<bool(const engine::KeyValueStore&)> onDisk;
    };
    // The order matters, because the cases share one game. Level 1 goes from 31000 to 31050 with
    // the beams and to 31052 with the solution, so moving a case breaks the records expected
    // later.
    const Case cases[] = {
        {"a won level with its unlock", [](GameManager& gm) { gm.updateLevelData(0, 3); },
         [](const engine::KeyValueStore& d) {
             return record(d, 1) == "31000" && record(d, 2) == "01000" && d.getInt("currentLevel") == 1;
         }},
        {"the loose values",
         [](GameManager& gm) {
             // setCoins and the field assignments stay in memory. The one write counted is that of
             // SaveGameLooseVars.
             gm.setCoins(21);
             gm.lastPlayedLevel = 4;
             gm.soundOn = false;
             gm.SaveGameLooseVars();
         },
         [](const engine::KeyValueStore& d) {
             return d.getInt("currentCoins") == 21 && d.getInt("lastPlayedLevel") == 4 && !d.getBool("SoundStatus");
         }},
        {"fuel bought",
         [](GameManager& gm) {
             gm.setCoins(30);
             gm.fuel = 10.0;
             gm.BuyFuel();
         },
         [](const engine::KeyValueStore& d) { return d.getInt("currentCoins") == 20 && d.getDouble("currentFuel") == 100.0; }},
        {"beams bought",
         [](GameManager& gm) {
             gm.setCoins(30);
             gm.BuyBeamsForLevel(1);
         },
         [](const engine::KeyValueStore& d) {
             return d.getInt("currentCoins") == 20 && record(d, 1) == "31050";
         }},
        {"a solution bought",
         [](GameManager& gm) {
             gm.setCoins(30);
             gm.UnlockSolution(1);
         },
         [](const engine::KeyValueStore& d) {
             // A solution costs 20, so 30 coins become 10, and the last digit of the record turns
             // to 2.
             return d.getInt("currentCoins") == 10 && record(d, 1) == "31052";
         }},
        {"the bonus",
         [](GameManager& gm) {
             gm.setCoins(0);
             gm.ClaimBonus();
         },
         [](const engine::KeyValueStore& d) { return d.getInt("currentCoins") == 3 && d.has("nextBonusMins"); }},
    };
    // One game, the operations one after another.
    GameManager& gm = launch();
    for (const Case& c : cases) {
        // The difference leaves out the writes of the launch and of the earlier cases.
        const size_t before = store->fileWrites();
        c.run(gm);
        EXPECT_EQ(store->fileWrites() - before, 1u) << c.what;
        EXPECT_TRUE(c.onDisk(onDisk())) << c.what;
    }
}
