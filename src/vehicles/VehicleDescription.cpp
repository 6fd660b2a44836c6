#include "vehicles/VehicleDescription.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "vehicles/Vehicle.h"

namespace {

// Walks the fields in order and refuses to step past the last one.
class FieldReader {
public:
    explicit FieldReader(const std::vector<std::string>& fields) : fields_(fields) {}

    size_t remaining() const { return fields_.size() - next_; }
    bool atEnd() const { return next_ == fields_.size(); }
    const std::string& error() const { return error_; }

    bool text(std::string& out, const char* what) {
        if (atEnd()) return fail(std::string("missing ") + what);
        out = fields_[next_++];
        return true;
    }

    bool number(float& out, const char* what) {
        if (atEnd()) return fail(std::string("missing ") + what);
        const std::string& f = fields_[next_];
        float value = 0.0f;
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        if (f.empty() || ec != std::errc() || end != f.data() + f.size() || !std::isfinite(value))
            return fail(std::string("bad ") + what + " \"" + f + "\"");
        ++next_;
        out = value;
        return true;
    }

    // Element numbers are compared and drawn at two decimals.
    bool rounded(float& out, const char* what) {
        if (!number(out, what)) return false;
        out = Vehicle::twoDecimal(out);
        if (!std::isfinite(out)) return fail(std::string("out of range ") + what);
        return true;
    }

    // A count of elements that each take at least `fieldsEach` fields.
    bool count(int& out, size_t fieldsEach, const char* what) {
        if (atEnd()) return fail(std::string("missing ") + what);
        const std::string& f = fields_[next_];
        int value = 0;
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        if (f.empty() || ec != std::errc() || end != f.data() + f.size() || value < 0)
            return fail(std::string("bad ") + what + " \"" + f + "\"");
        ++next_;
        if (static_cast<size_t>(value) > remaining() / fieldsEach)
            return fail(std::string(what) + " " + f + " runs past the end");
        out = value;
        return true;
    }

    bool fail(const std::string& why) {
        error_ = why + " at field " + std::to_string(next_ + 1);
        return false;
    }

private:
    const std::vector<std::string>& fields_;
    size_t next_ = 0;
    std::string error_;
};

bool readElements(FieldReader& in, VehicleDescription& d) {
    if (!in.number(d.width, "width") || !in.number(d.height, "height")) return false;

    int circles = 0;
    if (!in.count(circles, 4, "circle count")) return false;
    d.circles.resize(circles);
    for (SVGcircle& c : d.circles) {
        if (!in.text(c.id, "circle id") || !in.rounded(c.x, "circle x") ||
            !in.rounded(c.y, "circle y") || !in.rounded(c.r, "circle radius"))
            return false;
    }

    int rects = 0;
    if (!in.count(rects, 6, "rectangle count")) return false;
    d.rects.resize(rects);
    for (SVGrect& r : d.rects) {
        if (!in.text(r.id, "rectangle id") || !in.rounded(r.x, "rectangle x") ||
            !in.rounded(r.y, "rectangle y") || !in.rounded(r.width, "rectangle width") ||
            !in.rounded(r.height, "rectangle height") || !in.rounded(r.angle, "rectangle angle"))
            return false;
    }

    int polys = 0;
    if (!in.count(polys, 2, "polygon count")) return false;
    d.polys.resize(polys);
    for (SVGpoly& p : d.polys) {
        int points = 0;
        if (!in.text(p.id, "polygon id") || !in.count(points, 2, "polygon point count"))
            return false;
        if (points < 2) return in.fail("polygon with fewer than two points");
        p.points.resize(points);
        for (b2Vec2& v : p.points) {
            if (!in.rounded(v.x, "polygon x") || !in.rounded(v.y, "polygon y")) return false;
        }
    }

    if (!in.atEnd()) return in.fail("fields left over");
    return true;
}

} // namespace

bool readVehicleDescription(const std::string& text, VehicleDescription& out, std::string* error) {
    out = VehicleDescription{};
    std::vector<std::string> fields;
    if (!text.empty()) Vehicle::split(text, ',', fields);

    FieldReader in(fields);
    VehicleDescription d;
    bool ok = text.empty() ? in.fail("empty description") : readElements(in, d);
    if (!ok) {
        if (error) *error = in.error();
        return false;
    }
    out = std::move(d);
    return true;
}
