// Vehicle pictures, drawn from the game's own vehicle descriptions: the
// picture spans the description's width x height, wheels sit exactly on its
// wheel circles and the body covers its boxes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "atlas.h"
#include "paint.h"
#include "shapes.h"
#include "VehicleDescriptions.h"
#include "vehicles/VehicleType.h"

namespace content {

namespace {

// Pixel sizes are rounded from this: a description 4.2 m wide gives 268.8, so a picture 269 pixels
// wide.
constexpr double kPixelsPerMetre = 64.0;
// The part of the outline that shows outside a shape. Strokes are made twice this wide, because
// the fill painted afterwards hides the inner half.
constexpr double kOutline = 0.06;  // metres

enum class Facing { Right, Left };

struct Look {
  uint32_t body;
  // Read by the car, truck, train and wagon details; trailers and loads are painted without it.
  uint32_t trim;
  // Only the car and truck details read this. The train is drawn with its front to the right
  // whatever is set here.
  Facing facing;
};

// Wheels and round body parts share the id "vehicle", so height tells them apart: a circle whose
// lowest point is under 0.03 m is a wheel. With r = 0.4, y = 0.42 makes a wheel and y = 0.45 a
// body part. bodyPaths and wheels both rely on this test, so each such circle is painted by just
// one of them.
bool isWheel(const Circle& c) { return c.id == "vehicle" && c.y - c.r < 0.03; }

// Adds to the current path without painting. A Rect's x and y are its centre, hence the shift by
// half its size. The restore undoes the transform but keeps the path, whose points are already
// fixed.
void rectPath(cairo_t* cr, const Rect& r, double round) {
  cairo_save(cr);
  cairo_translate(cr, r.x, r.y);
  cairo_rotate(cr, r.angle);
  roundedRect(cr, -r.w / 2, -r.h / 2, r.w, r.h, round);
  cairo_restore(cr);
}

// Every body part: outlines first, fills over them, so the union shows one
// clean outer edge.
void bodyPaths(cairo_t* cr, const Shapes& s, double round) {
  // The corner radius is capped at 0.3 of the shorter side, so small boxes keep their shape: at
  // 0.14, a box 0.2 m high gets 0.06.
  for (const Rect& r : s.rects)
    if (r.id == "vehicle" || r.id == "load") rectPath(cr, r, std::fmin(round, std::fmin(r.w, r.h) * 0.3));
  for (const Circle& c : s.circles)
    if (c.id == "vehicle" && !isWheel(c)) circlePath(cr, c.x, c.y, c.r);
}

void body(cairo_t* cr, const Shapes& s, const Look& look, double round = 0.14) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(cr);
  bodyPaths(cr, s, round);
  cairo_set_line_width(cr, 2 * kOutline);
  setColor(cr, color::ink);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The stroke used up the path, so it is built again. Filling after all the strokes also covers
  // the outlines that run inside neighbouring parts.
  bodyPaths(cr, s, round);
  // Lighter at the top, in world coordinates (y up).
  setVertical(cr, s.height, 0, mix(look.body, color::white, 0.25), mix(look.body, color::ink, 0.15));
  // Parts overlap, and an even-odd fill would leave holes where two of them do.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

// Every size is a share of the radius, so wheels of any size look alike. Each fill clears the
// path, which is why the rim circle is set a second time for its stroke.
void wheel(cairo_t* cr, const Circle& c) {
  circlePath(cr, c.x, c.y, c.r);
  setColor(cr, 0x2b2f36);
  cairo_fill(cr);
  circlePath(cr, c.x, c.y, c.r * 0.56);
  setColor(cr, 0xcfd6de);
  cairo_fill(cr);
  circlePath(cr, c.x, c.y, c.r * 0.56);
  cairo_set_line_width(cr, c.r * 0.08);
  setColor(cr, 0x8b95a1);
  cairo_stroke(cr);
  circlePath(cr, c.x, c.y, c.r * 0.16);
  setColor(cr, 0x56616e);
  cairo_fill(cr);
}

void wheels(cairo_t* cr, const Shapes& s) {
  for (const Circle& c : s.circles)
    if (isWheel(c)) wheel(cr, c);
}

void exhaust(cairo_t* cr, const Shapes& s) {
  for (const Poly& p : s.polys) {
    if (p.id != "exhaust" || p.points.size() < 2) continue;
    cairo_new_path(cr);
    // With no current point, the first cairo_line_to acts as a move, so the first point needs no
    // special case.
    for (const Point& pt : p.points) cairo_line_to(cr, pt.x, pt.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.14);
    setColor(cr, color::ink);
    // Keeps the path for the narrower stroke on top, which leaves 0.03 m of ink on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.08);
    setColor(cr, 0x9aa6b3);
    cairo_stroke(cr);
  }
}

// x and y are the lower left corner, since y points up here; the gradient therefore starts at y +
// h, the top edge.
void glass(cairo_t* cr, double x, double y, double w, double h, double r) {
  roundedRect(cr, x, y, w, h, r);
  setVertical(cr, y + h, y, 0xd8f1ff, 0x8cc8ee);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.05);
  setColor(cr, color::ink, 0.8);
  cairo_stroke(cr);
}

void lamp(cairo_t* cr, double x, double y, double r, uint32_t rgb) {
  circlePath(cr, x, y, r);
  setColor(cr, rgb);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.03);
  setColor(cr, color::ink, 0.7);
  cairo_stroke(cr);
}

// Counts all rectangles in description order, whatever their id. The detail functions depend on
// that order: 0 is the hull and, for trucks, 1 the cab and 2 the beacon. The pointer is good only
// as long as the Shapes it came from.
const Rect* rectAt(const Shapes& s, size_t i) { return i < s.rects.size() ? &s.rects[i] : nullptr; }
// nth counts from 0 and drops only on body circles, because the && stops before it for others.
// Gives null when there are too few.
const Circle* bodyCircle(const Shapes& s, size_t nth) {
  for (const Circle& c : s.circles)
    if (c.id == "vehicle" && !isWheel(c) && nth-- == 0) return &c;
  return nullptr;
}

void carDetails(cairo_t* cr, const Shapes& s, const Look& look) {
  const Rect* hull = rectAt(s, 0);
  const Circle* dome = bodyCircle(s, 0);
  if (!hull || !dome) return;
  double top = hull->y + hull->h / 2;
  // Cabin glass inside the dome, above the hull.
  cairo_save(cr);
  circlePath(cr, dome->x, dome->y, dome->r * 0.78);
  // The glass below is a rectangle as wide as the whole dome; this clip cuts it to a circle of
  // 0.78 of the radius. The restore further down must lift it before the lamps and stripe are
  // drawn.
  cairo_clip(cr);
  glass(cr, dome->x - dome->r, top + 0.05, 2 * dome->r, dome->r, 0.05);
  // A pillar in the body colour splits the glass into two windows.
  cairo_rectangle(cr, dome->x - 0.035, top, 0.07, dome->r);
  setColor(cr, look.body);
  cairo_fill(cr);
  cairo_restore(cr);
  double left = hull->x - hull->w / 2, right = hull->x + hull->w / 2, mid = hull->y;
  double front = look.facing == Facing::Right ? right : left;
  double rear = look.facing == Facing::Right ? left : right;
  // Points from front to rear, the opposite of dir in truckDetails. On a hull from 0 to 4 facing
  // right, the lamps land at 3.88 and 0.1.
  double dir = look.facing == Facing::Right ? -1 : 1;
  lamp(cr, front + dir * 0.12, mid + 0.08, 0.09, 0xfff3a8);
  lamp(cr, rear - dir * 0.1, mid + 0.1, 0.07, 0xff5a4a);
  // A stripe along the side.
  cairo_rectangle(cr, left + 0.25, mid - 0.1, hull->w - 0.5, 0.07);
  setColor(cr, look.trim, 0.9);
  cairo_fill(cr);
}

void truckDetails(cairo_t* cr, const Shapes& s, const Look& look) {
  const Rect* hull = rectAt(s, 0);
  const Rect* cab = rectAt(s, 1);
  if (!hull || !cab) return;
  // Points towards the front, so subtracting it moves inwards from the front and adding it moves
  // inwards from the rear.
  double dir = look.facing == Facing::Right ? 1 : -1;
  // Window in the cab, towards the front.
  double cw = cab->w * 0.55, ch = cab->h * 0.62;
  // The left edge of the window, whose centre lies 12 % of the cab width ahead of the cab's
  // centre. Half the window is 27.5 %, so it reaches 39.5 % forward and stays inside the cab's 50
  // %.
  double cx = cab->x + dir * cab->w * 0.12 - cw / 2;
  glass(cr, cx, cab->y - ch / 2 + 0.03, cw, ch, 0.06);
  double left = hull->x - hull->w / 2, right = hull->x + hull->w / 2;
  double front = dir > 0 ? right : left;
  double rear = dir > 0 ? left : right;
  lamp(cr, front - dir * 0.1, hull->y + hull->h * 0.22, 0.09, 0xfff3a8);
  lamp(cr, rear + dir * 0.08, hull->y + hull->h * 0.2, 0.07, 0xff5a4a);
  // Grille lines and a trim band.
  cairo_rectangle(cr, left + 0.2, hull->y - hull->h * 0.12, hull->w - 0.4, 0.08);
  setColor(cr, look.trim, 0.9);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // Bars are centred 0.28, 0.40 and 0.52 m behind the front, and are filled together after the
    // loop.
    double x = front - dir * (0.28 + 0.12 * i);
    cairo_rectangle(cr, x - 0.025, hull->y + 0.02, 0.05, hull->h * 0.3);
  }
  setColor(cr, color::ink, 0.35);
  cairo_fill(cr);
  // A beacon on whatever small box sits on the roof.
  if (const Rect* beacon = rectAt(s, 2)) {
    rectPath(cr, *beacon, 0.03);
    setColor(cr, 0xffa23a);
    cairo_fill(cr);
  }
}

void trainDetails(cairo_t* cr, const Shapes& s, const Look& look) {
  const Rect* hull = rectAt(s, 0);
  if (!hull) return;
  double left = hull->x - hull->w / 2, bottom = hull->y - hull->h / 2, top = hull->y + hull->h / 2;
  // Cab at the rear with two windows; boiler bands towards the front.
  double cabRight = left + hull->w * 0.3;
  cairo_rectangle(cr, left, bottom, cabRight - left, hull->h);
  setColor(cr, look.trim, 0.9);
  cairo_fill(cr);
  glass(cr, left + 0.3, top - 1.05, 0.62, 0.72, 0.08);
  glass(cr, left + 1.1, top - 1.05, 0.62, 0.72, 0.08);
  // The bands have fixed spacing, and the last ends 3.87 m past the cab. The cab takes 30 % of the
  // hull, so they fit from a hull width of about 5.53 m.
  for (int i = 0; i < 4; ++i) {
    double x = cabRight + 0.6 + i * 1.05;
    cairo_rectangle(cr, x, bottom + 0.9, 0.12, hull->h - 0.9);
  }
  setColor(cr, color::gold, 0.9);
  cairo_fill(cr);
  cairo_rectangle(cr, left, bottom + 0.62, hull->w, 0.16);
  setColor(cr, color::ink, 0.5);
  cairo_fill(cr);
  if (const Circle* nose = bodyCircle(s, 0)) lamp(cr, nose->x + nose->r * 0.25, nose->y + nose->r * 0.35, 0.2, 0xfff3a8);
  // Smokestack along the exhaust line, with a lip at the top.
  for (const Poly& p : s.polys) {
    if (p.id != "exhaust" || p.points.size() < 2) continue;
    // The line may be listed from either end, so the higher end is taken as the top. This top
    // hides the hull's top inside the loop.
    double x = p.points.front().x, top = std::fmax(p.points.front().y, p.points.back().y);
    // First the pipe, 0.44 m wide, then the lip, 0.64 m wide. They overlap by 0.1 m, and the lip
    // comes second so that it covers the pipe's upper edge.
    for (auto [half, y0, y1] : {std::tuple{0.22, top - 0.9, top - 0.1}, std::tuple{0.32, top - 0.2, top}}) {
      cairo_rectangle(cr, x - half, y0, 2 * half, y1 - y0);
      cairo_set_line_width(cr, 2 * kOutline);
      setColor(cr, color::ink);
      cairo_stroke_preserve(cr);
      setColor(cr, 0x3b4350);
      cairo_fill(cr);
    }
  }
}

void wagonDetails(cairo_t* cr, const Shapes& s, const Look& look, bool passenger) {
  const Rect* hull = rectAt(s, 0);
  if (!hull) return;
  double left = hull->x - hull->w / 2, bottom = hull->y - hull->h / 2, top = hull->y + hull->h / 2;
  cairo_rectangle(cr, left, bottom + hull->h * 0.18, hull->w, 0.14);
  setColor(cr, look.trim, 0.95);
  cairo_fill(cr);
  if (passenger) {
    // Rounds down, then stretches the step to fill the hull: 8 m gives 7 windows, each in a step
    // of about 1.14 m. The hull must be at least 1.1 m wide to get one.
    int n = static_cast<int>(hull->w / 1.1);
    double step = hull->w / n;
    for (int i = 0; i < n; ++i) glass(cr, left + i * step + step * 0.18, top - 0.95, step * 0.64, 0.62, 0.08);
  } else {
    // Container ribs.
    for (double x = left + 0.5; x < left + hull->w - 0.3; x += 0.7) cairo_rectangle(cr, x, bottom + 0.45, 0.09, hull->h - 0.65);
    setColor(cr, color::ink, 0.22);
    cairo_fill(cr);
    if (const Circle* tank = bodyCircle(s, 0)) {
      circlePath(cr, tank->x, tank->y + 0.25, tank->r * 0.55);
      setColor(cr, color::cream, 0.9);
      cairo_fill(cr);
      starPath(cr, tank->x, tank->y + 0.25, tank->r * 0.4, tank->r * 0.17, M_PI);
      setColor(cr, look.body);
      cairo_fill(cr);
    }
  }
}

// Called before body, so the body covers the inner end of the bar. The bar runs 0.7 m to the left
// of the anchor, which puts the hitch on the right.
void trailerDetails(cairo_t* cr, const Shapes& s) {
  // Draw bar from the bed to the front hitch.
  for (const Circle& c : s.circles) {
    if (c.id != "anchor_front") continue;
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x - 0.7, c.y - 0.02);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.16);
    setColor(cr, color::ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.08);
    setColor(cr, color::steelDark);
    cairo_stroke(cr);
    circlePath(cr, c.x, c.y, 0.07);
    setColor(cr, color::ink);
    cairo_fill(cr);
  }
}

// Chooses the detail function, the corner radius and whether the exhaust is drawn as a plain pipe.
enum class Kind { Car, Truck, Train, Passenger, Freight, Trailer, Crate, Pipes, Box };

void loadDetails(cairo_t* cr, const Shapes& s, Kind kind) {
  const Rect* box = rectAt(s, 0);
  if (!box) return;
  double left = box->x - box->w / 2, bottom = box->y - box->h / 2, w = box->w, h = box->h;
  // Width and colour for the strokes of the crate and the box; the pipes set their own colour and
  // only fill.
  cairo_set_line_width(cr, 0.035);
  setColor(cr, color::ink, 0.45);
  if (kind == Kind::Crate) {
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, left + 0.05, bottom + h * i / 4);
      cairo_line_to(cr, left + w - 0.05, bottom + h * i / 4);
    }
    cairo_stroke(cr);
  } else if (kind == Kind::Pipes) {
    // Centres run from 0.1 to 0.9 m whatever the box width, so the row spans 0.02 to 0.98 m and
    // suits a box about 1 m wide.
    for (int i = 0; i < 5; ++i) circlePath(cr, left + 0.1 + i * 0.2, bottom + h / 2, 0.08);
    setColor(cr, color::ink, 0.5);
    cairo_fill(cr);
  } else {
    cairo_move_to(cr, left + 0.08, bottom + 0.08);
    cairo_line_to(cr, left + w - 0.08, bottom + h - 0.08);
    cairo_move_to(cr, left + 0.08, bottom + h - 0.08);
    cairo_line_to(cr, left + w - 0.08, bottom + 0.08);
    cairo_stroke(cr);
    // Painted after the diagonals, so the band lies over their crossing.
    cairo_rectangle(cr, left + w * 0.4, bottom, w * 0.2, h);
    setColor(cr, 0xe8d9a8, 0.8);
    cairo_fill(cr);
  }
}

Frame vehicleFrame(const std::string& name, const std::string& description, Kind kind, Look look) {
  Shapes s;
  std::string error;
  // A description that cannot be parsed ends the whole program, with the picture's name and the
  // parser's reason on stderr.
  if (!parseShapes(description, s, error)) {
    std::fprintf(stderr, "spanwright_content: %s: %s\n", name.c_str(), error.c_str());
    std::exit(1);
  }
  int w = static_cast<int>(std::lround(s.width * kPixelsPerMetre));
  int h = static_cast<int>(std::lround(s.height * kPixelsPerMetre));
  // The shapes are captured by value, because the drawing function outlives this call and its
  // locals.
  return {name, w, h, [s, kind, look](cairo_t* cr, int pw, int ph) {
            // Description frame: origin bottom-left, y up, exactly width x height.
            cairo_translate(cr, 0, ph);
            // The negative scale turns y upwards. At 2 m and 128 pixels, y = 0 lands on 128, the
            // bottom, and y = 2 on 0. Using pw and ph also takes up the rounding of the picture
            // size.
            cairo_scale(cr, pw / s.width, -ph / s.height);
            // Drawn before the body, which then hides the inner part of the pipe. The train is
            // left out because trainDetails turns the same line into a smokestack.
            if (kind != Kind::Train) exhaust(cr, s);
            if (kind == Kind::Trailer) trailerDetails(cr, s);
            body(cr, s, look, kind == Kind::Crate || kind == Kind::Pipes || kind == Kind::Box ? 0.05 : 0.14);
            switch (kind) {
              case Kind::Car: carDetails(cr, s, look); break;
              case Kind::Truck: truckDetails(cr, s, look); break;
              case Kind::Train: trainDetails(cr, s, look); break;
              case Kind::Passenger: wagonDetails(cr, s, look, true); break;
              case Kind::Freight: wagonDetails(cr, s, look, false); break;
              case Kind::Crate:
              case Kind::Pipes:
              case Kind::Box: loadDetails(cr, s, kind); break;
              case Kind::Trailer: break;
            }
            // Last, so that wheels lie over the body and its details.
            wheels(cr, s);
          }};
}

}  // namespace

// All descriptions are parsed while this list is built; the drawing itself waits until a frame's
// function is called.
std::vector<Frame> vehicleFrames() {
  const Facing R = Facing::Right, L = Facing::Left;
  return {
      vehicleFrame("rc_mb.png", headDescriptionText(int(VehicleType::Car)), Kind::Car, {0xef6b57, color::cream, R}),
      vehicleFrame("rc_flip_mb.png", headDescriptionText(int(VehicleType::CarFlipped)), Kind::Car, {0x4f9be0, color::cream, L}),
      vehicleFrame("thc_mb.png", headDescriptionText(int(VehicleType::Truck)), Kind::Truck, {0xf5b335, color::navy, R}),
      vehicleFrame("thc_flip_mb.png", headDescriptionText(int(VehicleType::TruckFlipped)), Kind::Truck, {0x46b5a6, color::cream, L}),
      vehicleFrame("t_mb.png", headDescriptionText(int(VehicleType::Train)), Kind::Train, {0x3f9e6e, 0xc8483e, R}),
      vehicleFrame("thc_pb1.png", trailerDescriptionText("thc_ps1.svg"), Kind::Trailer, {0x8d99a6, color::ink, R}),
      vehicleFrame("t_pb1.png", trailerDescriptionText("t_ps1.svg"), Kind::Passenger, {0xe0674f, color::cream, R}),
      vehicleFrame("t_pb2.png", trailerDescriptionText("t_ps2.svg"), Kind::Freight, {0x4d82c8, color::cream, R}),
      vehicleFrame("thc_lb1.png", loadDescriptionText("thc_ls1.svg"), Kind::Crate, {color::wood, color::ink, R}),
      vehicleFrame("thc_lb2.png", loadDescriptionText("thc_ls2.svg"), Kind::Pipes, {0x9aa6b3, color::ink, R}),
      vehicleFrame("thc_lb3.png", loadDescriptionText("thc_ls3.svg"), Kind::Box, {0xd9a96a, color::ink, R}),
  };
}

}  // namespace content
