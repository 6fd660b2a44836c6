/*
 * Loads, holds and saves the player's progress, fuel and settings over a key-value store. The
 * first access builds the shared instance, and its set-up reads the store before sounds and the
 * per-frame refill start. Loading goes one of three ways, chosen by layout flags: a first run, an
 * upgrade from the stars-only layout, or the current layout with repair of damaged values. Level
 * records live in memory as one string per level and are saved joined into a single value, so a
 * change to a record must be followed by SaveAllLevels. Operations that touch several values hold
 * a batch, so that their changes reach the file together.
 */
#include "state/GameManager.h"

#include <ctime>
#include <utility>

#include "engine/store.h"
#include "level/LevelRecord.h"

namespace {

const char* const kDefaultSolutionPath = "solnv31";
// One day. ClaimBonus uses a constant of its own with the same value, so change both together.
const double kBonusEveryMins = 1440.0;

// The C library reports an unreadable clock as -1; it becomes 0 here, which GetSystemTimeinMins
// passes on as minute 0.
long long systemSeconds() {
    time_t now = std::time(nullptr);
    return now == static_cast<time_t>(-1) ? 0 : static_cast<long long>(now);
}

std::string levelKey(const char* prefix, int level) {
    return prefix + std::to_string(level);
}

} // namespace

long long (*GameManager::wallClockSeconds)() = systemSeconds;

GameManager* GameManager::MyApplication() {
    // The static's initialiser runs once, on the first call. Nothing that init() calls may call
    // MyApplication(), since that would enter the same initialiser again before it has finished.
    static GameManager* instance = [] {
        auto* gm = new GameManager(engine::KeyValueStore::shared());
        gm->init();
        return gm;
    }();
    return instance;
}

// Only binds the store, which must outlive this object. The members keep their defaults until
// init() loads them.
GameManager::GameManager(engine::KeyValueStore& store) : store_(store) {}

void GameManager::init() {
    // Loading comes first so that the scheduled refill starts from the saved fuel and time stamp,
    // not from the defaults.
    LoadGameData();
    setUpSounds();
    registerFrameStep();
}

int GameManager::GetSystemTimeinMins() {
    long long seconds = wallClockSeconds ? wallClockSeconds() : 0;
    // Part minutes are dropped: 119 seconds give 1. A missing clock function or a time before the
    // epoch gives 0.
    return seconds > 0 ? static_cast<int>(seconds / 60) : 0;
}

// --- Store wrappers ---

int GameManager::getGameDataInt(const char* key) { return store_.getInt(key); }
double GameManager::getGameDataDouble(const char* key) { return store_.getDouble(key); }
bool GameManager::getGameDataBoolean(const char* key) { return store_.getBool(key); }
std::string GameManager::getGameDataString(const char* key) { return store_.getString(key); }

void GameManager::flushSavedData() {
    store_.flush();
}

void GameManager::setGameDataInt(const char* key, int value) {
    store_.setInt(key, value);
    store_.flush();
}

void GameManager::setGameDataDouble(const char* key, double value) {
    store_.setDouble(key, value);
    store_.flush();
}

void GameManager::setGameDataBoolean(const char* key, bool value) {
    store_.setBool(key, value);
    store_.flush();
}

void GameManager::setGameDataString(const char* key, const std::string& value) {
    store_.setString(key, value);
    store_.flush();
}

// Tells a missing key from a stored false, which getBool alone would not.
bool GameManager::readBool(const char* key, bool absent) {
    return store_.has(key) ? store_.getBool(key) : absent;
}

// A store rebuilt from the entries of damaged files that still read may have
// lost a layout flag while the progress it stands for is there: a missing
// flag then counts as set, so that neither a first run nor an upgrade writes
// over the progress. A flag stored as false stays false.
bool GameManager::savedFlag(const char* key) {
    // On a new install nothing was recovered, so a missing flag reads false and the first run goes
    // ahead.
    const bool progressKept =
        store_.recovered() == engine::KeyValueStore::Recovery::Entries && store_.has("allLevelData");
    return store_.has(key) ? store_.getBool(key) : progressKept;
}

// --- Saved data ---

void GameManager::LoadGameData() {
    const double now = GetSystemTimeinMins();
    // Whichever way the start goes, it reaches the file in one write.
    auto batch = saveTogether();

    using Load = engine::KeyValueStore::LoadResult;
    using Recovery = engine::KeyValueStore::Recovery;
    // A missing file is the normal first start, not damage, so it counts as read.
    if (store_.loadResult() == Load::Loaded || store_.loadResult() == Load::Missing) {
        saveAtStart_ = SaveAtStart::Read;
    } else {
        saveAtStart_ = store_.recovered() == Recovery::Backup    ? SaveAtStart::KeptTheSaveBefore
                       : store_.recovered() == Recovery::Entries ? SaveAtStart::KeptWhatStillRead
                                                                 : SaveAtStart::Lost;
    }

    // Besides a new install, a save whose flag resetSavedData cleared comes this way, and its
    // records are overwritten.
    if (!savedFlag("isGameSavedv1")) {
        // First run.
        for (std::string& r : levelRecords) r = LevelRecord::fresh();
        // Only level 1 starts open; updateLevelData opens the others as levels are won.
        LevelRecord::setField(levelRecords[0], LevelRecord::kUnlocked, 1);
        SaveAllLevels();

        currentLevel = 0;
        lastPlayedLevel = 0;
        soundOn = true;
        fuel = kFullTank;
        fuelRefillSpeed = kDefaultFuelRefillSpeed;
        solutionPath = kDefaultSolutionPath;
        fuelTime = now;

        setGameDataDouble("currentFuel", fuel);
        setGameDataDouble("fuelTime", fuelTime);
        setCoins(0);
        setGameDataInt("currentLevel", currentLevel);
        setGameDataInt("lastPlayedLevel", lastPlayedLevel);
        setGameDataBoolean("SoundStatus", soundOn);
        // The first bonus comes a day after the first run: a start at minute 1000 makes it due
        // after minute 2440.
        setGameDataDouble("nextBonusMins", now + kBonusEveryMins);
        setGameDataInt("fuelrefillspeed", fuelRefillSpeed);
        setGameDataInt("FuelLossfortry", fuelLossPerTry);

        solutionPath = store_.has("solutionPath") ? getGameDataString("solutionPath") : kDefaultSolutionPath;
        setGameDataString("OptimumBeams", optimumBeamsDefault);
        setGameDataBoolean("isGameSavedv1", true);
        // Without this flag the next start would take the upgrade branch and replace the records.
        setGameDataBoolean("isGameSavedv3", true);
        // A fresh install saves its constructions in the current layout
        // already: the swap for older layouts must never run on them.
        setGameDataBoolean("isGameSavedv3_1", true);
        store_.flush();
        return;
    }

    soundOn = readBool("SoundStatus", true);
    currentLevel = getGameDataInt("currentLevel");
    lastPlayedLevel = getGameDataInt("lastPlayedLevel");
    solutionPath = store_.has("solutionPath") ? getGameDataString("solutionPath") : kDefaultSolutionPath;

    if (!savedFlag("isGameSavedv3")) {
        // Upgrade from the layout that kept only stars, one key per level.
        for (std::string& r : levelRecords) r = LevelRecord::fresh();
        // Each level reached is unlocked, and the walk stops at the first without stars. Stars of
        // 3, 2, 0 leave levels 1 to 3 open, the first two with their stars, and level 4 locked.
        for (int n = 1; n <= kLevelCount; ++n) {
            int stars = getGameDataInt(levelKey("LevelScore_", n).c_str());
            std::string& r = levelRecords[n - 1];
            LevelRecord::setField(r, LevelRecord::kUnlocked, 1);
            if (stars == 0) break;
            LevelRecord::setField(r, LevelRecord::kStars, stars);
        }
        SaveAllLevels();
        fuel = kFullTank;
        fuelTime = now;
        setGameDataDouble("currentFuel", fuel);
        setGameDataDouble("fuelTime", fuelTime);
        setCoins(0);
        setGameDataBoolean("isGameSavedv3", true);
        setGameDataDouble("nextBonusMins", now + kBonusEveryMins);
        setGameDataInt("fuelrefillspeed", fuelRefillSpeed);
        setGameDataInt("FuelLossfortry", fuelLossPerTry);
        setGameDataString("OptimumBeams", optimumBeamsDefault);
        // The level indices were read above without a range check, and this branch returns before
        // the repair further down.
        repairLoadedValues();
        store_.flush();
        return;
    }

    // Current layout. A damaged "allLevelData" (short, or not a multiple of
    // five) leaves records short or missing: their missing digits read as 0.
    const std::string all = getGameDataString("allLevelData");
    for (int i = 0; i < kLevelCount; ++i) {
        // Level 3 has i = 2, so with records of five digits it starts at 10. The start is tested
        // first because substr throws when it lies past the end.
        size_t start = static_cast<size_t>(i) * LevelRecord::kLength;
        levelRecords[i] = LevelRecord::normalized(start < all.size() ? all.substr(start, LevelRecord::kLength) : "");
    }
    fuel = getGameDataDouble("currentFuel");
    fuelRefillSpeed = getGameDataInt("fuelrefillspeed");
    fuelLossPerTry = getGameDataInt("FuelLossfortry");
    fuelTime = getGameDataDouble("fuelTime");
    // Must come before UpdateFuel, so that a damaged fuel level or time stamp does not enter the
    // refill sum.
    repairLoadedValues();

    // Credit the time the game was closed.
    UpdateFuel();

    if (getGameDataDouble("nextBonusMins") < now) bonusAvailable = true;

    if (!savedFlag("isGameSavedv3_1")) {
        // The index is 0-based, so above 17 means level 19 or later, and 19 is the lowest number
        // in the pairs. The flag is set either way, so this is decided once.
        if (currentLevel > 17) runConstructionSwap();
        setGameDataBoolean("isGameSavedv3_1", true);
    }
}

// Levels were reordered once; constructions saved under the old numbers are
// moved to their level's new number, or dropped.
void GameManager::runConstructionSwap() {
    // Order matters: 19 and 21 each stand in two pairs, so the last pair works on what earlier
    // ones left there.
    static const int kPairs[][2] = {{27, 47}, {30, 50}, {24, 35}, {21, 42}, {19, 49}, {19, 21}};
    auto isConstruction = [](const std::string& v) { return v.size() > 3 && v.find(':') != std::string::npos; };
    for (const auto& pair : kPairs) {
        const std::string keyA = levelKey("LevelData_", pair[0]);
        const std::string keyB = levelKey("LevelData_", pair[1]);
        const std::string a = getGameDataString(keyA.c_str());
        const std::string b = getGameDataString(keyB.c_str());
        if (isConstruction(a) || isConstruction(b)) {
            setGameDataString(keyA.c_str(), "");
            setGameDataString(keyB.c_str(), "");
        } else {
            setGameDataString(keyB.c_str(), a);
            setGameDataString(keyA.c_str(), b);
        }
    }
}

GameManager::SaveAtStart GameManager::takeSaveAtStart() {
    return std::exchange(saveAtStart_, SaveAtStart::Read);
}

void GameManager::SaveGameLooseVars() {
    auto batch = saveTogether();
    // Clamped before the writes, so that fuel and level indices are stored within their ranges.
    keepValuesInRange();
    setGameDataInt("currentLevel", currentLevel);
    setGameDataInt("lastPlayedLevel", lastPlayedLevel);
    setGameDataBoolean("SoundStatus", soundOn);
    setGameDataBoolean("isGameSavedv1", true);
    setGameDataDouble("currentFuel", fuel);
    setGameDataDouble("fuelTime", fuelTime);
    // The coins are in the store already: writing a copy here would undo a
    // reward the Java side stored meanwhile.
    store_.flush();
}

void GameManager::SaveAllLevels() {
    joinedLevelRecords.clear();
    // Loading cuts the joined string at fixed offsets, so each record is normalized first; one of
    // the wrong length would shift all the levels after it.
    for (const std::string& r : levelRecords) joinedLevelRecords += LevelRecord::normalized(r);
    setGameDataString("allLevelData", joinedLevelRecords);
    store_.flush();
}

void GameManager::resetSavedData() {
    // Clears just the flag. The members keep their values, and the first-run branch of the next
    // load does the actual reset.
    setGameDataBoolean("isGameSavedv1", false);
    store_.flush();
}

// --- Level records ---

std::string* GameManager::record(int level) {
    // Level 0 and level 51 both give null, which callers must test. The pointer leads into
    // levelRecords, so writing through it changes the record in memory only.
    if (level < 1 || level > kLevelCount) return nullptr;
    return &levelRecords[level - 1];
}

int GameManager::GetStarsForLevel(int level) {
    std::string* r = record(level);
    // A level out of range reads the same as one without stars.
    return r ? LevelRecord::field(*r, LevelRecord::kStars) : 0;
}

int GameManager::GetSolutionStatus(int level) {
    std::string* r = record(level);
    return r ? LevelRecord::field(*r, LevelRecord::kSolution) : 0;
}

void GameManager::UnHideSolution(int level) {
    std::string* r = record(level);
    if (!r) return;
    // The field holds 1 after this free step and 2 after UnlockSolution.
    LevelRecord::setField(*r, LevelRecord::kSolution, 1);
    SaveAllLevels();
}

void GameManager::UnlockSolution(int level) {
    std::string* r = record(level);
    if (!r) return;
    auto batch = saveTogether();
    // addCoins stops at 0 instead of refusing: a balance of 15 becomes 0 and the solution still
    // opens. The caller has to check the balance first.
    addCoins(-20);
    LevelRecord::setField(*r, LevelRecord::kSolution, 2);
    SaveAllLevels();
    SaveGameLooseVars();
}

void GameManager::updateLevelData(int index, int stars) {
    if (index < 0 || index >= kLevelCount) return;
    // The record and the unlock it brings are one write.
    auto batch = saveTogether();
    // Every improvement fills the tank.
    fuel = kFullTank;
    if (stars > 0) {
        std::string& r = levelRecords[index];
        // Only a better result is stored: 2 stars on a level that has 3 leave the 3.
        if (LevelRecord::field(r, LevelRecord::kStars) < stars) LevelRecord::setField(r, LevelRecord::kStars, stars);
        lastPlayedLevel = index;
        // Winning index 4 while currentLevel is 4 and the next level is locked moves currentLevel
        // to 5, and record(6), the entry at index 5, is unlocked. After the last level there is no
        // next one to open.
        if (index + 1 < kLevelCount && LevelRecord::field(levelRecords[index + 1], LevelRecord::kUnlocked) == 0) {
            if (currentLevel < index + 1) {
                currentLevel = index + 1;
                setGameDataInt("currentLevel", currentLevel);
            }
            if (std::string* next = record(currentLevel + 1)) LevelRecord::setField(*next, LevelRecord::kUnlocked, 1);
        }
    }
    SaveAllLevels();
}

int GameManager::getOptimumWoodBeamsUsed(int level) {
    // The stored list wins over the built-in one, so a changed default does not reach saves that
    // already hold a list.
    std::string list = store_.has("OptimumBeams") ? getGameDataString("OptimumBeams") : optimumBeamsDefault;
    return LevelCatalogue::optimumFromList(list, level);
}
