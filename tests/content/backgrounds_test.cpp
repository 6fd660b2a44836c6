// Level backgrounds put the ground where the level's roads are: the picture's
// bottom-left is world (0, 0) and its width is the level's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "LevelDescriptions.h"
#include "content_support.h"
#include "level/LevelCatalogue.h"
#include "level/ShapeDescription.h"

namespace {

struct Rgb {
    int r, g, b;
};

class Jpeg {
public:
    explicit Jpeg(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return;
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        width = static_cast<int>(cinfo.output_width);
        height = static_cast<int>(cinfo.output_height);
        pixels.resize(static_cast<size_t>(width) * height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = &pixels[static_cast<size_t>(cinfo.output_scanline) * width * 3];
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// Earth and grass are warmer than sky, haze and water.
bool looksLikeGround(Rgb c) { return c.r + c.g > 2 * c.b + 40; }

// Calls check with each described level's terrain and the picture it shows
// (levels 30 and 48 show picture 43); returns how many levels it checked.
int forEachLevelPicture(const std::function<void(const ShapeDescription&, const Jpeg&)>& check) {
    int checked = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        std::string text(levelDescriptionText(level));
        if (text.empty()) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        std::string error;
        auto d = parseShapeDescription(text, error);
        EXPECT_TRUE(d) << error;
        if (!d) continue;
        Jpeg bg(contenttest::assetDir() + "/bgs/bg" + std::to_string(LevelCatalogue::backgroundNumber(level)) + ".jpg");
        EXPECT_EQ(bg.width, 1024);
        EXPECT_EQ(bg.height, 640);
        if (bg.width != 1024 || bg.height != 640) continue;
        check(*d, bg);
        ++checked;
    }
    return checked;
}

TEST(LevelBackgrounds, GroundLiesUnderEveryRoadAndSkyAboveIt) {
    int checkedLevels = forEachLevelPicture([](const ShapeDescription& d, const Jpeg& bg) {
        const double k = 1024.0 / d.width;
        auto pixel = [&](double x, double y) { return bg.at(int(x * k), int(bg.height - y * k)); };
        // Terrain may rise beside a road or tuck under it here and there; a
        // picture that is shifted or scaled misses nearly every sample.
        // A road that runs over another one (two decks, one above the other)
        // has the air down to the lower road under it: the picture keeps no
        // ground above a road's surface.
        auto roadBelow = [&](const SVGpoly& self, double x, double y) {
            for (const SVGpoly& other : d.polys) {
                if (other.id != "rasto" || &other == &self) continue;
                for (size_t i = 0; i + 1 < other.points.size(); ++i) {
                    b2Vec2 a = other.points[i], b = other.points[i + 1];
                    if (a.x > b.x) std::swap(a, b);
                    if (x < a.x || x > b.x || a.x == b.x) continue;
                    if (a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) < y - 1.0) return true;
                }
            }
            return false;
        };
        int samples = 0, groundBelow = 0, skyAbove = 0, overRoads = 0;
        for (const SVGpoly& road : d.polys) {
            if (road.id != "rasto") continue;
            for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                b2Vec2 a = road.points[i], b = road.points[i + 1];
                if (a.x > b.x) std::swap(a, b);
                // The part of the road inside the picture, away from its edges.
                double x0 = std::max<double>(a.x, 0.5), x1 = std::min<double>(b.x, d.width - 0.5);
                if (x0 >= x1) continue;
                for (double t : {0.2, 0.5, 0.8}) {
                    double x = x0 + (x1 - x0) * t;
                    double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                    if (y < 1.0 || (y + 1.2) * k > bg.height) continue;
                    skyAbove += !looksLikeGround(pixel(x, y + 1.0));
                    ++samples;
                    if (roadBelow(road, x, y)) {
                        ++overRoads;
                        continue;
                    }
                    groundBelow += looksLikeGround(pixel(x, y - 0.6));
                }
            }
        }
        EXPECT_GT(samples, 0);
        EXPECT_GE(groundBelow, (samples - overRoads) * 3 / 4)
            << groundBelow << " of " << samples - overRoads << " road points have ground under them";
        EXPECT_GE(skyAbove, samples * 3 / 4) << skyAbove << " of " << samples << " road points have open sky above";
    });
    EXPECT_GT(checkedLevels, 0);
}

// Rock that stands over a road (an overhang, or a band between a road and
// another one above it) is solid to the vehicles, so the picture shows it: a
// player must see the wall a truck hits.
TEST(LevelBackgrounds, RockOverARoadIsDrawn) {
    int rocks = 0;
    forEachLevelPicture([&rocks](const ShapeDescription& d, const Jpeg& bg) {
        const double k = 1024.0 / d.width;
        for (const SVGpoly& rock : d.polys) {
            if (rock.id != "khai" || rock.points.size() < 2) continue;
            float x0 = rock.points[0].x, x1 = x0, y0 = rock.points[0].y, y1 = y0;
            for (const b2Vec2& p : rock.points) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            bool overRoad = false;
            for (const SVGpoly& road : d.polys) {
                if (road.id != "rasto") continue;
                for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                    b2Vec2 a = road.points[i], b = road.points[i + 1];
                    if (std::max(a.x, b.x) > x0 && std::min(a.x, b.x) < x1 && std::max(a.y, b.y) < y0) overRoad = true;
                }
            }
            if (!overRoad) continue;
            // Just above the rock's underside, a quarter, half and three
            // quarters of the way along its part in the picture.
            double left = std::max(x0, 0.5f), right = std::min<double>(x1, d.width - 0.5);
            if (left >= right) continue;
            for (double t : {0.25, 0.5, 0.75}) {
                double x = left + (right - left) * t, y = y1;
                for (size_t i = 0; i + 1 < rock.points.size(); ++i) {
                    b2Vec2 a = rock.points[i], b = rock.points[i + 1];
                    if (a.x > b.x) std::swap(a, b);
                    if (a.x <= x && x <= b.x && a.x < b.x)
                        y = std::min<double>(y, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
                }
                Rgb c = bg.at(int(x * k), int(bg.height - (y + 0.4) * k));
                EXPECT_TRUE(looksLikeGround(c))
                    << "rock at x " << x << " y " << y << " shows (" << c.r << ", " << c.g << ", " << c.b << ")";
            }
            ++rocks;
        }
    });
    EXPECT_GT(rocks, 0) << "no level has rock over a road";
}

} // namespace
