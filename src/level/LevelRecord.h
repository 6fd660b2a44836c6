#pragma once
// A level's progress record: five decimal digit characters.
//   0 best stars ('0'..'3')      1 unlocked ('0'/'1')
//   2 bought beams, tens digit   3 bought beams, units digit
//   4 solution: '0' none, '1' offered, '2' bought
// A record read from damaged data may be short or hold other characters;
// such digits read as 0.

#include <string>

namespace LevelRecord {

constexpr int kLength = 5;
constexpr int kStars = 0;
constexpr int kUnlocked = 1;
constexpr int kBoughtTens = 2;
constexpr int kBoughtUnits = 3;
constexpr int kSolution = 4;

inline const char* fresh() { return "00000"; }

inline int field(const std::string& record, int pos) {
    if (pos < 0 || pos >= static_cast<int>(record.size())) return 0;
    char c = record[static_cast<size_t>(pos)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Pads to five characters and turns anything but a digit into '0', so the
// 50 records always join into 250 digits.
inline std::string normalized(const std::string& record) {
    std::string out(kLength, '0');
    for (int i = 0; i < kLength; ++i) out[static_cast<size_t>(i)] = static_cast<char>('0' + field(record, i));
    return out;
}

// Every field is a single digit; a value outside 0..9 would change the
// record's length, so it is clamped.
inline void setField(std::string& record, int pos, int value) {
    if (pos < 0 || pos >= kLength) return;
    if (static_cast<int>(record.size()) != kLength) record = normalized(record);
    if (value < 0) value = 0;
    if (value > 9) value = 9;
    record[static_cast<size_t>(pos)] = static_cast<char>('0' + value);
}

inline int boughtBeams(const std::string& record) {
    return 10 * field(record, kBoughtTens) + field(record, kBoughtUnits);
}

} // namespace LevelRecord
