// Where the backgrounds read each level's description from.
#pragma once

#include <string>

namespace content {

constexpr int kLevelCount = 50;  // levels the game has

// The level's description text; empty while the level has none.
std::string levelText(int level);

}  // namespace content
