#include "scenery.h"

#include <cmath>
#include <vector>

#include "paint.h"

namespace content {

void sky(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, double horizon) {
  cairo_rectangle(cr, 0, 0, w, h);
  setVertical(cr, 0, horizon, top, bottom);
  cairo_fill(cr);
  if (horizon < h) {
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    setColor(cr, bottom);
    cairo_fill(cr);
  }
}

void sun(cairo_t* cr, double x, double y, double r, uint32_t rgb) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 3.2);
  double cr0 = ((rgb >> 16) & 0xff) / 255.0, cg = ((rgb >> 8) & 0xff) / 255.0, cb = (rgb & 0xff) / 255.0;
  cairo_pattern_add_color_stop_rgba(glow, 0, cr0, cg, cb, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, cr0, cg, cb, 0.0);
  cairo_set_source(cr, glow);
  circlePath(cr, x, y, r * 3.2);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  circlePath(cr, x, y, r);
  setColor(cr, rgb);
  cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double size, double alpha) {
  cairo_new_path(cr);
  const double puffs[][3] = {{-0.9, 0.15, 0.45}, {-0.35, -0.2, 0.6}, {0.3, -0.3, 0.7}, {0.9, 0.05, 0.5}, {0.1, 0.2, 0.55}};
  for (const auto& p : puffs) circlePath(cr, x + p[0] * size, y + p[1] * size, p[2] * size);
  roundedRect(cr, x - 1.25 * size, y, 2.6 * size, 0.55 * size, 0.27 * size);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_push_group(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void clouds(cairo_t* cr, double w, double yMin, double yMax, int count, double scale, Random& rnd, double alpha) {
  for (int i = 0; i < count; ++i) {
    double x = (i + rnd.range(0.1, 0.9)) * w / count;
    cloud(cr, x, rnd.range(yMin, yMax), scale * rnd.range(0.7, 1.3), alpha * rnd.range(0.55, 0.85));
  }
}

void hills(cairo_t* cr, double w, double crestY, double amplitude, double bottom, uint32_t rgb, Random& rnd,
           double treeChance, double treeSize) {
  double f1 = rnd.range(1.2, 2.2), f2 = rnd.range(2.5, 4.5), f3 = rnd.range(5.0, 8.0);
  double p1 = rnd.range(0, 6.28), p2 = rnd.range(0, 6.28), p3 = rnd.range(0, 6.28);
  auto crest = [&](double x) {
    double t = x / w * 2 * M_PI;
    return crestY - amplitude * (0.55 * std::sin(f1 * t + p1) + 0.3 * std::sin(f2 * t + p2) + 0.15 * std::sin(f3 * t + p3));
  };
  cairo_new_path(cr);
  cairo_move_to(cr, -2, bottom + 2);
  for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, crest(x));
  cairo_line_to(cr, w + 2, bottom + 2);
  cairo_close_path(cr);
  // Deeper down the hills fall into shade, so valleys read as far below.
  setVertical(cr, crestY - amplitude, bottom, rgb, mix(rgb, 0x1b3a4a, 0.35));
  cairo_fill(cr);
  if (treeChance <= 0) return;
  // Round trees along the crest, in the hill's own colour, slightly darker.
  for (double x = rnd.range(0, 30); x < w; x += treeSize * rnd.range(1.2, 3.0)) {
    if (rnd.next() > treeChance) continue;
    double s = treeSize * rnd.range(0.7, 1.2), y = crest(x) + s * 0.3;
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.6, s * 0.16, s * 0.7);
    circlePath(cr, x, y - s * 0.9, s * 0.5);
    circlePath(cr, x - s * 0.25, y - s * 0.6, s * 0.35);
    circlePath(cr, x + s * 0.25, y - s * 0.6, s * 0.35);
    setColor(cr, mix(rgb, 0x000000, 0.12));
    cairo_fill(cr);
  }
}

void water(cairo_t* cr, double w, double top, double bottom, uint32_t rgb, Random& rnd) {
  cairo_rectangle(cr, 0, top, w, bottom - top);
  setVertical(cr, top, bottom, mix(rgb, 0xffffff, 0.15), mix(rgb, 0x000000, 0.25));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, top, w, 3);
  setColor(cr, 0xffffff, 0.45);
  cairo_fill(cr);
  // Short glints on the surface.
  for (int i = 0; i < static_cast<int>(w / 22); ++i) {
    double x = rnd.range(0, w), y = rnd.range(top + 8, bottom - 4), len = rnd.range(10, 34);
    roundedRect(cr, x, y, len, 2.5, 1.2);
    setColor(cr, 0xffffff, rnd.range(0.15, 0.4));
    cairo_fill(cr);
  }
}

}  // namespace content
