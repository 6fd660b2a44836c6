/*
 * Takes the points through three stages, each of which can refuse them: near-duplicates are
 * dropped, the rest are wrapped in a counter-clockwise hull, and the hull's edges and area are
 * measured. Points inside the hull are ignored, so true does not mean that each point became a
 * corner.
 */
#include "physics/PolygonCheck.h"

bool isValidPolygon(const std::vector<b2Vec2>& points) {
    const size_t count = points.size();
    // The upper limit applies to the points as given, before welding removes any.
    if (count < 3 || count > static_cast<size_t>(b2_maxPolygonVertices)) return false;

    // Weld points closer than half the linear slop, as the physics does.
    std::vector<b2Vec2> ps;
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (const b2Vec2& v : points) {
        if (!v.IsValid()) return false;
        bool unique = true;
        for (const b2Vec2& u : ps) {
            if (b2DistanceSquared(v, u) < weld) {
                unique = false;
                break;
            }
        }
        if (unique) ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3) return false;

    // Gift wrapping from the right-most (then lowest) point.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int> hull;
    int ih = i0;
    for (;;) {
        // Also ends the loop if rounding keeps the wrap from returning to its starting point.
        if (static_cast<int>(hull.size()) >= b2_maxPolygonVertices) return false;
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull.back()];
            const b2Vec2 v = ps[j] - ps[hull.back()];
            const float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the current candidate, so j becomes
            // the next corner. Among points in line the farthest wins, which drops those between.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    const int m = static_cast<int>(hull.size());
    if (m < 3) return false;

    // Every edge must have a length, and the hull an area.
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = ps[hull[(i + 1) % m]] - ps[hull[i]];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    const b2Vec2 s = ps[hull[0]];
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 e1 = ps[hull[i]] - s;
        const b2Vec2 e2 = ps[hull[(i + 1) % m]] - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area > b2_epsilon;
}
