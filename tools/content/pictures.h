// Picture files outside the sprite sheet.
#pragma once

#include <string>

namespace content {

// background.jpg, helpBg2.png and fuelover.png.
bool writePictures(const std::string& dir, std::string& error);
// bgs/bgN.jpg for every level, painted from the level's description.
bool writeLevelBackgrounds(const std::string& dir, std::string& error);

}  // namespace content
