#pragma once
// A game state over its own store file, with a clock the test sets, and
// "restarts" that read the file again as a new launch would.

#include "engine/files.h"
#include "engine/store.h"
#include "state/GameManager.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

class GameStateTest : public testing::Test {
protected:
    static constexpr long long kStartMins = 29'000'000;  // in 2025

    void SetUp() override {
        nowSeconds() = kStartMins * 60 + 30;
        GameManager::wallClockSeconds = [] { return nowSeconds(); };
    }
    void TearDown() override {
        game.reset();
        store.reset();
        GameManager::wallClockSeconds = savedClock;
    }

    static long long& nowSeconds() {
        static long long seconds = 0;
        return seconds;
    }
    static void advanceMinutes(double mins) { nowSeconds() += static_cast<long long>(mins * 60); }
    static double nowMins() { return static_cast<double>(nowSeconds() / 60); }

    // The store as a fresh launch sees it, before the game loads.
    engine::KeyValueStore& openStore() {
        game.reset();
        store = std::make_unique<engine::KeyValueStore>(dir.file("settings.store"));
        return *store;
    }
    // A new launch: the file read again and the saved data loaded.
    GameManager& launch() {
        if (!store) openStore();
        game = std::make_unique<GameManager>(*store);
        game->LoadGameData();
        return *game;
    }
    GameManager& relaunch() {
        openStore();
        return launch();
    }
    // What another process would read from the file now.
    engine::KeyValueStore onDisk() const { return engine::KeyValueStore(dir.file("settings.store")); }

    testsupport::TempFolder dir;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<GameManager> game;
    long long (*savedClock)() = GameManager::wallClockSeconds;
};
