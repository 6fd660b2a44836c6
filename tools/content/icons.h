// The desktop icon, drawn at the sizes a desktop menu asks for.
#pragma once

#include <string>
#include <vector>

namespace content {

// DIR/NxN/apps/spanwright.png for every size N (pixels of the square icon).
bool writeIcons(const std::string& dir, const std::vector<int>& sizes, std::string& error);

}  // namespace content
