// Buttons, stars, coins, locks, arrows and panels of the menus and the HUD.
#include <cmath>

#include "atlas.h"
#include "paint.h"

namespace content {

namespace {

// Icons are drawn white on the round buttons, with a thin dark edge.
void iconFill(cairo_t* cr) {
  // The dark line is stroked first and the white fill then covers its inner half, so 1.5 of the 3
  // shows around the shape. The final fill uses up the caller's path, so an icon of several parts
  // calls this once for each part that needs an edge of its own.
  setColor(cr, color::ink, 0.5);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, color::white);
  cairo_fill(cr);
}

// For open lines, where iconFill would fill the area between the ends. The width is in frame
// pixels, so callers multiply it by their own scale.
void iconStroke(cairo_t* cr, double width) { strokeOutlined(cr, width, color::white, 1.5); }

// A navy plaque with round ends, a soft shadow and a coloured rim.
void plaque(cairo_t* cr, int w, int h, uint32_t rim) {
  // The shadow ends 3 further right and 3 further down than the plaque painted over it, and only
  // that strip stays visible. A radius of half the height makes the ends half circles.
  roundedRect(cr, 3, 6, w - 6, h - 10, (h - 10) / 2.0);
  setColor(cr, 0x000000, 0.25);
  cairo_fill(cr);
  roundedRect(cr, 2, 3, w - 8, h - 10, (h - 10) / 2.0);
  setVertical(cr, 3, h - 7, color::navyLight, color::navyDark);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, rim);
  cairo_stroke(cr);
}

void homeButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  // Icon offsets are written for a button 100 wide, and s converts them: at 96 wide, 26 becomes
  // about 25. The scale comes from the width alone, so these buttons are meant to be square. The
  // house reaches 26 up but only 22 down, and the extra 2 on cy evens that out.
  double cx = w / 2.0, cy = h / 2.0 + 2, s = w / 100.0;
  cairo_move_to(cr, cx - 26 * s, cy - 2 * s);
  cairo_line_to(cr, cx, cy - 26 * s);
  cairo_line_to(cr, cx + 26 * s, cy - 2 * s);
  cairo_line_to(cr, cx + 18 * s, cy - 2 * s);
  cairo_line_to(cr, cx + 18 * s, cy + 22 * s);
  // The doorway is a notch in the outline, not a shape painted on top, so the button's own face
  // shows through it.
  cairo_line_to(cr, cx + 6 * s, cy + 22 * s);
  cairo_line_to(cr, cx + 6 * s, cy + 8 * s);
  cairo_line_to(cr, cx - 6 * s, cy + 8 * s);
  cairo_line_to(cr, cx - 6 * s, cy + 22 * s);
  cairo_line_to(cr, cx - 18 * s, cy + 22 * s);
  cairo_line_to(cr, cx - 18 * s, cy - 2 * s);
  cairo_close_path(cr);
  iconFill(cr);
}

void undoButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0 + 3, cy = h / 2.0 + 2, s = w / 100.0, r = 19 * s;
  // Three quarters round, over the top, ending in a head that points back down.
  cairo_new_path(cr);
  // Cairo angles grow clockwise on screen. The arc starts at the left, passes over the top and the
  // right, and stops just short of the bottom. The new path before it matters because cairo_arc
  // draws a line from the current point if there is one.
  cairo_arc(cr, cx, cy, r, M_PI, 2.45 * M_PI);
  iconStroke(cr, 8 * s);
  // The head sits on the arc's starting point at cx - r and is drawn after the arc to cover its
  // blunt end.
  cairo_move_to(cr, cx - r - 13 * s, cy - 3 * s);
  cairo_line_to(cr, cx - r + 13 * s, cy - 3 * s);
  cairo_line_to(cr, cx - r, cy + 15 * s);
  cairo_close_path(cr);
  iconFill(cr);
}

void deleteButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navy, color::red);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // Can, lid and handle are filled one by one so that each keeps its own dark edge. The handle
  // comes last because it overlaps the lid by 2.
  roundedRect(cr, cx - 16 * s, cy - 12 * s, 32 * s, 38 * s, 5 * s);
  iconFill(cr);
  roundedRect(cr, cx - 22 * s, cy - 22 * s, 44 * s, 8 * s, 3 * s);
  iconFill(cr);
  roundedRect(cr, cx - 7 * s, cy - 28 * s, 14 * s, 8 * s, 3 * s);
  iconFill(cr);
  // Three bars, 9 apart and 3 wide, in the red of the button's rim.
  for (int i = -1; i <= 1; ++i) cairo_rectangle(cr, cx + i * 9 * s - 1.5 * s, cy - 6 * s, 3 * s, 26 * s);
  setColor(cr, color::red);
  cairo_fill(cr);
}

// The beam button carries the beams-left number in its upper half, so the
// beam itself sits low.
void beamButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navy, color::wood);
  double cx = w / 2.0, y = h * 0.74, s = w / 100.0;
  // On the 104 high button the beam's centre line is at about 77. The joints at its ends have a
  // radius of 6, half the beam's thickness, so they are exactly as tall as the beam.
  roundedRect(cr, cx - 30 * s, y - 6 * s, 60 * s, 12 * s, 3 * s);
  setColor(cr, color::ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  setVertical(cr, y - 6 * s, y + 6 * s, color::woodLight, color::wood);
  cairo_fill(cr);
  for (double x : {cx - 30 * s, cx + 30 * s}) {
    circlePath(cr, x, y, 6 * s);
    setColor(cr, 0xe4593f);
    cairo_fill_preserve(cr);
    setColor(cr, color::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void solutionButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navy, color::gold);
  double cx = w / 2.0, cy = h / 2.0 - 5, s = w / 100.0;
  circlePath(cr, cx, cy, 17 * s);
  cairo_set_line_width(cr, 3);
  setColor(cr, color::ink, 0.5);
  cairo_stroke_preserve(cr);
  setColor(cr, color::goldLight);
  cairo_fill(cr);
  // The cap starts at 14, inside the bulb's radius of 17, and is painted later, so no gap shows
  // between the two.
  roundedRect(cr, cx - 9 * s, cy + 14 * s, 18 * s, 14 * s, 3 * s);
  iconFill(cr);
  cairo_move_to(cr, cx - 6 * s, cy + 4 * s);
  cairo_line_to(cr, cx, cy - 6 * s);
  cairo_line_to(cr, cx + 6 * s, cy + 4 * s);
  cairo_set_line_width(cr, 3 * s);
  setColor(cr, color::goldDark);
  cairo_stroke(cr);
}

void cancelButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::redDark, color::white);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // A plain square, as on a stop key.
  roundedRect(cr, cx - 18 * s, cy - 18 * s, 36 * s, 36 * s, 6 * s);
  iconFill(cr);
}

// The run's own controls: pause, resume, one step, speed (its number is a
// label the game writes on it), the stress view and watching a run again.
void pauseButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // The bars cover -17 to -5 and 5 to 17, so the pair is centred with a gap of 10.
  roundedRect(cr, cx - 17 * s, cy - 20 * s, 12 * s, 40 * s, 3 * s);
  iconFill(cr);
  roundedRect(cr, cx + 5 * s, cy - 20 * s, 12 * s, 40 * s, 3 * s);
  iconFill(cr);
}

// x is the left edge, not the centre, and is already in frame pixels, while size is half the
// height in units of the 100 wide button. The width is 1.6 times size.
void playTriangle(cairo_t* cr, double x, double cy, double s, double size) {
  cairo_move_to(cr, x, cy - size * s);
  cairo_line_to(cr, x + 1.6 * size * s, cy);
  cairo_line_to(cr, x, cy + size * s);
  cairo_close_path(cr);
  iconFill(cr);
}

void resumeButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navy, color::green);
  double s = w / 100.0;
  // The triangle is 32 wide and its centre of gravity lies a third of the way in, about 10.7 from
  // the left edge. Starting 12 left of the middle therefore makes it look centred, which centring
  // its box would not.
  playTriangle(cr, w / 2.0 - 12 * s, h / 2.0, s, 20);
}

void stepButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // The triangle covers -20 to 7.2 and the bar 10 to 19, so the two together are centred on the
  // button.
  playTriangle(cr, cx - 20 * s, cy, s, 17);
  roundedRect(cr, cx + 10 * s, cy - 17 * s, 9 * s, 34 * s, 2 * s);
  iconFill(cr);
}

void speedButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0, cy = h / 2.0 + 10, s = w / 100.0;
  cairo_new_path(cr);
  // A shallow arch from 207 to 333 degrees, open at the bottom. Its centre is moved down by 10,
  // which on the 80 wide button puts the top at 26 and the ends near 39.
  cairo_arc(cr, cx, cy, 30 * s, 1.15 * M_PI, 1.85 * M_PI);
  iconStroke(cr, 5 * s);
}

void stressButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  roundedRect(cr, cx - 32 * s, cy - 9 * s, 64 * s, 18 * s, 4 * s);
  // The gradient runs only along x, between the bar's own ends, so the y values have no effect. If
  // the bar is resized, these two x values must follow.
  cairo_pattern_t* scale = cairo_pattern_create_linear(cx - 32 * s, 0, cx + 32 * s, 0);
  // The ends and middle of the stress scale.
  cairo_pattern_add_color_stop_rgb(scale, 0.0, 0 / 255.0, 34 / 255.0, 78 / 255.0);
  cairo_pattern_add_color_stop_rgb(scale, 0.5, 125 / 255.0, 124 / 255.0, 116 / 255.0);
  cairo_pattern_add_color_stop_rgb(scale, 1.0, 254 / 255.0, 232 / 255.0, 56 / 255.0);
  cairo_set_source(cr, scale);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern since cairo_set_source, so ours can be
  // dropped here. The path was preserved for the white border.
  cairo_pattern_destroy(scale);
  cairo_set_line_width(cr, 3);
  setColor(cr, color::white);
  cairo_stroke(cr);
}

// A plaque under the result panel; the game writes "Watch again" on its
// right part, the round arrow sits on the left.
void watchAgainButton(cairo_t* cr, int w, int h) {
  plaque(cr, w, h, color::green);
  // The plaque is far wider than high, so the scale comes from the height here. The centre is
  // raised by 2 because the plaque's body runs from 3 to h - 7. At 300 x 80 the circle has its
  // centre at (44, 38) and a radius of 16.
  double cx = h / 2.0 + 4, cy = h / 2.0 - 2, s = h / 100.0, r = 20 * s;
  // Round arrow: most of a circle, its head pointing on round.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, -0.35 * M_PI, 1.35 * M_PI);
  iconStroke(cr, 7 * s);
  // This is the point where the arc starts, at -63 degrees in the upper right. The same angle is
  // used in the arc above, and both must change together or the head comes off the line.
  double hx = cx + r * std::cos(-0.35 * M_PI), hy = cy + r * std::sin(-0.35 * M_PI);
  cairo_move_to(cr, hx - 12 * s, hy - 6 * s);
  cairo_line_to(cr, hx + 8 * s, hy - 10 * s);
  cairo_line_to(cr, hx + 2 * s, hy + 10 * s);
  cairo_close_path(cr);
  iconFill(cr);
}

void yesButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::green, color::white);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // The tick is one path of three points, so its corner is a proper join and not two line ends
  // meeting.
  cairo_move_to(cr, cx - 22 * s, cy + 2 * s);
  cairo_line_to(cr, cx - 6 * s, cy + 18 * s);
  cairo_line_to(cr, cx + 24 * s, cy - 16 * s);
  iconStroke(cr, 11 * s);
}

void noButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::red, color::white);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  cairo_move_to(cr, cx - 18 * s, cy - 18 * s);
  cairo_line_to(cr, cx + 18 * s, cy + 18 * s);
  // A move, not a line, begins the second diagonal; otherwise the ends of the two strokes would be
  // connected.
  cairo_move_to(cr, cx + 18 * s, cy - 18 * s);
  cairo_line_to(cr, cx - 18 * s, cy + 18 * s);
  iconStroke(cr, 11 * s);
}

// Shared by the sound and no-sound buttons. The shape ends at 2 right of cx, which leaves the
// right side free for the waves or the cross, and both callers move cx left to balance that.
void speaker(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - 24 * s, cy - 9 * s);
  cairo_line_to(cr, cx - 12 * s, cy - 9 * s);
  cairo_line_to(cr, cx + 2 * s, cy - 22 * s);
  cairo_line_to(cr, cx + 2 * s, cy + 22 * s);
  cairo_line_to(cr, cx - 12 * s, cy + 9 * s);
  cairo_line_to(cr, cx - 24 * s, cy + 9 * s);
  cairo_close_path(cr);
  iconFill(cr);
}

void soundButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0 - 4, cy = h / 2.0, s = w / 100.0;
  speaker(cr, cx, cy, s);
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    // Two waves with radii 14 and 25, each spanning about 46 degrees above and below the
    // horizontal. Without a new path for each, cairo_arc would draw a line from any point left
    // over.
    cairo_arc(cr, cx + 4 * s, cy, (14 + 11 * i) * s, -0.8, 0.8);
    iconStroke(cr, 5 * s);
  }
}

void noSoundButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navyDark, 0x8895a5);
  double cx = w / 2.0 - 6, cy = h / 2.0, s = w / 100.0;
  speaker(cr, cx, cy, s);
  cairo_move_to(cr, cx + 12 * s, cy - 10 * s);
  cairo_line_to(cr, cx + 30 * s, cy + 10 * s);
  cairo_move_to(cr, cx + 30 * s, cy - 10 * s);
  cairo_line_to(cr, cx + 12 * s, cy + 10 * s);
  // Called directly because iconStroke can only draw in white.
  strokeOutlined(cr, 6 * s, color::red, 1.5);
}

void shareButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h);
  double cx = w / 2.0, cy = h / 2.0, s = w / 100.0;
  // The three dots of the icon: a at the upper right, b at the left and d at the lower right. Here
  // dx and dy are a position, not a distance.
  double ax = cx + 15 * s, ay = cy - 16 * s, bx = cx - 17 * s, by = cy, dx = cx + 15 * s, dy = cy + 16 * s;
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, dx, dy);
  iconStroke(cr, 5 * s);
  // The dots follow the lines so that they cover the line ends and the corner at b.
  for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
    circlePath(cr, x, y, 9 * s);
    iconFill(cr);
  }
}

void chevronButton(cairo_t* cr, int w, int h, bool next) {
  roundButton(cr, w, h);
  // d mirrors the shape, and the centre also moves 4 towards the side it points to. At 110 wide,
  // next runs from 48 to 74.4 and prev from 62 to 35.6, mirror images about the middle at 55.
  double cx = w / 2.0 + (next ? 4 : -4), cy = h / 2.0, s = w / 100.0, d = next ? 1 : -1;
  cairo_move_to(cr, cx - d * 10 * s, cy - 24 * s);
  cairo_line_to(cr, cx + d * 14 * s, cy);
  cairo_line_to(cr, cx - d * 10 * s, cy + 24 * s);
  iconStroke(cr, 12 * s);
}

void coinsButton(cairo_t* cr, int w, int h) {
  // A plaque whose left part holds the count; the coin sits on the right.
  plaque(cr, w, h, color::gold);
  // The coin fits into the plaque's round right end: at 150 x 64 its centre is (116, 30) with a
  // radius of 26, against the end's radius of 27 around (117, 30).
  coin(cr, w - h / 2.0 - 2, h / 2.0 - 2, h / 2.0 - 6);
}

void freeCoinsButton(cairo_t* cr, int w, int h) {
  roundButton(cr, w, h, color::navy, color::gold);
  double s = w / 100.0;
  coin(cr, w / 2.0 - 6 * s, h / 2.0 + 2 * s, 24 * s);
  // A small play badge: coins for watching a video.
  circlePath(cr, w / 2.0 + 20 * s, h / 2.0 - 18 * s, 14 * s);
  setColor(cr, color::green);
  cairo_fill_preserve(cr);
  setColor(cr, color::white);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The triangle is placed 1 right of the badge's centre. The badge itself overlaps the coin's
  // upper right edge, so it has to be drawn after the coin.
  double px = w / 2.0 + 21 * s, py = h / 2.0 - 18 * s;
  cairo_move_to(cr, px - 5 * s, py - 7 * s);
  cairo_line_to(cr, px + 7 * s, py);
  cairo_line_to(cr, px - 5 * s, py + 7 * s);
  cairo_close_path(cr);
  setColor(cr, color::white);
  cairo_fill(cr);
}

// Serves both star sizes: the radius is 71 in the 150 frame and 41 in the 90 one.
void starFrame(cairo_t* cr, int w, int h) { goldStar(cr, w / 2.0, h / 2.0, w / 2.0 - 4); }

void emptyStar(cairo_t* cr, int w, int h) {
  double r = w / 2.0 - 4;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The star is shrunk to 0.95 of r because half of the rim, 0.05 of r, lies outside the path.
  // Together they reach r again, the radius starFrame uses, so the empty star matches the gold one
  // in size.
  starPath(cr, w / 2.0, h / 2.0 + r * 0.05, r * 0.95, r * 0.45);
  setColor(cr, color::navyDark, 0.6);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, r * 0.1);
  setColor(cr, color::caption, 0.8);
  cairo_stroke(cr);
}

void lockIcon(cairo_t* cr, int w, int h) {
  // The smaller of the two scales keeps the lock's shape and fits it into the frame: at 120 x 130
  // these are 1.2 and 1.0, so s is 1.
  double cx = w / 2.0, s = std::fmin(w / 100.0, h / 130.0);
  cairo_new_path(cr);
  // The arc goes over the top from left to right and continues into the right leg; the left leg is
  // a separate line. Both legs end at 66, inside the body that starts at 62 and is painted over
  // them.
  cairo_arc(cr, cx, 48 * s, 26 * s, M_PI, 2 * M_PI);
  cairo_line_to(cr, cx + 26 * s, 66 * s);
  cairo_move_to(cr, cx - 26 * s, 66 * s);
  cairo_line_to(cr, cx - 26 * s, 48 * s);
  strokeOutlined(cr, 12 * s, 0xc5ced8, 2.5);
  roundedRect(cr, cx - 40 * s, 62 * s, 80 * s, 62 * s, 12 * s);
  cairo_set_line_width(cr, 5);
  setColor(cr, color::ink);
  cairo_stroke_preserve(cr);
  setVertical(cr, 62 * s, 124 * s, color::goldLight, color::goldDark);
  cairo_fill(cr);
  // The round hole and the slot below it go into one path, since two separate fills at 0.85 would
  // leave their overlap darker.
  circlePath(cr, cx, 88 * s, 8 * s);
  cairo_move_to(cr, cx - 4 * s, 90 * s);
  cairo_line_to(cr, cx + 4 * s, 90 * s);
  cairo_line_to(cr, cx + 6 * s, 108 * s);
  cairo_line_to(cr, cx - 6 * s, 108 * s);
  cairo_close_path(cr);
  setColor(cr, color::ink, 0.85);
  cairo_fill(cr);
}

// Points down; the game rotates it towards whatever it shows.
void arrowFrame(cairo_t* cr, int w, int h) {
  // Widths are fixed pixels and only the heights follow h, so the head needs a frame at least 70
  // wide for its 64 and the outline. In the 110 high frame it starts at about 57.
  double cx = w / 2.0;
  cairo_move_to(cr, cx - 14, 6);
  cairo_line_to(cr, cx + 14, 6);
  cairo_line_to(cr, cx + 14, h * 0.52);
  cairo_line_to(cr, cx + 32, h * 0.52);
  cairo_line_to(cr, cx, h - 6);
  cairo_line_to(cr, cx - 32, h * 0.52);
  cairo_line_to(cr, cx - 14, h * 0.52);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  setColor(cr, color::ink, 0.85);
  cairo_stroke_preserve(cr);
  setVertical(cr, 0, h, color::goldLight, 0xff9f1c);
  cairo_fill(cr);
}

// A pointing hand whose fingertip is at the left edge, 20 points above the
// middle: the tutorial places the hand's centre 70 right of and 20 below the
// point it shows.
void handFrame(cairo_t* cr, int, int h) {
  cairo_save(cr);
  // The fingertip becomes the origin, at (4, 55) in the 150 x 150 frame. Turning and scaling after
  // this leave it in place, so the hand can be tilted or resized without moving the point it
  // shows.
  cairo_translate(cr, 4, h / 2.0 - 20);
  cairo_rotate(cr, -0.3);
  cairo_scale(cr, 0.85, 0.85);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  // Index finger pointing left, then the fist behind it.
  roundedRect(cr, 0, -11, 70, 22, 11);
  roundedRect(cr, 44, -14, 70, 66, 22);
  roundedRect(cr, 56, 34, 44, 24, 12);
  cairo_set_line_width(cr, 7);
  setColor(cr, color::ink);
  cairo_stroke(cr);
  // The same three shapes again, now filled. Their skin colour hides the outlines inside the hand,
  // so the parts read as one shape with a single edge. A change to one list must be made in the
  // other too.
  roundedRect(cr, 0, -11, 70, 22, 11);
  roundedRect(cr, 44, -14, 70, 66, 22);
  roundedRect(cr, 56, 34, 44, 24, 12);
  setColor(cr, 0xffe0c2);
  cairo_fill(cr);
  cairo_move_to(cr, 66, 12);
  cairo_line_to(cr, 100, 12);
  cairo_move_to(cr, 66, 30);
  cairo_line_to(cr, 100, 30);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, 0xc99a78);
  cairo_stroke(cr);
  // The cuff goes on last to cover the back of the fist, which ends at 114.
  roundedRect(cr, 106, -18, 22, 74, 6);
  setColor(cr, color::ink);
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  setColor(cr, color::caption);
  cairo_fill(cr);
  cairo_restore(cr);
}

void coinFrame(cairo_t* cr, int w, int h) { coin(cr, w / 2.0, h / 2.0, w / 2.0 - 3); }

void bonusCoin(cairo_t* cr, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0;
  // Twelve rays, 30 degrees apart and 0.24 radians wide. Starting each at the centre makes
  // cairo_arc join it to the rim as a wedge. The coin then hides the inner part, leaving rays from
  // 51 to 73 in the 150 wide frame.
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, w / 2.0 - 2, a - 0.12, a + 0.12);
    cairo_close_path(cr);
  }
  setColor(cr, color::goldLight, 0.35);
  cairo_fill(cr);
  coin(cr, cx, cy, w * 0.34);
  // Two small sparkles, at the upper right and the lower left, share one fill.
  starPath(cr, cx + w * 0.3, cy - h * 0.3, 10, 4);
  starPath(cr, cx - w * 0.32, cy + h * 0.26, 7, 3);
  setColor(cr, color::white);
  cairo_fill(cr);
}

void starsPanel(cairo_t* cr, int w, int h) { panel(cr, w, h); }

// The play button: only its upper-left quarter shows, in the screen corner,
// under the fuel ring.
void playButton(cairo_t* cr, int w, int h) {
  // In the 300 wide frame the disc has a radius of 120, leaving a 30 wide margin. The gradient
  // spans the whole disc, so the quarter on screen shows only its lighter upper half.
  double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 30;
  circlePath(cr, cx, cy, r);
  setVertical(cr, cy - r, cy + r, 0x3f9e4f, 0x1f5e2e);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 5);
  setColor(cr, color::ink, 0.8);
  cairo_stroke(cr);
  circlePath(cr, cx, cy, r - 14);
  cairo_set_line_width(cr, 3);
  setColor(cr, color::white, 0.3);
  cairo_stroke(cr);
}

}  // namespace

// One drawing function may serve several frames, as starFrame does. chevronButton takes a
// direction as well, so small lambdas fit it to the signature that Frame expects. New round
// buttons should stay square, because their icons scale by width.
std::vector<Frame> interfaceFrames() {
  return {
      {"btnmenu.png", 96, 96, homeButton},
      {"btnundo.png", 96, 96, undoButton},
      {"btndelete.png", 96, 96, deleteButton},
      {"btnbridge.png", 104, 104, beamButton},
      {"btnSoln.png", 96, 96, solutionButton},
      {"btncancel.png", 96, 96, cancelButton},
      {"btnpause.png", 80, 80, pauseButton},
      {"btnresume.png", 80, 80, resumeButton},
      {"btnstep.png", 80, 80, stepButton},
      {"btnspeed.png", 80, 80, speedButton},
      {"btnstress.png", 80, 80, stressButton},
      {"btnwatch.png", 300, 80, watchAgainButton},
      {"btnYes.png", 110, 110, yesButton},
      {"btnNo.png", 110, 110, noButton},
      {"sound.png", 90, 90, soundButton},
      {"nosound.png", 90, 90, noSoundButton},
      {"share.png", 90, 90, shareButton},
      {"next.png", 110, 110, [](cairo_t* cr, int w, int h) { chevronButton(cr, w, h, true); }},
      {"prev.png", 110, 110, [](cairo_t* cr, int w, int h) { chevronButton(cr, w, h, false); }},
      {"btncoins.png", 150, 64, coinsButton},
      {"freeCoins.png", 90, 90, freeCoinsButton},
      {"star.png", 150, 150, starFrame},
      {"nostar.png", 150, 150, emptyStar},
      {"smallStar.png", 90, 90, starFrame},
      {"lockicon.png", 120, 130, lockIcon},
      {"arrow.png", 80, 110, arrowFrame},
      {"hand.png", 150, 150, handFrame},
      {"coinanimated.png", 64, 64, coinFrame},
      {"bonuscoin.png", 150, 150, bonusCoin},
      {"starsBg.png", 720, 240, starsPanel},
      {"fuelbg.png", 300, 300, playButton},
  };
}

}  // namespace content
