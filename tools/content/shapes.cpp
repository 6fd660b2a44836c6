#include "shapes.h"

#include <cstdlib>

namespace content {

namespace {

class Fields {
 public:
  explicit Fields(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = text.find(',', start);
      if (comma == std::string::npos) {
        if (start < text.size()) items_.push_back(text.substr(start));
        break;
      }
      items_.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
  }
  bool next(std::string& out) {
    if (pos_ >= items_.size()) return false;
    out = items_[pos_++];
    return true;
  }
  bool number(double& out) {
    std::string s;
    if (!next(s)) return false;
    out = std::strtod(s.c_str(), nullptr);
    return true;
  }
  bool count(int& out) {
    std::string s;
    if (!next(s)) return false;
    out = std::atoi(s.c_str());
    return out >= 0;
  }

 private:
  std::vector<std::string> items_;
  size_t pos_ = 0;
};

}  // namespace

bool parseShapes(const std::string& text, Shapes& out, std::string& error) {
  Fields f(text);
  out = Shapes{};
  int n = 0;
  bool ok = f.number(out.width) && f.number(out.height) && f.count(n);
  for (int i = 0; ok && i < n; ++i) {
    Circle c;
    ok = f.next(c.id) && f.number(c.x) && f.number(c.y) && f.number(c.r);
    out.circles.push_back(c);
  }
  ok = ok && f.count(n);
  for (int i = 0; ok && i < n; ++i) {
    Rect r;
    ok = f.next(r.id) && f.number(r.x) && f.number(r.y) && f.number(r.w) && f.number(r.h) && f.number(r.angle);
    out.rects.push_back(r);
  }
  ok = ok && f.count(n);
  for (int i = 0; ok && i < n; ++i) {
    Poly p;
    int points = 0;
    ok = f.next(p.id) && f.count(points);
    for (int k = 0; ok && k < points; ++k) {
      Point pt;
      ok = f.number(pt.x) && f.number(pt.y);
      p.points.push_back(pt);
    }
    out.polys.push_back(p);
  }
  if (!ok) error = "description ends before its counts say";
  return ok;
}

}  // namespace content
