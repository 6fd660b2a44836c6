/*
 * Answers questions about a level from a fixed name table, a built-in optimum list and a few small
 * rules, and keeps no state that changes. optimumFromList picks one number out of comma-separated
 * text, and that number is the optimum stageWoodBeams and starsForBeams take as an argument. Table
 * and list lookups go through validLevel first, since levels count from 1 and indexes from 0.
 */
#include "level/LevelCatalogue.h"

#include "level/LevelRecord.h"

#include <cstdlib>

namespace LevelCatalogue {

const char* const kOptimumBeamsDefault =
    "1,2,7,10,2,13,2,17,18,17,2,21,19,8,15,11,42,29,18,12,32,12,41,33,7,39,33,60,28,44,20,44,70,54,24,50,50,65,38,22,38, 28,32,24,35,44,23,44,60,18";

namespace {

const std::string kNames[kLevelCount] = {
    "Warm Up",          "1st project",      "Twins",           "Straightforward", "Hop n shop",
    "Railways",         "Building blocks",  "Inequality",      "Over-bridge",     "Asymmetric",
    "HangOver bridge",  "The pole",         "Perfect bridge",  "3 in 1",          "Fast and furious",
    "Mid way",          "Hole in the road", "Crossroads",      "Vulnerable jump", "Corrupted roads",
    "Mediator",         "3 musketeers ",    "Big gaps",        "Stuntmania",      "Beam Web",
    "Bi-khai",          "Overcross",        "Thanksgiving",    "Slope town",      "Fantastic 4",
    "Valley Point",     "Down town",        "Arcistic",        "See-saw",         "Hollow Bridge",
    "Long Run",         "Effiel in middle", "Sneak Peak",      "Building spree",  "Parallel path",
    "cross jump",       "Toy car",          "parallel jump",   "2-stones",        "Divider",
    "3-way",            "A long journey",   "Crossbows",       "Ups and downs",   "Twin towers",
};

bool validLevel(int level) { return level >= 1 && level <= kLevelCount; }

// Item `index` (0-based) of a comma-separated list, if the list has it.
bool listItem(const std::string& list, int index, std::string& item) {
    // Steps over `index` commas, then takes the text up to the next one. For "1,2,7" and index 2,
    // start moves 0, 2, 4 and the item is "7".
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
    size_t end = list.find(',', start);
    item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

} // namespace

const std::string& stageName(int level) {
    return kNames[validLevel(level) ? level - 1 : 0];
}

int optimumFromList(const std::string& list, int level) {
    if (!validLevel(level)) return 0;
    std::string item;
    // The empty test is needed because listItem finds item 0 even in an empty list, as an empty
    // string that atoi would read as 0.
    if (list.empty() || !listItem(list, level - 1, item)) listItem(kOptimumBeamsDefault, level - 1, item);
    return std::atoi(item.c_str());
}

int stageWoodBeams(int level, int optimum, const std::string& record) {
    if (level <= 2) return optimum;
    // With optimum 2 and record "31120" the digits 1 and 2 mean 12 bought beams, so a level above
    // 2 allows 2 + 2 + 12 = 16.
    return optimum + 2 + LevelRecord::boughtBeams(record);
}

int starsForBeams(int used, int optimum) {
    if (used <= optimum) return 3;
    if (used == optimum + 1) return 2;
    return 1;
}

int wayTypeForLevel(int level) {
    if (!validLevel(level)) return -1;
    switch (level) {
    case 6: case 13: case 14: case 25: case 29: case 33: case 50:
        return 1;
    default:
        return 0;
    }
}

int backgroundNumber(int level) {
    return level == 30 || level == 48 ? 43 : level;
}

} // namespace LevelCatalogue
