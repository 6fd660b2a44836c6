/*
 * Turns a comma-separated description into circles, rectangles and polygons. The text is first
 * split into tokens, then a reader walks them once from front to back, checking each count against
 * the tokens left before the items are read. The first failure is kept as the message, and the
 * parse then returns nothing rather than a partly filled result.
 */
#include "level/ShapeDescription.h"

#include "engine/numbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

std::vector<std::string> splitDescription(const std::string& text) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // For "a,,b," the loop yields "a", "" and "b"; the last comma moves start to 5, the text's
    // length, and the loop ends without a fourth token.
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return tokens;
}

float readDescriptionNumber(const std::string& token, bool& ok) {
    const double value = engine::numbers::toDouble(token.c_str());
    // Tested while still a double, before narrowing to float. The limit itself passes: 10000 is
    // accepted, 10000.5 is refused.
    if (!std::isfinite(value) || std::fabs(value) > kMaxDescriptionValue) {
        ok = false;
        return 0.0f;
    }
    return static_cast<float>(value);
}

int readDescriptionCount(const std::string& token, bool& ok) {
    // strtol reports overflow through errno but never clears it, so an ERANGE left by an earlier
    // call would refuse a good count.
    errno = 0;
    const long value = std::strtol(token.c_str(), nullptr, 10);
    // Where long has 64 bits, 3000000000 reads without ERANGE and only the int limits catch it.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        ok = false;
        return 0;
    }
    return static_cast<int>(value);
}

namespace {

// Walks the tokens; every access is checked against the end.
class TokenReader {
public:
    // The error string is held by reference, so it must outlive the reader.
    TokenReader(std::vector<std::string> tokens, std::string& error)
        : tokens_(std::move(tokens)), error_(error) {}

    bool failed() const { return failed_; }

    // True when `count` more tokens exist; otherwise records why not.
    bool has(long long count, const char* what) {
        if (failed_) return false;
        const long long left = static_cast<long long>(tokens_.size()) - static_cast<long long>(pos_);
        if (count <= left) return true;
        fail("description ends after " + std::to_string(tokens_.size()) + " tokens while reading " +
             what + " (needs " + std::to_string(count) + " more from token " + std::to_string(pos_) + ")");
        return false;
    }

    // Makes no check of its own: a has() or count() call must already have covered this token.
    const std::string& text() { return tokens_[pos_++]; }

    float number(const char* what) {
        // Remembered because text() moves pos_ on, and the message has to name the token that
        // failed.
        const size_t at = pos_;
        bool ok = true;
        const float v = readDescriptionNumber(text(), ok);
        if (!ok) fail(std::string(what) + " at token " + std::to_string(at) + " is out of range: \"" + tokens_[at] + "\"");
        return v;
    }

    // A count that must be followed by `perItem` tokens per item.
    int count(const char* what, long long perItem) {
        if (!has(1, what)) return 0;
        const size_t at = pos_;
        bool ok = true;
        const int n = readDescriptionCount(text(), ok);
        if (!ok || n < 0) {
            fail(std::string(what) + " at token " + std::to_string(at) + " is not a valid count: \"" + tokens_[at] + "\"");
            return 0;
        }
        // Three circles at 4 tokens each need 12 more tokens. The count is widened before
        // multiplying, so a huge one cannot overflow int.
        if (!has(static_cast<long long>(n) * perItem, what)) return 0;
        return n;
    }

private:
    void fail(const std::string& why) {
        if (!failed_) error_ = why;
        failed_ = true;
    }

    std::vector<std::string> tokens_;
    size_t pos_ = 0;
    std::string& error_;
    bool failed_ = false;
};

} // namespace

std::optional<ShapeDescription> parseShapeDescription(const std::string& text, std::string& error) {
    TokenReader in(splitDescription(text), error);
    ShapeDescription d;

    if (!in.has(2, "the width and height")) return std::nullopt;
    d.width = in.number("the width");
    d.height = in.number("the height");

    // After any failure count() returns 0, so the later groups are skipped without further checks
    // here.
    const int circles = in.count("the circle count", 4);
    for (int i = 0; i < circles && !in.failed(); ++i) {
        SVGcircle c;
        c.id = in.text();
        c.x = in.number("a circle's x");
        c.y = in.number("a circle's y");
        c.r = in.number("a circle's radius");
        d.circles.push_back(std::move(c));
    }

    const int rects = in.count("the rectangle count", 6);
    for (int i = 0; i < rects && !in.failed(); ++i) {
        SVGrect r;
        r.id = in.text();
        r.x = in.number("a rectangle's x");
        r.y = in.number("a rectangle's y");
        r.width = in.number("a rectangle's width");
        r.height = in.number("a rectangle's height");
        r.angle = in.number("a rectangle's angle");
        d.rects.push_back(std::move(r));
    }

    // Two tokens, an identifier and a point count, are only the least a polygon takes. With a
    // count of 2 followed by "p,1,5,6" the check passes, yet the first polygon uses all four
    // tokens, so the loop has to check again for the second.
    const int polys = in.count("the polygon count", 2);
    for (int i = 0; i < polys && !in.failed(); ++i) {
        SVGpoly p;
        if (!in.has(1, "a polygon")) break;
        p.id = in.text();
        const int n = in.count("a polygon's point count", 2);
        for (int k = 0; k < n && !in.failed(); ++k) {
            const float x = in.number("a polygon's x");
            const float y = in.number("a polygon's y");
            p.points.emplace_back(x, y);
        }
        d.polys.push_back(std::move(p));
    }

    if (in.failed()) return std::nullopt;
    return d;
}
