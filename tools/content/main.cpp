// spanwright_content: makes the game's pictures from code, the same bytes on
// every run.
//   spanwright_content atlas DIR        ss.png and ss.plist
//   spanwright_content pictures DIR     background.jpg, helpBg2.png, fuelover.png
//   spanwright_content backgrounds DIR  bgs/bg1.jpg .. bgs/bg50.jpg
//   spanwright_content icons DIR N...   NxN/apps/spanwright.png, the desktop icon
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "atlas.h"
#include "icons.h"
#include "pictures.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: spanwright_content atlas|pictures|backgrounds|icons OUTPUT_DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc >= 4 && std::string(argv[1]) == "icons";
  if (argc != 3 && !icons) return usage();
  std::string what = argv[1], dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "spanwright_content: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::string error;
  bool ok = false;
  if (what == "atlas") {
    std::vector<content::Frame> frames;
    for (auto* group : {content::worldFrames, content::vehicleFrames, content::interfaceFrames, content::helpFrames})
      for (content::Frame& f : group()) frames.push_back(std::move(f));
    ok = content::writeAtlas(frames, dir, error);
  } else if (what == "pictures") {
    ok = content::writePictures(dir, error);
  } else if (what == "backgrounds") {
    ok = content::writeLevelBackgrounds(dir, error);
  } else if (what == "icons") {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    ok = content::writeIcons(dir, sizes, error);
  } else {
    return usage();
  }
  cairo_debug_reset_static_data();
  if (!ok) {
    std::fprintf(stderr, "spanwright_content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
