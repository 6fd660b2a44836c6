// Beams, joints and editor markers. Beam pictures are plain bands along their
// length so they look the same however far the game stretches them.
#include <cmath>

#include "atlas.h"
#include "paint.h"

namespace content {

namespace {

struct Band {
  double from;  // fraction of the height, from the top
  double to;
  uint32_t top;
  uint32_t bottom;
};

void bands(cairo_t* cr, int w, int h, std::initializer_list<Band> list) {
  for (const Band& b : list) {
    double y0 = b.from * h, y1 = b.to * h;
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    setVertical(cr, y0, y1, b.top, b.bottom);
    cairo_fill(cr);
  }
}

void line(cairo_t* cr, int w, double y, double width, uint32_t rgb, double alpha = 1.0) {
  cairo_rectangle(cr, 0, y - width / 2, w, width);
  setColor(cr, rgb, alpha);
  cairo_fill(cr);
}

// A dark edge top and bottom, shared by every beam. No end caps: roads are
// laid end to end, and joints cover the ends of beams.
void edges(cairo_t* cr, int w, int h, uint32_t rgb) {
  line(cr, w, 1.25, 2.5, rgb);
  line(cr, w, h - 1.25, 2.5, rgb);
}

void wood(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 1, color::woodLight, color::wood}});
  line(cr, w, h * 0.36, 1.2, color::woodDark, 0.45);
  line(cr, w, h * 0.64, 1.2, color::woodDark, 0.45);
  line(cr, w, h * 0.18, 2, color::white, 0.25);
  edges(cr, w, h, color::woodDark);
}

void steel(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 0.5, 0xdfe6ee, color::steel}, {0.5, 1, color::steel, 0x7d8a98}});
  line(cr, w, h * 0.3, 1.5, color::white, 0.6);
  edges(cr, w, h, color::steelDark);
}

void roadDeck(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 0.34, 0x5d626c, color::asphalt}, {0.34, 0.44, 0xe9e4d6, 0xd5cfbf}, {0.44, 1, 0x8f9caa, 0x6b7785}});
  line(cr, w, h * 0.1, 1.5, color::white, 0.25);
  line(cr, w, h * 0.72, 1.2, color::steelDark, 0.5);
  edges(cr, w, h, color::ink);
}

void groundRoad(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 0.34, 0x5d626c, color::asphalt}, {0.34, 0.44, 0xe9e4d6, 0xd5cfbf}, {0.44, 1, 0xb08a5e, 0x8c6a45}});
  line(cr, w, h * 0.1, 1.5, color::white, 0.25);
  line(cr, w, h * 0.7, 1.2, color::earthDark, 0.4);
  edges(cr, w, h, color::ink);
}

void railDeck(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 0.2, 0xe3e9ef, 0x9aa6b3}, {0.2, 0.46, 0x8a5a34, 0x6d4426}, {0.46, 1, 0x8f9caa, 0x6b7785}});
  line(cr, w, h * 0.2, 1.5, color::ink, 0.6);
  line(cr, w, h * 0.73, 1.2, color::steelDark, 0.5);
  edges(cr, w, h, color::ink);
}

void groundRail(cairo_t* cr, int w, int h) {
  bands(cr, w, h, {{0, 0.2, 0xe3e9ef, 0x9aa6b3}, {0.2, 0.46, 0x8a5a34, 0x6d4426}, {0.46, 1, 0xa8a195, 0x857d70}});
  line(cr, w, h * 0.2, 1.5, color::ink, 0.6);
  line(cr, w, h * 0.7, 1.2, color::earthDark, 0.4);
  edges(cr, w, h, color::ink);
}

void anchorPoint(cairo_t* cr, int w, int h) {
  double c = w / 2.0, r = std::fmin(w, h) / 2.0 - 1.5;
  circlePath(cr, c, h / 2.0, r);
  setColor(cr, color::ink);
  cairo_fill(cr);
  circlePath(cr, c, h / 2.0, r * 0.78);
  setVertical(cr, h / 2.0 - r, h / 2.0 + r, 0xff8a5c, 0xd9482f);
  cairo_fill(cr);
  circlePath(cr, c, h / 2.0, r * 0.3);
  setColor(cr, color::cream);
  cairo_fill(cr);
}

void gridDot(cairo_t* cr, int w, int h) {
  circlePath(cr, w / 2.0, h / 2.0, w / 2.0 - 1);
  setColor(cr, color::navy, 0.45);
  cairo_fill(cr);
  circlePath(cr, w / 2.0, h / 2.0, w / 2.0 - 3.5);
  setColor(cr, color::white, 0.9);
  cairo_fill(cr);
}

// The preview is tinted yellow, white or red by the editor, so it is drawn in
// light greys only; the editor shows as much of its width as the beam is long.
void preview(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, color::white, 0.55);
  cairo_fill(cr);
  line(cr, w, 2, 4, color::white, 0.95);
  line(cr, w, h - 2, 4, color::white, 0.95);
  line(cr, w, h / 2.0, 2, color::white, 0.8);
}

void cursor(cairo_t* cr, int w, int h) {
  double c = w / 2.0, r = w / 2.0 - 4;
  circlePath(cr, c, h / 2.0, r);
  setColor(cr, color::white, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 7);
  setColor(cr, color::ink, 0.7);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColor(cr, color::white);
  cairo_stroke(cr);
  circlePath(cr, c, h / 2.0, 4);
  setColor(cr, color::white);
  cairo_fill(cr);
}

// The stress view lays this over a beam and tints it along its scale, so it
// is a plain light band with soft edges.
void stressBand(cairo_t* cr, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, color::white, 0.9);
  cairo_fill(cr);
  line(cr, w, 1.5, 3, color::ink, 0.6);
  line(cr, w, h - 1.5, 3, color::ink, 0.6);
}

// Over 80 % of the limit: heavy edges and dark stripes across, so the warning
// needs no colour to be seen. Not tinted.
void stressWarning(cairo_t* cr, int w, int h) {
  line(cr, w, 3.5, 7, color::ink, 0.95);
  line(cr, w, h - 3.5, 7, color::ink, 0.95);
  for (double x = -h; x < w + h; x += 16) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h, 0);
  }
  cairo_set_line_width(cr, 4);
  setColor(cr, color::ink, 0.8);
  cairo_stroke(cr);
}

// Marks the first pin that broke; magenta, a colour the stress scale (dark
// blue through grey to yellow) never takes.
void breakRing(cairo_t* cr, int w, int h) {
  const double c = w / 2.0, r = std::fmin(w, h) / 2.0 - 6;
  circlePath(cr, c, h / 2.0, r);
  cairo_set_line_width(cr, 10);
  setColor(cr, color::white);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColor(cr, 0xe6198c);
  cairo_stroke(cr);
}

}  // namespace

std::vector<Frame> worldFrames() {
  return {
      {"bridge.png", 128, 32, wood},
      {"steel.png", 128, 16, steel},
      {"roadway.png", 128, 32, roadDeck},
      {"road.png", 128, 32, groundRoad},
      {"railway.png", 128, 32, railDeck},
      {"track.png", 128, 32, groundRail},
      // Beam end markers are scaled by 0.6 / 50 per point, so the marker is 50 wide.
      {"anchorpt.png", 50, 50, anchorPoint},
      {"grid.png", 16, 16, gridDot},
      // The editor shows as much of it as the drag is long: wider than the
      // screen's diagonal, so even a wild drag never shows a neighbour.
      {"draw.png", 1200, 24, preview},
      {"cursor.png", 48, 48, cursor},
      {"stress.png", 128, 32, stressBand},
      {"stresshot.png", 128, 32, stressWarning},
      {"breakring.png", 64, 64, breakRing},
  };
}

}  // namespace content
