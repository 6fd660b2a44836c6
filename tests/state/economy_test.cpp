/*
 * Runs the fuel and coin rules on a GameManager and compares its fields with what reaches the
 * store file. Tests set fuel or coins directly, run an operation and read the result back from
 * memory and often from onDisk(). Refills are measured on a clock that advanceMinutes moves by
 * hand, so the expected amounts are exact. Two tests let the engine's Director trigger the refill
 * through its frames instead of calling UpdateFuel.
 */
#include "engine/director.h"
#include "level/LevelRecord.h"
#include "state_fixture.h"

using Economy = GameStateTest;

TEST_F(Economy, ConsumeFuelTakesOneTryOrRefuses) {
    struct Case { double fuel; bool ok; double after; };
    // A try costs 3, so 3.0 is just enough and leaves 0. A refusal leaves 2.5 and -4.0 as they
    // are, with no clamping.
    const Case cases[] = {{100.0, true, 97.0}, {3.0, true, 0.0}, {2.5, false, 2.5}, {-4.0, false, -4.0}};
    GameManager& gm = launch();
    for (const Case& c : cases) {
        gm.fuel = c.fuel;
        const double stamp = gm.fuelTime;
        EXPECT_EQ(gm.ConsumeFuel(), c.ok) << c.fuel;
        EXPECT_EQ(gm.fuel, c.after) << c.fuel;
        // Spending must not move the stamp, or minutes still waiting to be credited would be lost.
        EXPECT_EQ(gm.fuelTime, stamp);
        if (c.ok) {
            EXPECT_EQ(onDisk().getDouble("currentFuel"), c.after);
        }
    }
}

TEST_F(Economy, BuyingBeams) {
    struct Case { const char* record; const char* after; };
    // The third and fourth digits are the beams. A pack adds 5 and the sum stops at 99: 07 becomes
    // 12, 94 becomes 99, and 95 also becomes 99.
    const Case cases[] = {
        {"01000", "01050"}, {"01070", "01120"}, {"01950", "01990"}, {"01990", "01990"}, {"01940", "01990"},
    };
    GameManager& gm = launch();
    for (const Case& c : cases) {
        gm.levelRecords[4] = c.record;
        gm.setCoins(30);
        gm.BuyBeamsForLevel(5);
        EXPECT_EQ(gm.levelRecords[4], c.after) << c.record;
        EXPECT_EQ(gm.coins(), 20) << "every pack costs 10, even at the cap";
        EXPECT_EQ(onDisk().getString("allLevelData").substr(20, 5), c.after);
        EXPECT_EQ(onDisk().getInt("currentCoins"), 20);
    }
}

TEST_F(Economy, BuyingFuelAndClaimingTheBonus) {
    GameManager& gm = launch();
    gm.setCoins(12);
    gm.fuel = 9.0;
    gm.BuyFuel();
    EXPECT_EQ(gm.fuel, 100.0);
    EXPECT_EQ(gm.coins(), 2);
    EXPECT_EQ(onDisk().getDouble("currentFuel"), 100.0);
    EXPECT_EQ(onDisk().getInt("currentCoins"), 2);

    advanceMinutes(1500);
    gm.bonusAvailable = true;
    gm.ClaimBonus();
    EXPECT_EQ(gm.coins(), 5);
    EXPECT_FALSE(gm.bonusAvailable);
    // The next day counts from the claim, not from the old due time: start + 1500 + 1440, not
    // start + 2880.
    EXPECT_EQ(onDisk().getDouble("nextBonusMins"), nowMins() + 1440);
    EXPECT_EQ(onDisk().getInt("currentCoins"), 5);
}

TEST_F(Economy, RefillCreditsWholeMinutesWhileBelowFull) {
    GameManager& gm = launch();
    const double start = gm.fuelTime;

    // Full: the stamp stays behind, and the time is credited after a run.
    advanceMinutes(60);
    gm.UpdateFuel();
    EXPECT_EQ(gm.fuelTime, start);
    ASSERT_TRUE(gm.ConsumeFuel());
    gm.UpdateFuel();
    // At speed 2 a minute is worth half a unit. The 60 minutes are worth 30, but only the 3 just
    // spent fit, and the surplus is dropped as the stamp moves to now.
    EXPECT_EQ(gm.fuel, 100.0);
    EXPECT_EQ(gm.fuelTime, nowMins());

    gm.fuel = 60.0;
    gm.UpdateFuel();
    EXPECT_EQ(gm.fuel, 60.0);
    advanceMinutes(1);
    gm.UpdateFuel();
    EXPECT_EQ(gm.fuel, 60.5);
    advanceMinutes(20);
    gm.UpdateFuel();
    EXPECT_EQ(gm.fuel, 70.5);

    // The clock set back takes fuel away, down to an empty tank, from which
    // the refill starts again.
    advanceMinutes(-200);
    gm.UpdateFuel();
    // 200 minutes back are worth -100, and 70.5 - 100 is held at 0.
    EXPECT_EQ(gm.fuel, 0.0);
    EXPECT_FALSE(gm.ConsumeFuel());
    advanceMinutes(6);
    gm.UpdateFuel();
    EXPECT_TRUE(gm.ConsumeFuel());
}

TEST_F(Economy, ARefillSpeedOfZeroFromDamagedDataRefillsNothing) {
    GameManager& gm = launch();
    // The speed acts as a divisor of the minutes, so zero needs its own case.
    gm.fuelRefillSpeed = 0;
    gm.fuel = 50.0;
    advanceMinutes(10);
    gm.UpdateFuel();
    EXPECT_EQ(gm.fuel, 50.0);
}

TEST_F(Economy, SetUpRegistersTheRefillWithTheFrameLoop) {
    openStore();
    game = std::make_unique<GameManager>(*store);
    game->init();
    game->fuel = 50.0;
    advanceMinutes(10);
    engine::Director::instance().advance(1.0 / 60.0);
    EXPECT_EQ(game->fuel, 55.0);
    advanceMinutes(2);
    engine::Director::instance().advance(2.0 / 60.0);
    EXPECT_EQ(game->fuel, 56.0);

    // Gone with its game state: frames after that touch nothing.
    game.reset();
    // A callback still registered here would reach a destroyed manager.
    engine::Director::instance().advance(1.0 / 60.0);
}

TEST_F(Economy, TimeInTheBackgroundIsCreditedOnTheFirstFrameBack) {
    openStore();
    game = std::make_unique<GameManager>(*store);
    game->init();
    game->fuel = 60.0;
    engine::Director& director = engine::Director::instance();
    // This frame moves the stamp to now, so the later credit covers just the 20 minutes away: 10
    // units.
    director.advance(1.0 / 60.0);
    ASSERT_EQ(game->fuelTime, nowMins());

    director.stopAnimation();
    advanceMinutes(20);
    director.advance(1.0);
    EXPECT_EQ(game->fuel, 60.0) << "no frames, no refill, while in the background";
    director.startAnimation();
    director.advance(1.0 / 60.0);
    EXPECT_EQ(game->fuel, 70.0);
    game.reset();
}
