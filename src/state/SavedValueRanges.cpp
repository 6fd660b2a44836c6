// The saved values that the economy and the level indices rest on, kept in
// their sane ranges: a damaged or hand-edited file must not give endless
// fuel, wrap the coin balance or point past the last level.
#include "state/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A try costs something and never more than a full tank; the slowest refill
// is one unit a day.
const int kMostLossPerTry = 100;
const int kSlowestRefillMinutes = 1440;

double tankLevel(double fuel) {
    return std::isnan(fuel) ? GameManager::kFullTank : std::clamp(fuel, 0.0, GameManager::kFullTank);
}

int levelIndex(int index) {
    return std::clamp(index, 0, GameManager::kLevelCount - 1);
}

// The tuning values are only ever stored as their defaults: one outside its
// range goes back to the default rather than to the nearest bound.
int tuning(int value, int least, int most, int fallback) {
    return value >= least && value <= most ? value : fallback;
}

std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

void GameManager::keepValuesInRange() {
    fuel = tankLevel(fuel);
    currentLevel = levelIndex(currentLevel);
    lastPlayedLevel = levelIndex(lastPlayedLevel);
}

void GameManager::repairLoadedValues() {
    std::string repaired;
    auto note = [&](const char* key, const std::string& was, const std::string& now) {
        repaired += (repaired.empty() ? "" : ", ") + std::string(key) + " " + was + " -> " + now;
    };
    auto repairInt = [&](const char* key, int& member, int sane) {
        if (member == sane) return;
        note(key, std::to_string(member), std::to_string(sane));
        member = sane;
        setGameDataInt(key, member);
    };
    auto repairDouble = [&](const char* key, double& member, double sane) {
        // NaN compares unequal to itself, so it is always repaired.
        if (member == sane) return;
        note(key, shown(member), shown(sane));
        member = sane;
        setGameDataDouble(key, member);
    };

    repairDouble("currentFuel", fuel, tankLevel(fuel));
    repairDouble("fuelTime", fuelTime, std::isfinite(fuelTime) ? fuelTime : GetSystemTimeinMins());
    int storedCoins = getGameDataInt("currentCoins");
    repairInt("currentCoins", storedCoins, std::clamp(storedCoins, 0, kMostCoins));
    repairInt("currentLevel", currentLevel, levelIndex(currentLevel));
    repairInt("lastPlayedLevel", lastPlayedLevel, levelIndex(lastPlayedLevel));
    repairInt("FuelLossfortry", fuelLossPerTry, tuning(fuelLossPerTry, 1, kMostLossPerTry, kDefaultFuelLossPerTry));
    repairInt("fuelrefillspeed", fuelRefillSpeed,
              tuning(fuelRefillSpeed, 1, kSlowestRefillMinutes, kDefaultFuelRefillSpeed));

    if (!repaired.empty()) std::fprintf(stderr, "spanwright: damaged saved values repaired: %s\n", repaired.c_str());
}
