// Level backgrounds. The terrain has no sprite of its own, so each level's
// picture paints its ground from the level description: terrain outlines,
// blocked areas and the ground under the approach roads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "jpeg.h"
#include "level/LevelCatalogue.h"
#include "level_source.h"
#include "paint.h"
#include "pictures.h"
#include "scenery.h"
#include "shapes.h"

namespace content {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 640;
constexpr double kRoadHalfThickness = 0.2;
constexpr double kRoadBedDepth = 1.5;

const Palette kPalettes[] = {
    // morning
    {0x5db4ec, 0xcdeeff, 0xfff4c2, 0xa9cfe3, 0x8ec3a0, 0x3e9ad0, 0x7cc55a, 0xa37649},
    // bright noon
    {0x3f9fe6, 0xbfe6ff, 0xffffff, 0x9cc6e0, 0x7fbf8e, 0x2f8fcf, 0x74c056, 0x9b6e45},
    // warm afternoon
    {0x6aa9e0, 0xf7ddb5, 0xfff0c8, 0xc2b9c9, 0x93b59a, 0x4a93c2, 0x8dbf4f, 0xa8744a},
    // teal hills
    {0x4fb0d8, 0xd4f3ee, 0xfffbe0, 0x9fd0cf, 0x7bbfa5, 0x2f9bb8, 0x6dbb6a, 0x94704c},
    // soft evening
    {0x5a7fd0, 0xf3c7a8, 0xffe0b0, 0xa8a6cc, 0x8aa58e, 0x4a7fb8, 0x86b35a, 0x9a6a48},
};

struct World {
  double width = 20;
  double k = kWidth / 20.0;
  double px(double x) const { return x * k; }
  double py(double y) const { return kHeight - y * k; }
};

// Every piece goes round the same way, so overlapping pieces add up rather
// than cancel when they are filled together.
void polyPath(cairo_t* cr, const World& w, std::vector<Point> pts) {
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point& a = pts[i];
    const Point& b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(pts.begin(), pts.end());
  cairo_new_sub_path(cr);
  for (const Point& p : pts) cairo_line_to(cr, w.px(p.x), w.py(p.y));
  cairo_close_path(cr);
}

// Ground coverage as an alpha mask: terrain outlines closed downwards and
// the ground under each approach road; nothing stands above a road's
// surface but rock that hangs over it. Blocked areas only keep beam ends out
// and are not drawn.
cairo_surface_t* groundMask(const Shapes& s, const World& w) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
  cairo_t* cr = cairo_create(mask);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const double deep = -200;
  // One path, filled once: pieces that share an edge leave no seam.
  cairo_new_path(cr);
  for (const Poly& p : s.polys) {
    if (p.points.size() < 2) continue;
    if (p.id == "khai") {
      std::vector<Point> pts = p.points;
      pts.push_back({p.points.back().x, deep});
      pts.push_back({p.points.front().x, deep});
      polyPath(cr, w, pts);
    } else if (p.id == "rasto") {
      for (size_t i = 0; i + 1 < p.points.size(); ++i) {
        Point a = p.points[i], b = p.points[i + 1];
        polyPath(cr, w, {a, b, {b.x, deep}, {a.x, deep}});
      }
    }
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (const Poly& p : s.polys) {
    if (p.id != "rasto") continue;
    for (size_t i = 0; i + 1 < p.points.size(); ++i) {
      Point a = p.points[i], b = p.points[i + 1];
      a.y += kRoadHalfThickness;
      b.y += kRoadHalfThickness;
      polyPath(cr, w, {a, b, {b.x, 1000}, {a.x, 1000}});
    }
  }
  cairo_fill(cr);
  // A road that runs above another keeps a bed of ground under it, which
  // the sky over the lower road would otherwise take away.
  std::vector<std::pair<Point, Point>> roads;
  for (const Poly& p : s.polys)
    if (p.id == "rasto")
      for (size_t i = 0; i + 1 < p.points.size(); ++i) roads.emplace_back(p.points[i], p.points[i + 1]);
  auto runsAboveAnother = [&](const Point& a, const Point& b) {
    for (const auto& [c, d] : roads) {
      bool overlaps = std::fmax(c.x, d.x) > std::fmin(a.x, b.x) && std::fmin(c.x, d.x) < std::fmax(a.x, b.x);
      if (overlaps && std::fmax(c.y, d.y) < std::fmin(a.y, b.y)) return true;
    }
    return false;
  };
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_new_path(cr);
  for (const auto& [a, b] : roads)
    if (runsAboveAnother(a, b)) polyPath(cr, w, {a, b, {b.x, b.y - kRoadBedDepth}, {a.x, a.y - kRoadBedDepth}});
  cairo_fill(cr);
  // Rock that stands over a road (an overhang, or a band between a road and
  // another one above it) is solid from its outline up to its own top: the
  // sky over the road stops at the rock's underside.
  cairo_new_path(cr);
  for (const Poly& p : s.polys) {
    if (p.id != "khai" || p.points.size() < 2) continue;
    double x0 = p.points.front().x, x1 = x0, y0 = p.points.front().y, y1 = y0;
    for (const Point& pt : p.points) {
      x0 = std::fmin(x0, pt.x);
      x1 = std::fmax(x1, pt.x);
      y0 = std::fmin(y0, pt.y);
      y1 = std::fmax(y1, pt.y);
    }
    bool overRoad = false;
    for (const auto& [c, d] : roads)
      overRoad = overRoad || (std::fmax(c.x, d.x) > x0 && std::fmin(c.x, d.x) < x1 && std::fmax(c.y, d.y) < y0);
    if (!overRoad) continue;
    std::vector<Point> pts = p.points;
    pts.push_back({p.points.back().x, y1});
    pts.push_back({p.points.front().x, y1});
    polyPath(cr, w, pts);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  return mask;
}

// Colours the masked ground: a grass band on top, earth with soft strata
// below, and a darker rim along the sides of cliffs.
void paintGround(cairo_surface_t* target, cairo_surface_t* mask, const World& w, const Palette& pal) {
  cairo_surface_flush(target);
  unsigned char* dst = cairo_image_surface_get_data(target);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  int ds = cairo_image_surface_get_stride(target), ms = cairo_image_surface_get_stride(mask);
  double scale = std::fmax(0.6, w.k / 40.0);
  int grass = static_cast<int>(std::lround(7 * scale)), grassEdge = grass + static_cast<int>(std::lround(3 * scale));
  auto alpha = [&](int x, int y) -> int {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 255;
    return m[y * ms + x];
  };
  uint32_t grassLight = mix(pal.grass, 0xffffff, 0.12), grassDark = mix(pal.grass, 0x000000, 0.25);
  for (int x = 0; x < kWidth; ++x) {
    int depth = 0;
    for (int y = 0; y < kHeight; ++y) {
      int a = m[y * ms + x];
      depth = a >= 128 ? depth + 1 : 0;
      if (a == 0) continue;
      uint32_t c;
      if (depth <= grass) {
        c = mix(grassLight, pal.grass, depth / double(grass + 1));
      } else if (depth <= grassEdge) {
        c = grassDark;
      } else {
        double wy = (kHeight - y) / w.k;
        double band = 0.5 + 0.5 * std::sin(wy * 2.4 + std::sin(x * 0.012) * 1.3);
        c = mix(pal.earth, mix(pal.earth, 0x000000, 0.22), 0.25 + 0.35 * band);
        c = mix(c, mix(pal.earth, 0x000000, 0.35), std::fmin(1.0, (depth - grassEdge) / 400.0) * 0.5);
        // Cliff sides get a darker rim.
        int rim = static_cast<int>(std::lround(3 * scale));
        for (int d = 1; d <= rim; ++d)
          if (alpha(x - d, y) < 128 || alpha(x + d, y) < 128) {
            c = mix(c, 0x000000, 0.25);
            break;
          }
      }
      uint32_t* px = reinterpret_cast<uint32_t*>(dst + y * ds) + x;
      double t = a / 255.0;
      *px = 0xff000000u | mix(*px & 0xffffff, c, t);
    }
  }
  cairo_surface_mark_dirty(target);
}

// Pebbles and rocks in the earth, only where there is ground.
void stones(cairo_t* cr, cairo_surface_t* mask, const World& w, const Palette& pal, Random& rnd) {
  cairo_push_group(cr);
  double size = std::fmax(4.0, w.k * 0.12);
  for (int i = 0; i < 140; ++i) {
    double x = rnd.range(0, kWidth), y = rnd.range(0, kHeight), r = size * rnd.range(0.5, 1.4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, rnd.range(0.55, 0.8));
    circlePath(cr, 0, 0, r);
    cairo_restore(cr);
    setColor(cr, mix(pal.earth, 0x000000, rnd.range(0.15, 0.3)), 0.55);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_mask_surface(cr, mask, 0, 0);
}

// Grass tufts and a few flowers along the flatter stretches of the ground's top.
void tufts(cairo_t* cr, cairo_surface_t* mask, const World& w, const Palette& pal, Random& rnd) {
  const unsigned char* m = cairo_image_surface_get_data(mask);
  int ms = cairo_image_surface_get_stride(mask);
  auto top = [&](int x) {
    for (int y = 0; y < kHeight; ++y)
      if (m[y * ms + x] >= 128) return y;
    return kHeight;
  };
  double size = std::fmax(3.0, w.k * 0.09);
  uint32_t blade = mix(pal.grass, 0x000000, 0.2);
  for (double fx = rnd.range(4, 20); fx < kWidth - 4; fx += rnd.range(14, 40)) {
    int x = static_cast<int>(fx), y = top(x);
    if (y <= 2 || y >= kHeight - 2 || std::abs(top(x - 3) - y) > 2 || std::abs(top(x + 3) - y) > 2) continue;
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, x + i * size * 0.45, y + 1);
      cairo_line_to(cr, x + i * size * 0.9, y - size * (i == 0 ? 1.4 : 1.0));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::fmax(1.2, size * 0.3));
    setColor(cr, blade);
    cairo_stroke(cr);
    if (rnd.next() < 0.2) {
      circlePath(cr, x + size * 1.6, y - size * 0.9, size * 0.35);
      setColor(cr, rnd.next() < 0.5 ? 0xfff7d6 : 0xffd34d);
      cairo_fill(cr);
    }
  }
}

// The height the approach roads run at, or a third of the way up.
double roadLevel(const Shapes& s, const World& w) {
  double sum = 0;
  int n = 0;
  for (const Poly& p : s.polys)
    if (p.id == "rasto")
      for (const Point& pt : p.points) {
        sum += pt.y;
        ++n;
      }
  return n ? sum / n : (kHeight * 0.33) / w.k;
}

void paintLevel(cairo_t* cr, cairo_surface_t* surface, int level, const Shapes* s) {
  World w;
  if (s && s->width > 0) {
    w.width = s->width;
    w.k = kWidth / s->width;
  }
  const Palette& pal = kPalettes[((level - 1) / 10) % 5];
  Random rnd(static_cast<uint32_t>(level) * 7919u);
  double road = s ? roadLevel(*s, w) : (kHeight * 0.33) / w.k;
  double horizon = std::fmin(kHeight - 40.0, std::fmax(160.0, w.py(road) - 20));
  sky(cr, kWidth, kHeight, pal.skyTop, pal.skyBottom, horizon + 80);
  // The sun stays clear of the hills; where the land rises high there is no
  // room for it (the top 64 points are off screen at zoom 1).
  double sunX = rnd.range(140, 880), sunY = std::fmin(rnd.range(100, 150), horizon - 150);
  if (sunY >= 100) sun(cr, sunX, sunY, 34, pal.sun);
  clouds(cr, kWidth, 90, std::fmax(130.0, horizon - 200), 4, 30, rnd);
  // Something different far off: a town, snowy peaks or wooded hills.
  const bool townLevel = level == 7 || level == 29 || level == 32 || level == 37 || level == 39 || level == 50;
  if (level % 3 == 0 && !townLevel) mountains(cr, kWidth, horizon - 60, 190, mix(pal.farHills, pal.skyTop, 0.25), rnd);
  hills(cr, kWidth, horizon - 110, 50, kHeight, pal.farHills, rnd);
  if (townLevel) town(cr, kWidth, horizon - 40, 120, mix(pal.farHills, pal.nearHills, 0.5), rnd);
  hills(cr, kWidth, horizon - 40, 32, kHeight, pal.nearHills, rnd, townLevel ? 0.0 : 0.7, 22);
  // Rivers run under the road levels; the railways cross deep valleys.
  double floor = kHeight - std::fmax(40.0, 1.2 * w.k);
  if (LevelCatalogue::wayTypeForLevel(level) == 1)
    valley(cr, kWidth, horizon + 40, kHeight, pal.nearHills, rnd);
  else
    water(cr, kWidth, floor, kHeight, pal.water, rnd);
  if (!s) {
    // No description yet: a plain meadow along the bottom.
    Random flat(static_cast<uint32_t>(level));
    hills(cr, kWidth, kHeight - 70, 14, kHeight, pal.grass, flat);
    return;
  }
  cairo_surface_t* mask = groundMask(*s, w);
  paintGround(surface, mask, w, pal);
  stones(cr, mask, w, pal, rnd);
  tufts(cr, mask, w, pal, rnd);
  cairo_surface_destroy(mask);
}

// The level whose terrain picture N shows: levels that share a picture share
// their terrain, and the first of them with a description draws it. A
// picture no level shows keeps its own level's terrain.
int terrainLevel(int picture) {
  for (int level = 1; level <= kLevelCount; ++level)
    if (LevelCatalogue::backgroundNumber(level) == picture && !levelText(level).empty()) return level;
  return picture;
}

}  // namespace

bool writeLevelBackgrounds(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir + "/bgs", ec);
  if (ec) {
    error = "cannot create " + dir + "/bgs: " + ec.message();
    return false;
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    Shapes shapes;
    const int terrain = terrainLevel(level);
    std::string text = levelText(terrain), parseError;
    bool described = !text.empty() && parseShapes(text, shapes, parseError);
    if (!text.empty() && !described) {
      error = "level " + std::to_string(terrain) + ": " + parseError;
      return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(s);
    paintLevel(cr, s, level, described ? &shapes : nullptr);
    cairo_destroy(cr);
    bool ok = writeJpeg(s, dir + "/bgs/bg" + std::to_string(level) + ".jpg", 88, error);
    cairo_surface_destroy(s);
    if (!ok) return false;
  }
  return true;
}

}  // namespace content
