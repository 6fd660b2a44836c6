/*
 * Paints landscape layers, each over whatever the context already holds, so callers work from the
 * sky forwards. The varied layers share the caller's Random by reference, and every draw moves its
 * state on. Adding, removing or reordering a draw therefore changes not only that layer but also
 * those painted after it with the same generator.
 */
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
  // The glow begins inside the disc, so no gap shows at its rim: for r = 26 it fades from 20.8 out
  // to 83.2.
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
  // Puff entries are x offset, y offset and radius in units of size: at size 34 the first sits
  // 30.6 left and 5.1 down, with radius 15.3.
  for (const auto& p : puffs) circlePath(cr, x + p[0] * size, y + p[1] * size, p[2] * size);
  roundedRect(cr, x - 1.25 * size, y, 2.6 * size, 0.55 * size, 0.27 * size);
  // Overlapping puffs merge under the winding rule; even-odd would cut holes where two cross.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The shape is drawn opaque in a group, then laid down once at alpha, so the cloud fades as a
  // whole.
  cairo_push_group(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void clouds(cairo_t* cr, double w, double yMin, double yMax, int count, double scale, Random& rnd, double alpha) {
  for (int i = 0; i < count; ++i) {
    // Each cloud stays in its own slot of w / count, which spreads them out: for w = 1024 and
    // count = 4, the second lands between 281.6 and 486.4.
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
    // The weights add up to 1, so the crest stays within amplitude of crestY: 400 with 34 keeps it
    // between 366 and 434.
    return crestY - amplitude * (0.55 * std::sin(f1 * t + p1) + 0.3 * std::sin(f2 * t + p2) + 0.15 * std::sin(f3 * t + p3));
  };
  cairo_new_path(cr);
  cairo_move_to(cr, -2, bottom + 2);
  // The outline runs 2 past the image on both sides, so no edge of the shape shows.
  for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, crest(x));
  cairo_line_to(cr, w + 2, bottom + 2);
  cairo_close_path(cr);
  // Deeper down the hills fall into shade, so valleys read as far below.
  setVertical(cr, crestY - amplitude, bottom, rgb, mix(rgb, 0x1b3a4a, 0.35));
  cairo_fill(cr);
  // Treeless hills leave here after exactly six draws from rnd.
  if (treeChance <= 0) return;
  // Round trees along the crest, in the hill's own colour, slightly darker.
  for (double x = rnd.range(0, 30); x < w; x += treeSize * rnd.range(1.2, 3.0)) {
    if (rnd.next() > treeChance) continue;
    // The trunk's foot ends 0.4 s below the crest, so it stays rooted where the ground slopes.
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

void valley(cairo_t* cr, double w, double top, double bottom, uint32_t rgb, Random& rnd) {
  // The hills fade down into blue shade, so the floor reads as far below.
  uint32_t deep = mix(rgb, 0x1b2f45, 0.45);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, bottom);
  double r = ((deep >> 16) & 0xff) / 255.0, g = ((deep >> 8) & 0xff) / 255.0, b = (deep & 0xff) / 255.0;
  // Same colour at both stops, only the alpha rises, so the hills behind stay visible at the top.
  cairo_pattern_add_color_stop_rgba(shade, 0, r, g, b, 0.0);
  cairo_pattern_add_color_stop_rgba(shade, 1, r, g, b, 0.9);
  cairo_rectangle(cr, 0, top, w, bottom - top);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  uint32_t pine = mix(rgb, 0x12243a, 0.45);
  for (double x = rnd.range(-10, 10); x < w + 20; x += rnd.range(12, 26)) {
    // Pines are 14.6 to 30.2 wide but 12 to 26 apart, so many overlap; they share one path and one
    // fill.
    double hgt = rnd.range(26, 54), base = bottom + 4, half = hgt * 0.28;
    cairo_move_to(cr, x, base - hgt);
    cairo_line_to(cr, x + half, base);
    cairo_line_to(cr, x - half, base);
    cairo_close_path(cr);
  }
  setColor(cr, pine);
  cairo_fill(cr);
  // Mist over the treetops.
  cairo_rectangle(cr, 0, bottom - 70, w, 70);
  cairo_pattern_t* mist = cairo_pattern_create_linear(0, bottom - 70, 0, bottom);
  cairo_pattern_add_color_stop_rgba(mist, 0, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(mist, 1, 1, 1, 1, 0.22);
  cairo_set_source(cr, mist);
  cairo_fill(cr);
  cairo_pattern_destroy(mist);
}

void mountains(cairo_t* cr, double w, double baseY, double height, uint32_t rgb, Random& rnd) {
  for (double x = rnd.range(-80, 0); x < w + 80;) {
    double half = rnd.range(90, 170), peak = height * rnd.range(0.6, 1.0);
    double px = x + half, py = baseY - peak;
    cairo_move_to(cr, x, baseY + 2);
    cairo_line_to(cr, px, py);
    cairo_line_to(cr, x + 2 * half, baseY + 2);
    cairo_close_path(cr);
    setColor(cr, rgb);
    cairo_fill(cr);
    // Snow cap: the top fifth, with a soft zigzag lower edge.
    double capY = py + peak * 0.22, capHalf = half * 0.22;
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, px + capHalf, capY);
    cairo_line_to(cr, px + capHalf * 0.35, capY - peak * 0.05);
    cairo_line_to(cr, px, capY + peak * 0.02);
    cairo_line_to(cr, px - capHalf * 0.4, capY - peak * 0.05);
    cairo_line_to(cr, px - capHalf, capY);
    cairo_close_path(cr);
    setColor(cr, mix(rgb, 0xffffff, 0.75));
    cairo_fill(cr);
    // The step is shorter than the mountain's full width of 2 * half, so neighbours overlap
    // without a gap.
    x += half * rnd.range(1.1, 1.7);
  }
}

void town(cairo_t* cr, double w, double baseY, double height, uint32_t rgb, Random& rnd) {
  for (double x = rnd.range(-20, 0); x < w + 20;) {
    double bw = rnd.range(26, 60), bh = height * rnd.range(0.3, 1.0);
    // The extra 4 of height pushes the lower rounded corners below baseY.
    roundedRect(cr, x, baseY - bh, bw, bh + 4, 3);
    setColor(cr, rgb);
    cairo_fill(cr);
    // A few lit windows.
    for (double wy = baseY - bh + 8; wy < baseY - 8; wy += 12)
      for (double wx = x + 6; wx < x + bw - 8; wx += 10)
        if (rnd.next() < 0.35) cairo_rectangle(cr, wx, wy, 4, 5);
    setColor(cr, mix(rgb, 0xffffff, 0.45));
    cairo_fill(cr);
    x += bw + rnd.range(2, 14);
  }
}

}  // namespace content
