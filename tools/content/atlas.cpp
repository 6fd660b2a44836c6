/*
 * Packs separately drawn frames into one sheet, writes that sheet as PNG at single and double
 * resolution, and writes a plist saying where each frame lies. The frames are checked first, then
 * laid out, drawn with cairo and listed. Placements keep the order of the input frames, so the
 * same index serves both lists throughout. Files are written one after another, and the first
 * failure ends the work, leaving those already written in place.
 */
#include "atlas.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>
#include <sstream>

#include "output_file.h"

namespace content {

// Fills rows from left to right, tallest frames first, so that frames of similar height share a
// row. With width 100 and padding 2, a 60x30 frame goes to (2, 2); a 50x20 one would need 64 + 50
// + 2 = 116, so it starts a new row at (2, 34). A frame must fit the width with padding on both
// sides, since a new row is not checked again.
PackResult pack(const std::vector<Frame>& frames, int atlasWidth, int padding) {
  std::vector<size_t> order(frames.size());
  std::iota(order.begin(), order.end(), 0);
  // Name breaks ties so the layout never depends on the order frames are listed.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (frames[a].height != frames[b].height) return frames[a].height > frames[b].height;
    return frames[a].name < frames[b].name;
  });
  PackResult out;
  out.places.resize(frames.size());
  int x = padding, y = padding, rowHeight = 0;
  for (size_t i : order) {
    const Frame& f = frames[i];
    if (x + f.width + padding > atlasWidth) {
      x = padding;
      y += rowHeight + padding;
      rowHeight = 0;
    }
    out.places[i] = {x, y};
    x += f.width + padding;
    rowHeight = std::max(rowHeight, f.height);
  }
  int used = y + rowHeight + padding;
  // The height is the first power of two from 64 up that holds all rows: 300 used gives 512, and
  // an empty list gives 64.
  int h = 64;
  while (h < used) h *= 2;
  out.width = atlasWidth;
  out.height = h;
  return out;
}

namespace {

// Looks at each input character once, so the ampersands it inserts are not escaped again. Quotes
// can stay, because names are written only as element text, not inside attributes.
std::string plistEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

bool writeAtlas(const std::vector<Frame>& frames, const std::string& dir, std::string& error) {
  std::set<std::string> names;
  for (const Frame& f : frames) {
    // The widest frame is 2048 less 2 of padding on each side, which is just what pack can still
    // place in a row.
    if (f.width <= 0 || f.height <= 0 || f.width > 2044) {
      error = "frame " + f.name + " has an unusable size";
      return false;
    }
    // Names become keys of the plist dictionary and also break ties in the layout, so both need
    // them to be unique.
    if (!names.insert(f.name).second) {
      error = "frame " + f.name + " is listed twice";
      return false;
    }
  }
  const int padding = 2;
  PackResult packed = pack(frames, 2048, padding);

  // The sheet at 1x, and the same layout at 2x for screens with twice the
  // pixels: a frame's place and size in the sheet are the same fractions in
  // both, so one plist serves them.
  for (int scale : {1, 2}) {
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width * scale, packed.height * scale);
    cairo_t* cr = cairo_create(sheet);
    for (size_t i = 0; i < frames.size(); ++i) {
      const Frame& f = frames[i];
      // Each frame gets a surface of its own, which clips drawing to the frame's size and keeps
      // its cairo state away from its neighbours.
      cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.width * scale, f.height * scale);
      cairo_t* fc = cairo_create(one);
      // The scale lets draw work in 1x units for both sheets.
      cairo_scale(fc, scale, scale);
      f.draw(fc, f.width, f.height);
      cairo_destroy(fc);
      cairo_surface_flush(one);
      const int x = packed.places[i].x * scale, y = packed.places[i].y * scale;
      cairo_set_source_surface(cr, one, x, y);
      cairo_rectangle(cr, x, y, f.width * scale, f.height * scale);
      cairo_fill(cr);
      cairo_surface_destroy(one);
    }
    cairo_destroy(cr);
    const bool pngWritten = writePngWhole(sheet, dir + (scale == 1 ? "/ss.png" : "/ss@2x.png"), error);
    // Released before the result is looked at, so a failed write does not leak the sheet.
    cairo_surface_destroy(sheet);
    if (!pngWritten) return false;
  }

  std::vector<size_t> byName(frames.size());
  std::iota(byName.begin(), byName.end(), 0);
  // Sorting by name keeps the plist the same however the frames were listed.
  std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return frames[a].name < frames[b].name; });

  std::ostringstream p;
  p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
  for (size_t i : byName) {
    const Frame& f = frames[i];
    const Placement& at = packed.places[i];
    p << "\t\t<key>" << plistEscape(f.name) << "</key>\n\t\t<dict>\n"
      << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << at.x << "," << at.y << "},{" << f.width << ","
      << f.height << "}}</string>\n"
      << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
      << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
      << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << f.width << "," << f.height
      << "}}</string>\n"
      << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f.width << "," << f.height << "}</string>\n"
      << "\t\t</dict>\n";
  }
  p << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
    << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
    << "\t\t<key>size</key>\n\t\t<string>{" << packed.width << "," << packed.height << "}</string>\n"
    << "\t\t<key>textureFileName</key>\n\t\t<string>ss.png</string>\n"
    << "\t</dict>\n</dict>\n</plist>\n";
  // Written last, so a new plist appears only after both sheets have been written.
  return writeFileWhole(dir + "/ss.plist", p.str(), error);
}

}  // namespace content
