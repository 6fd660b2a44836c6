// Pictures of the help pages and the result panel.
#include <cmath>

#include "atlas.h"
#include "paint.h"

namespace content {

namespace {

// A little landscape with a bridge, framed like the phone's screen. zoom > 1
// shows the middle of it larger; shift moves the view.
void miniScene(cairo_t* cr, double x, double y, double w, double h, double zoom, double shift) {
  // The save here and the restore near the end confine the clip, the shift and the zoom to the
  // picture inside the frame.
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, 14);
  cairo_clip_preserve(cr);
  setVertical(cr, y, y + h, 0x8fd0f5, 0xd6f0ff);
  cairo_fill(cr);
  // The origin becomes the middle of the bridge deck, so zooming grows the scene around that
  // point. The shift is applied before the scale and therefore counts in frame pixels: 40 moves
  // the view by 40 at any zoom.
  cairo_translate(cr, x + w / 2 + shift, y + h * 0.62);
  cairo_scale(cr, zoom, zoom);
  // Banks.
  cairo_move_to(cr, -200, 0);
  cairo_line_to(cr, -48, 0);
  cairo_line_to(cr, -40, 60);
  cairo_line_to(cr, -200, 60);
  cairo_close_path(cr);
  cairo_move_to(cr, 200, 0);
  cairo_line_to(cr, 48, 0);
  cairo_line_to(cr, 40, 60);
  cairo_line_to(cr, 200, 60);
  cairo_close_path(cr);
  setColor(cr, color::earth);
  cairo_fill(cr);
  cairo_rectangle(cr, -200, -3, 152, 6);
  cairo_rectangle(cr, 48, -3, 152, 6);
  setColor(cr, color::grassDark);
  cairo_fill(cr);
  // Truss.
  cairo_move_to(cr, -48, 0);
  cairo_line_to(cr, 48, 0);
  cairo_move_to(cr, -48, 0);
  cairo_line_to(cr, -16, -22);
  cairo_line_to(cr, 16, -22);
  cairo_line_to(cr, 48, 0);
  cairo_move_to(cr, -16, -22);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 16, -22);
  strokeOutlined(cr, 4, color::wood, 1.2);
  // The x value picks the height: joints at -16 and 16 sit on the top chord at -22, the others on
  // the deck at 0. The exact comparison works because the values come straight from this list.
  for (double px : {-48.0, 0.0, 48.0, -16.0, 16.0}) {
    circlePath(cr, px, px == -16.0 || px == 16.0 ? -22 : 0, 3);
    setColor(cr, 0xe4593f);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The border is drawn after the restore so that it is neither clipped to half its width nor
  // thickened by the zoom.
  roundedRect(cr, x, y, w, h, 14);
  cairo_set_line_width(cr, 5);
  setColor(cr, color::caption);
  cairo_stroke(cr);
}

void fingertip(cairo_t* cr, double x, double y) {
  circlePath(cr, x, y, 13);
  setColor(cr, color::white, 0.35);
  cairo_fill(cr);
  circlePath(cr, x, y, 8);
  setColor(cr, color::white);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, color::ink, 0.8);
  cairo_stroke(cr);
}

// Each barb goes 12 back from the tip, turned 0.6 radians to either side of the line. For a line
// from (160, 100) to (70, 100) the angle is pi, and the barbs start near (80, 93) and (80, 107).
void arrowLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
  double a = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_move_to(cr, x1 - 12 * std::cos(a - 0.6), y1 - 12 * std::sin(a - 0.6));
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x1 - 12 * std::cos(a + 0.6), y1 - 12 * std::sin(a + 0.6));
  strokeOutlined(cr, 5, color::gold, 1.5);
}

// Two fingers move apart along a diagonal. The arrows come first so that the fingertips cover
// their tails.
void zoomGesture(cairo_t* cr, int w, int h) {
  miniScene(cr, 6, 6, w - 12, h - 12, 1.0, 0);
  double cx = w / 2.0, cy = h / 2.0;
  arrowLine(cr, cx - 16, cy + 16, cx - 62, cy + 56);
  arrowLine(cr, cx + 16, cy - 16, cx + 62, cy - 56);
  fingertip(cr, cx - 16, cy + 16);
  fingertip(cr, cx + 16, cy - 16);
}

void zoomResult(cairo_t* cr, int w, int h) { miniScene(cr, 6, 6, w - 12, h - 12, 2.2, 0); }

// The arrow runs 90 to the left, from cx + 40 to cx - 50. panResult shows the same scene moved by
// the same 90, from shift 40 to -50, so the zoom, the two shifts and the arrow have to change
// together.
void panGesture(cairo_t* cr, int w, int h) {
  miniScene(cr, 6, 6, w - 12, h - 12, 1.6, 40);
  double cx = w / 2.0, cy = h / 2.0;
  arrowLine(cr, cx + 40, cy, cx - 50, cy);
  fingertip(cr, cx + 40, cy);
}

void panResult(cairo_t* cr, int w, int h) { miniScene(cr, 6, 6, w - 12, h - 12, 1.6, -50); }

void strongAndWeak(cairo_t* cr, int w, int h) {
  // Two small bridges: triangles hold, squares fold.
  for (int side = 0; side < 2; ++side) {
    // With a width of 620 the card centres fall at 150 and 470.
    double cx = w / 2.0 + (side == 0 ? -160 : 160), base = h - 36;
    roundedRect(cr, cx - 140, 6, 280, h - 12, 14);
    setVertical(cr, 6, h - 6, 0x8fd0f5, 0xd6f0ff);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, color::caption);
    cairo_stroke(cr);
    // The banks stop 2.5 inside the card's edge, at 137.5 instead of 140, so they don't paint over
    // the inner half of the 5 wide border.
    cairo_rectangle(cr, cx - 137.5, base, 27.5, h - 8.5 - base);
    cairo_rectangle(cr, cx + 110, base, 27.5, h - 8.5 - base);
    setColor(cr, color::earth);
    cairo_fill(cr);
    double x0 = cx - 110, x1 = cx + 110, top = base - 62;
    cairo_new_path(cr);
    if (side == 0) {
      cairo_move_to(cr, x0, base);
      cairo_line_to(cr, x1, base);
      for (int i = 0; i < 4; ++i) {
        // Four triangles, each 55 wide, fill the span of 220 exactly.
        double a = x0 + i * 55, b = a + 55;
        cairo_move_to(cr, a, base);
        cairo_line_to(cr, a + 27.5, top);
        cairo_line_to(cr, b, base);
      }
      cairo_move_to(cr, x0 + 27.5, top);
      cairo_line_to(cr, x1 - 27.5, top);
    } else {
      double sag = 22;
      cairo_move_to(cr, x0, base);
      cairo_curve_to(cr, x0 + 70, base + sag, x1 - 70, base + sag, x1, base);
      for (int i = 0; i <= 4; ++i) {
        // The posts sink with the deck, most in the middle: dy is 0, 14, 19.8, 14 and 0 for the
        // five posts. Their tops also lean 8 to the right, which makes the squares look folded.
        double x = x0 + i * 55, dy = std::sin(i * M_PI / 4) * sag * 0.9;
        cairo_move_to(cr, x, base + dy);
        cairo_line_to(cr, x + 8, top + dy);
      }
      cairo_move_to(cr, x0 + 8, top);
      cairo_curve_to(cr, x0 + 70, top + sag, x1 - 70, top + sag, x1 + 8, top);
    }
    strokeOutlined(cr, 6, color::wood, 1.5);
  }
}

void missing(cairo_t* cr, int w, int h) {
  // A broken bridge with the truck tipping into the gap.
  double base = h * 0.55;
  cairo_rectangle(cr, 0, base, 36, h - base);
  cairo_rectangle(cr, w - 36, base, 36, h - base);
  setColor(cr, color::earth);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, base - 4, 36, 6);
  cairo_rectangle(cr, w - 36, base - 4, 36, 6);
  setColor(cr, color::grassDark);
  cairo_fill(cr);
  // The two broken deck ends hang into the gap at different lengths and do not meet.
  cairo_move_to(cr, 36, base);
  cairo_line_to(cr, 66, base + 34);
  cairo_move_to(cr, w - 36, base);
  cairo_line_to(cr, w - 62, base + 40);
  strokeOutlined(cr, 7, color::wood, 1.5);
  cairo_save(cr);
  // The truck is drawn around its own origin and then tipped by about 31 degrees. Positive angles
  // turn clockwise on screen, so the cab end on the right goes down.
  cairo_translate(cr, w / 2.0 + 4, base + 18);
  cairo_rotate(cr, 0.55);
  roundedRect(cr, -30, -26, 60, 30, 6);
  cairo_set_line_width(cr, 4);
  setColor(cr, color::ink);
  // The outline goes first and the fill covers its inner half, leaving 2 of the 4 visible.
  cairo_stroke_preserve(cr);
  setColor(cr, 0xf5b335);
  cairo_fill(cr);
  roundedRect(cr, 4, -44, 24, 20, 5);
  setColor(cr, color::ink);
  cairo_stroke_preserve(cr);
  setColor(cr, 0xf5b335);
  cairo_fill(cr);
  for (double x : {-18.0, 18.0}) {
    circlePath(cr, x, 6, 10);
    setColor(cr, 0x2b2f36);
    cairo_fill(cr);
    circlePath(cr, x, 6, 4);
    setColor(cr, 0xcfd6de);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Exclamation badge.
  circlePath(cr, w - 28, 28, 22);
  setColor(cr, color::red);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColor(cr, color::white);
  cairo_stroke(cr);
  roundedRect(cr, w - 31, 14, 6, 18, 3);
  circlePath(cr, w - 28, 39, 3.5);
  setColor(cr, color::white);
  cairo_fill(cr);
}

}  // namespace

// The sizes belong to the drawings: strongAndWeak's cards reach 300 to each side of the middle, so
// a frame narrower than about 605 would cut their borders.
std::vector<Frame> helpFrames() {
  return {
      {"helpConcept.png", 620, 170, strongAndWeak},
      {"helpZoom1.png", 240, 200, zoomResult},
      {"helpZoom2.png", 240, 200, zoomGesture},
      {"helpPan1.png", 240, 200, panGesture},
      {"helpPan2.png", 240, 200, panResult},
      {"helpMissing.png", 170, 160, missing},
  };
}

}  // namespace content
