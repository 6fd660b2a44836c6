/*
 * Supplies colours, outlines and finished ornaments for a cairo context. The path helpers only
 * append a closed subpath, so a caller can gather several shapes before one fill or stroke; the
 * colour helpers only replace the source. Ornaments combine the two, and leave their source and
 * line settings on the context afterwards.
 */
#include "paint.h"

#include <cmath>

namespace content {

namespace {
// Shift 16, 8 or 0 picks red, green or blue; 0x22364f with shift 16 gives 34 / 255, about 0.133.
double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xff) / 255.0; }
}  // namespace

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void setVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, channel(top, 16), channel(top, 8), channel(top, 0), alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, channel(bottom, 16), channel(bottom, 8), channel(bottom, 0), alpha);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this drops only ours.
  cairo_pattern_destroy(p);
}

// Blends per channel: t = 0 gives a, t = 1 gives b. Keep t within that range, or a channel can
// spill into its neighbour. Black to white at 0.15 is 38.25, rounded to 38, so 0x262626.
uint32_t mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    double v = channel(a, shift) * (1 - t) + channel(b, shift) * t;
    out |= static_cast<uint32_t>(std::lround(v * 255.0)) << shift;
  }
  return out;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side: 40 x 20 with r = 30 uses 10.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  // Each arc is joined to the previous one by a straight line, which draws the sides.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up, with even ones on the outer radius.
    double a = -M_PI / 2 + rotation + i * M_PI / 5;
    double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void roundButton(cairo_t* cr, double w, double h, uint32_t fill, uint32_t rim) {
  // The margin of 3 leaves room for the shadow: at 100 x 100, r is 47 and the shadow ends at 50 +
  // 3 + 47 = 100.
  double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2 - 3;
  // Soft drop shadow under the disc.
  circlePath(cr, cx + 1.5, cy + 3, r);
  setColor(cr, 0x000000, 0.25);
  cairo_fill(cr);
  circlePath(cr, cx, cy, r);
  setVertical(cr, cy - r, cy + r, mix(fill, color::white, 0.18), mix(fill, color::ink, 0.25));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, r * 0.09);
  setColor(cr, rim);
  cairo_stroke(cr);
  // Glossy highlight on the upper half.
  cairo_save(cr);
  cairo_translate(cr, cx, cy - r * 0.42);
  cairo_scale(cr, 1.0, 0.55);
  circlePath(cr, 0, 0, r * 0.72);
  // The path keeps its squashed shape after the restore, while the fill runs in normal
  // coordinates.
  cairo_restore(cr);
  setColor(cr, color::white, 0.10);
  cairo_fill(cr);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
  circlePath(cr, cx, cy, r);
  setColor(cr, color::goldDark);
  cairo_fill(cr);
  circlePath(cr, cx, cy - r * 0.06, r * 0.94);
  setVertical(cr, cy - r, cy + r, color::goldLight, color::gold);
  cairo_fill(cr);
  circlePath(cr, cx, cy - r * 0.06, r * 0.68);
  cairo_set_line_width(cr, r * 0.1);
  setColor(cr, color::goldDark, 0.7);
  cairo_stroke(cr);
  starPath(cr, cx, cy - r * 0.06, r * 0.42, r * 0.18);
  setColor(cr, color::goldDark, 0.85);
  cairo_fill(cr);
  // Shine.
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.38, cy - r * 0.45);
  cairo_rotate(cr, -0.7);
  cairo_scale(cr, 1.0, 0.45);
  circlePath(cr, 0, 0, r * 0.28);
  cairo_restore(cr);
  setColor(cr, color::white, 0.7);
  cairo_fill(cr);
}

void goldStar(cairo_t* cr, double cx, double cy, double r) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  starPath(cr, cx, cy + r * 0.05, r * 0.95, r * 0.45);
  cairo_set_line_width(cr, r * 0.12);
  setColor(cr, color::goldDark);
  // Stroked first, so the fill covers the inner half of the line and only the outer half shows.
  cairo_stroke_preserve(cr);
  setVertical(cr, cy - r, cy + r, color::goldLight, color::gold);
  cairo_fill(cr);
  starPath(cr, cx - r * 0.05, cy - r * 0.05, r * 0.55, r * 0.24);
  setColor(cr, color::white, 0.25);
  cairo_fill(cr);
}

void panel(cairo_t* cr, double w, double h) {
  double m = 6, r = 30;
  // Shifted 6 down, the shadow's lower edge lands exactly on h.
  roundedRect(cr, m + 2, m + 6, w - 2 * m, h - 2 * m, r);
  setColor(cr, 0x000000, 0.3);
  cairo_fill(cr);
  roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  setVertical(cr, m, h - m, color::navyLight, color::navyDark, 0.96);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColor(cr, color::caption);
  cairo_stroke(cr);
  roundedRect(cr, m + 12, m + 12, w - 2 * m - 24, h - 2 * m - 24, r - 10);
  cairo_set_line_width(cr, 2);
  setColor(cr, color::caption, 0.25);
  cairo_stroke(cr);
}

void strokeOutlined(cairo_t* cr, double width, uint32_t rgb, double outline) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The outline shows on both sides: width 6 with outline 2 strokes 10 dark, then 6 coloured on
  // the same preserved path.
  cairo_set_line_width(cr, width + 2 * outline);
  setColor(cr, color::ink, 0.9);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  setColor(cr, rgb);
  cairo_stroke(cr);
}

}  // namespace content
