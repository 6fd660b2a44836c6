// The desktop icon: a wooden truss over water on a rounded navy tile, the
// game in one glance. Drawn per size rather than scaled, so the small ones
// keep whole-pixel lines.
#include "icons.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "output_file.h"
#include "paint.h"

namespace content {

namespace {

void paintIcon(cairo_t* cr, double s) {
  roundedRect(cr, 0, 0, s, s, s * 0.18);
  setVertical(cr, 0, s, color::navyLight, color::navyDark);
  cairo_fill_preserve(cr);
  cairo_clip(cr);

  // Water below the deck, banks on both sides.
  const double deck = s * 0.58;
  setVertical(cr, deck, s, 0x3d7fc0, 0x1f4f86);
  cairo_rectangle(cr, 0, deck + s * 0.06, s, s);
  cairo_fill(cr);
  setColor(cr, color::earth);
  cairo_rectangle(cr, 0, deck, s * 0.16, s);
  cairo_rectangle(cr, s * 0.84, deck, s * 0.16, s);
  cairo_fill(cr);
  setColor(cr, color::grass);
  cairo_rectangle(cr, 0, deck - s * 0.02, s * 0.16, s * 0.04);
  cairo_rectangle(cr, s * 0.84, deck - s * 0.02, s * 0.16, s * 0.04);
  cairo_fill(cr);

  // The truss: top chord, deck and alternating diagonals between them.
  const double x0 = s * 0.14, x1 = s * 0.86, rise = s * 0.22;
  const int bays = 4;
  const double bay = (x1 - x0) / bays;
  const double line = std::max(1.0, s * 0.045);
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + bay, deck - rise);
  cairo_line_to(cr, x1 - bay, deck - rise);
  for (int i = 0; i < bays; ++i) {
    const double a = x0 + i * bay, b = a + bay;
    if (i == 0) {
      cairo_move_to(cr, a, deck);
      cairo_line_to(cr, b, deck - rise);
    } else if (i == bays - 1) {
      cairo_move_to(cr, a, deck - rise);
      cairo_line_to(cr, b, deck);
    } else {
      cairo_move_to(cr, a, deck - rise);
      cairo_line_to(cr, a, deck);
      cairo_line_to(cr, b, deck - rise);
    }
  }
  cairo_move_to(cr, x1 - bay, deck - rise);
  cairo_line_to(cr, x1 - bay, deck);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeOutlined(cr, line, color::wood, std::max(0.5, line * 0.35));

  // The road deck, with a pin at every joint where the picture is big enough.
  cairo_new_path(cr);
  cairo_move_to(cr, x0, deck);
  cairo_line_to(cr, x1, deck);
  strokeOutlined(cr, line * 1.3, color::asphalt, std::max(0.5, line * 0.3));
  if (s >= 48) {
    for (int i = 0; i <= bays; ++i) {
      circlePath(cr, x0 + i * bay, deck, line * 0.55);
      setColor(cr, color::steel);
      cairo_fill(cr);
    }
  }
}

}  // namespace

bool writeIcons(const std::string& dir, const std::vector<int>& sizes, std::string& error) {
  for (int size : sizes) {
    if (size < 8 || size > 1024) {
      error = "an icon size must be 8 to 1024 pixels, not " + std::to_string(size);
      return false;
    }
    const std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create " + folder + ": " + ec.message();
      return false;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    paintIcon(cr, size);
    cairo_destroy(cr);
    const bool written = writePngWhole(s, folder + "/spanwright.png", error);
    cairo_surface_destroy(s);
    if (!written) return false;
  }
  return true;
}

}  // namespace content
