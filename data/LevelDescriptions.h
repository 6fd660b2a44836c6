#pragma once
// The built-in description text of every level, 1 .. 50.

#include <string_view>

constexpr int kLevelCount = 50;

// Empty for numbers outside 1 .. kLevelCount.
std::string_view levelDescriptionText(int level);
