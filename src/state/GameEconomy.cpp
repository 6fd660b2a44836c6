// Fuel, coins and the daily bonus.
#include "state/GameManager.h"

#include <algorithm>

#include "level/LevelRecord.h"

namespace {

const int kFuelPrice = 10;
const int kBeamPackPrice = 10;
const int kBeamPackSize = 5;
const int kMostBoughtBeams = 99;
const int kBonusCoins = 3;
const double kBonusEveryMins = 1440.0;

} // namespace

int GameManager::coins() const {
    return std::clamp(store_.getInt("currentCoins"), 0, kMostCoins);
}

void GameManager::setCoins(int value) {
    store_.setInt("currentCoins", std::clamp(value, 0, kMostCoins));
}

void GameManager::addCoins(int delta) {
    // In 64 bits: a balance at the cap plus a bonus must not wrap.
    const long long sum = static_cast<long long>(coins()) + delta;
    setCoins(static_cast<int>(std::clamp<long long>(sum, 0, kMostCoins)));
}

bool GameManager::ConsumeFuel() {
    // Written so that a fuel of NaN refuses too.
    if (!(fuel >= fuelLossPerTry)) return false;
    fuel -= fuelLossPerTry;
    keepValuesInRange();
    setGameDataDouble("currentFuel", fuel);
    return true;
}

void GameManager::BuyFuel() {
    auto batch = saveTogether();
    fuel = kFullTank;
    addCoins(-kFuelPrice);
    SaveGameLooseVars();
}

void GameManager::BuyBeamsForLevel(int level) {
    std::string* r = record(level);
    if (!r) return;
    auto batch = saveTogether();
    addCoins(-kBeamPackPrice);
    int bought = LevelRecord::boughtBeams(*r) + kBeamPackSize;
    if (bought > kMostBoughtBeams - 1) bought = kMostBoughtBeams;
    if (bought > 9) LevelRecord::setField(*r, LevelRecord::kBoughtTens, bought / 10);
    LevelRecord::setField(*r, LevelRecord::kBoughtUnits, bought % 10);
    SaveAllLevels();
    SaveGameLooseVars();
}

void GameManager::ClaimBonus() {
    auto batch = saveTogether();
    addCoins(kBonusCoins);
    setGameDataDouble("nextBonusMins", GetSystemTimeinMins() + kBonusEveryMins);
    SaveGameLooseVars();
    bonusAvailable = false;
}

void GameManager::UpdateFuel() {
    if (fuel >= kFullTank) return;
    const double now = GetSystemTimeinMins();
    // A zero refill speed from damaged data would divide by zero: no refill then.
    double f = fuelRefillSpeed != 0 ? (now - fuelTime) / fuelRefillSpeed + fuel : fuel;
    fuel = f > kFullTank ? kFullTank : f;
    fuelTime = now;
    // A clock set back takes fuel away, down to an empty tank.
    keepValuesInRange();
}
