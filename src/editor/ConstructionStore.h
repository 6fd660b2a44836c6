#pragma once
// The text a level's construction is saved as: one record of four
// two-digit coordinates per player beam, each followed by ":", then "END".

#include <string>
#include <vector>

#include <box2d/box2d.h>

struct SavedBeam {
    b2Vec2 a;
    b2Vec2 b;
};

// "LevelData_" + level.
std::string constructionKey(int level);
// One coordinate as saved: its integer value, with a "0" before values below 10.
std::string constructionField(float v);
// Whether a beam end can be written as two digits per coordinate (0 to 99).
bool fitsSavedConstruction(b2Vec2 p);
// The beams a saved text restores, in order; records of another length are skipped.
std::vector<SavedBeam> readConstruction(const std::string& text);
// For tools: checks a construction text strictly. Returns false with a
// message naming the first bad record.
bool validateConstruction(const std::string& text, std::string& error);
