#pragma once
// The one process-wide game state: level records, coins, fuel and its clock,
// the bonus clock, the sound switch and the tuning values, all kept in the
// key-value store. Created by the first MyApplication() call and never
// deleted. Main thread only.

#include <string>

#include "engine/store.h"
#include "level/LevelCatalogue.h"

class GameManager {
public:
    static constexpr int kLevelCount = LevelCatalogue::kLevelCount;
    // The coin balance stays in 0..kMostCoins, far from any overflow.
    static constexpr int kMostCoins = 999'999;
    static constexpr double kFullTank = 100.0;
    static constexpr int kDefaultFuelRefillSpeed = 2;
    static constexpr int kDefaultFuelLossPerTry = 3;

    // The single instance, over the shared store. The first call creates it
    // and runs its set-up step.
    static GameManager* MyApplication();

    // A game state over any store (tests run several over one file).
    explicit GameManager(engine::KeyValueStore& store);
    // The game never deletes its instance; others (tests) leave the scheduler clean.
    virtual ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Set-up step: LoadGameData, then setUpSounds, then the per-frame fuel
    // refill is registered with the engine's scheduler.
    virtual void init();

    // --- Members, in the order the rest of the game knows them ---
    int pendingWinStars = 0;
    std::string levelRecords[kLevelCount];
    std::string joinedLevelRecords;  // work buffer of SaveAllLevels
    std::string solutionPath;
    std::string optimumBeamsDefault = LevelCatalogue::kOptimumBeamsDefault;
    float pixelsPerMeter = 55.1f;
    int currentLevel = 0;  // 0-based index of the furthest unlocked level
    bool soundOn = true;
    int fuelRefillSpeed = kDefaultFuelRefillSpeed;  // minutes per unit of fuel
    // The coins are not a member: see coins() below.
    double fuel = kFullTank;
    double fuelTime = 0.0;  // minute stamp of the last refill step
    int fuelLossPerTry = kDefaultFuelLossPerTry;
    int lastPlayedLevel = 0;  // 0-based; the game screen plays lastPlayedLevel + 1
    bool freeCoinsTaken = false;
    bool freeCoinsPending = false;
    bool bonusAvailable = false;

    // --- Store wrappers; every setter flushes at once, or at the end of the
    // operation it belongs to (see saveTogether) ---
    int getGameDataInt(const char* key);
    void setGameDataInt(const char* key, int value);
    double getGameDataDouble(const char* key);
    void setGameDataDouble(const char* key, double value);
    bool getGameDataBoolean(const char* key);
    void setGameDataBoolean(const char* key, bool value);
    std::string getGameDataString(const char* key);
    void setGameDataString(const char* key, const std::string& value);

    // Holds the flushes of the changes that make up one operation (a
    // purchase, a level won) back to one, written when it goes out of scope.
    [[nodiscard]] engine::KeyValueStore::Batch saveTogether() { return engine::KeyValueStore::Batch(store_); }

    // --- Saved data ---
    // How the saved game read at this start; anything but Read is damage,
    // and says what the game went on from.
    enum class SaveAtStart { Read, KeptTheSaveBefore, KeptWhatStillRead, Lost };
    // Given once, for the one note the level-select screen shows; Read after.
    SaveAtStart takeSaveAtStart();
    void LoadGameData();
    void SaveGameLooseVars();
    void SaveAllLevels();
    void resetSavedData();

    // --- Level records; `level` is 1-based, `index` 0-based ---
    int GetStarsForLevel(int level);
    int GetSolutionStatus(int level);
    void UnHideSolution(int level);
    void UnlockSolution(int level);
    void updateLevelData(int index, int stars);
    int getOptimumWoodBeamsUsed(int level);

    // --- Fuel, coins and bonus ---
    // The coin balance. Its one home is the stored "currentCoins", which the
    // Java side raises when a rewarded video pays, wherever the player is;
    // every change of ours reads it there and writes it back at once.
    int coins() const;
    // Sets the balance, kept in 0..kMostCoins, in the store at once; it
    // reaches the file with the flush of the operation it belongs to.
    void setCoins(int value);
    // Adds `delta` (negative to spend) to the stored balance.
    void addCoins(int delta);
    // Writes what the store holds to the file now: the end of an operation
    // that spans frames (the coins of the win animation).
    void flushSavedData();
    bool ConsumeFuel();
    void BuyFuel();
    void BuyBeamsForLevel(int level);
    void ClaimBonus();
    // The per-frame refill step: credits the minutes since fuelTime while the
    // tank is below full.
    void UpdateFuel();

    // --- Screens ---
    static constexpr int kMenuScreen = 1;
    static constexpr int kGameScreen = 3;
    // To the level-select screen (storing the fuel state) or the game
    // screen, with a slide; other values do nothing.
    void SwitchState(int state);

    // --- Sound ---
    void setUpSounds();
    void PlayGameSound(const char* file);
    void playButtonTouchSound();
    void playMusic(const char* file);
    void stopMusic();
    int playVehicleMusic(const char* file);
    void stopVehicleMusic(int id);
    bool isSoundOn() const { return soundOn; }
    void saveSoundStatus();

    // Whole minutes since the Unix epoch; 0 if the clock cannot be read.
    static int GetSystemTimeinMins();
    // Wall-clock seconds the minute stamps come from. Tests replace it.
    static long long (*wallClockSeconds)();

private:
    std::string* record(int level);  // 1-based; null outside 1..50
    bool readBool(const char* key, bool absent);
    bool savedFlag(const char* key);
    // Damaged saved values brought back into their ranges, stored so, and
    // said once on stderr.
    void repairLoadedValues();
    // Fuel and the level indices clamped after every change.
    void keepValuesInRange();
    void runConstructionSwap();
    void registerFrameStep();

    engine::KeyValueStore& store_;
    SaveAtStart saveAtStart_ = SaveAtStart::Read;
};
