// Sprite-sheet frames and the packer that writes them into one texture.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace content {

struct Frame {
  std::string name;
  int width = 0;
  int height = 0;
  // Draws the frame into a fresh, transparent width x height surface.
  std::function<void(cairo_t*, int, int)> draw;
};

std::vector<Frame> worldFrames();
std::vector<Frame> vehicleFrames();
std::vector<Frame> interfaceFrames();
std::vector<Frame> helpFrames();

struct Placement {
  int x = 0;
  int y = 0;
};

// Packs the frames in rows, tallest first, with transparent padding between
// them so linear filtering never picks up a neighbour. Returns the atlas size.
struct PackResult {
  int width = 0;
  int height = 0;
  std::vector<Placement> places;
};
PackResult pack(const std::vector<Frame>& frames, int atlasWidth, int padding);

// Writes <dir>/ss.png and <dir>/ss.plist. Returns false with a message on error.
bool writeAtlas(const std::vector<Frame>& frames, const std::string& dir, std::string& error);

}  // namespace content
