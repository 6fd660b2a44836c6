// Landscape pieces shared by the menu picture and the level backgrounds.
// Image coordinates: y grows downwards.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace content {

// Small deterministic generator so every run paints the same picture.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  uint32_t state_;
};

struct Palette {
  uint32_t skyTop;
  uint32_t skyBottom;
  uint32_t sun;
  uint32_t farHills;
  uint32_t nearHills;
  uint32_t water;
  uint32_t grass;
  uint32_t earth;
};

void sky(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, double horizon);
void sun(cairo_t* cr, double x, double y, double r, uint32_t rgb);
void cloud(cairo_t* cr, double x, double y, double size, double alpha);
void clouds(cairo_t* cr, double w, double yMin, double yMax, int count, double scale, Random& rnd,
            double alpha = 1.0);
// Rolling hills whose crest wanders around crestY, filled down to bottom.
void hills(cairo_t* cr, double w, double crestY, double amplitude, double bottom, uint32_t rgb, Random& rnd,
           double treeChance = 0.0, double treeSize = 0.0);
void water(cairo_t* cr, double w, double top, double bottom, uint32_t rgb, Random& rnd);
// A deep valley floor in haze, with pines far below.
void valley(cairo_t* cr, double w, double top, double bottom, uint32_t rgb, Random& rnd);
// Far-off snowy peaks.
void mountains(cairo_t* cr, double w, double baseY, double height, uint32_t rgb, Random& rnd);
// A far-off town skyline.
void town(cairo_t* cr, double w, double baseY, double height, uint32_t rgb, Random& rnd);

}  // namespace content
