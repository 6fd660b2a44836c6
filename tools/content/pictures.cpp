// The menu picture, the popup panel and the fuel ring.
#include "pictures.h"

#include <cmath>
#include <tuple>

#include "jpeg.h"
#include "output_file.h"
#include "paint.h"
#include "scenery.h"

namespace content {

namespace {

template <class Paint>
bool picture(const std::string& path, int w, int h, bool opaque, Paint paint, std::string& error) {
  cairo_surface_t* s = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  paint(cr, w, h);
  cairo_destroy(cr);
  bool ok = opaque ? writeJpeg(s, path, 90, error) : writePngWhole(s, path, error);
  cairo_surface_destroy(s);
  return ok;
}

// Truss silhouette across the river, the game in one picture.
void bridgeSilhouette(cairo_t* cr, double x0, double x1, double deck, double rise, uint32_t rgb) {
  int bays = 6;
  double bay = (x1 - x0) / bays;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, deck);
  cairo_line_to(cr, x1, deck);
  cairo_move_to(cr, x0 + bay / 2, deck - rise);
  cairo_line_to(cr, x1 - bay / 2, deck - rise);
  for (int i = 0; i < bays; ++i) {
    double a = x0 + i * bay;
    cairo_move_to(cr, a, deck);
    cairo_line_to(cr, a + bay / 2, deck - rise);
    cairo_line_to(cr, a + bay, deck);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 7);
  setColor(cr, rgb);
  cairo_stroke(cr);
  for (int i = 0; i <= bays; ++i) {
    circlePath(cr, x0 + i * bay, deck, 6);
    if (i < bays) circlePath(cr, x0 + i * bay + bay / 2, deck - rise, 6);
  }
  setColor(cr, 0xf08a5d);
  cairo_fill(cr);
}

void menuBackground(cairo_t* cr, int w, int h) {
  Random rnd(7);
  double horizon = h * 0.74;
  sky(cr, w, h, 0x15223d, 0x3b5f8f, horizon);
  // Warm glow low on the horizon, behind the hills.
  cairo_pattern_t* glow = cairo_pattern_create_linear(0, horizon - 120, 0, horizon);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.95, 0.62, 0.45, 0.0);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.95, 0.62, 0.45, 0.45);
  cairo_set_source(cr, glow);
  cairo_rectangle(cr, 0, horizon - 120, w, 120);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  for (int i = 0; i < 90; ++i) {
    double x = rnd.range(0, w), y = rnd.range(0, horizon - 140), r = rnd.range(0.8, 2.2);
    circlePath(cr, x, y, r);
    setColor(cr, 0xffffff, rnd.range(0.25, 0.8));
    cairo_fill(cr);
  }
  // A moon high up, clear of the buttons, the level name and the arrows.
  sun(cr, w * 0.74, 130, 26, 0xf4f0dc);
  for (auto [dx, dy, r] : {std::tuple{-8.0, -6.0, 6.0}, std::tuple{9.0, 5.0, 4.5}, std::tuple{-3.0, 11.0, 3.5}}) {
    circlePath(cr, w * 0.74 + dx, 130 + dy, r);
    setColor(cr, 0xd9d3bb, 0.8);
    cairo_fill(cr);
  }
  clouds(cr, w, 120, 250, 4, 34, rnd, 0.22);
  hills(cr, w, horizon - 40, 34, h, 0x2e4b73, rnd);
  hills(cr, w, horizon, 26, h, 0x22395a, rnd, 0.6, 26);
  // River and banks with the bridge.
  water(cr, w, h * 0.86, h, 0x2f6f9a, rnd);
  double deck = h * 0.84;
  cairo_move_to(cr, -2, h);
  cairo_line_to(cr, -2, deck - 4);
  cairo_line_to(cr, w * 0.3, deck - 4);
  cairo_curve_to(cr, w * 0.33, deck + 20, w * 0.33, h * 0.95, w * 0.36, h + 2);
  cairo_close_path(cr);
  cairo_move_to(cr, w + 2, h);
  cairo_line_to(cr, w + 2, deck - 4);
  cairo_line_to(cr, w * 0.7, deck - 4);
  cairo_curve_to(cr, w * 0.67, deck + 20, w * 0.67, h * 0.95, w * 0.64, h + 2);
  cairo_close_path(cr);
  setColor(cr, 0x182a44);
  cairo_fill(cr);
  bridgeSilhouette(cr, w * 0.3, w * 0.7, deck, 46, 0x8a5a34);
}

// Popup and help page panel.
void helpPanel(cairo_t* cr, int w, int h) { panel(cr, w, h); }

// The fuel ring drawn over the play button. White, so the game's tint is
// its colour; the game sweeps it radially from 12 o'clock.
void fuelRing(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, outer = w / 2.0 - 4, inner = w / 2.0 - 32;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
  setColor(cr, 0xffffff);
  cairo_fill(cr);
  circlePath(cr, cx, cy, outer - 4);
  cairo_set_line_width(cr, 3);
  setColor(cr, 0xffffff, 0.0);
  cairo_stroke(cr);
  // Light edge lines keep the ring crisp on any tint.
  for (double r : {outer - 1.5, inner + 1.5}) {
    circlePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 3);
    setColor(cr, 0xd8dde3);
    cairo_stroke(cr);
  }
  (void)h;
}

}  // namespace

bool writePictures(const std::string& dir, std::string& error) {
  return picture(dir + "/background.jpg", 1024, 576, true, menuBackground, error) &&
         picture(dir + "/helpBg2.png", 920, 500, false, helpPanel, error) &&
         picture(dir + "/fuelover.png", 300, 300, false, fuelRing, error);
}

}  // namespace content
