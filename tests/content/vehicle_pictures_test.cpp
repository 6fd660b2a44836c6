// Vehicle pictures line up with their bodies: the game stretches each
// picture over its description's width x height, so a wheel drawn off its
// circle, or a box left bare, shows as a picture that does not match the
// physics.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

#include "VehicleDescriptions.h"
#include "content_support.h"
#include "engine/texture.h"
#include "level/ShapeDescription.h"
#include "vehicles/VehicleType.h"

namespace {

class Atlas {
public:
    Atlas() : image_(cairo_image_surface_create_from_png((contenttest::assetDir() + "/ss.png").c_str())) {}
    ~Atlas() { cairo_surface_destroy(image_); }
    bool ok() const { return cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS; }
    // Premultiplied ARGB of one pixel.
    uint32_t at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(image_);
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image_))[x];
    }

private:
    cairo_surface_t* image_;
};

int alpha(uint32_t argb) { return argb >> 24; }
int brightness(uint32_t argb) { return (((argb >> 16) & 0xff) + ((argb >> 8) & 0xff) + (argb & 0xff)) / 3; }

struct Case {
    const char* frame;
    std::string description;
};

TEST(VehiclePictures, WheelsSitOnTheirCirclesAndBoxesAreCovered) {
    Atlas atlas;
    ASSERT_TRUE(atlas.ok());
    auto plist = contenttest::slurp(contenttest::assetDir() + "/ss.plist");
    ASSERT_TRUE(plist);
    auto& frames = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesFromText(*plist, contenttest::assetDir()));
    const Case cases[] = {
        {"rc_mb.png", headDescriptionText(int(VehicleType::Car))},
        {"rc_flip_mb.png", headDescriptionText(int(VehicleType::CarFlipped))},
        {"thc_mb.png", headDescriptionText(int(VehicleType::Truck))},
        {"thc_flip_mb.png", headDescriptionText(int(VehicleType::TruckFlipped))},
        {"t_mb.png", headDescriptionText(int(VehicleType::Train))},
        {"thc_pb1.png", trailerDescriptionText("thc_ps1.svg")},
        {"t_pb1.png", trailerDescriptionText("t_ps1.svg")},
        {"t_pb2.png", trailerDescriptionText("t_ps2.svg")},
        {"thc_lb1.png", loadDescriptionText("thc_ls1.svg")},
        {"thc_lb3.png", loadDescriptionText("thc_ls3.svg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const engine::SpriteFrame* f = frames.getSpriteFrame(c.frame);
        ASSERT_NE(f, nullptr);
        std::string error;
        auto d = parseShapeDescription(c.description, error);
        ASSERT_TRUE(d) << error;
        const double sx = f->rect.size.width / d->width, sy = f->rect.size.height / d->height;
        // Description point (metres, y up from the bottom) to atlas pixel.
        auto pixel = [&](double x, double y) {
            int px = static_cast<int>(f->rect.origin.x + std::floor(x * sx));
            int py = static_cast<int>(f->rect.origin.y + std::floor((d->height - y) * sy));
            return atlas.at(px, py);
        };
        int wheels = 0;
        for (const SVGcircle& w : d->circles) {
            if (w.id != "vehicle" || w.y - w.r > 0.03f) continue;
            ++wheels;
            // Opaque hub in the middle, dark tyre left, right and below it.
            EXPECT_EQ(alpha(pixel(w.x, w.y)), 255);
            for (auto [dx, dy] : {std::pair{-0.85, 0.0}, std::pair{0.85, 0.0}, std::pair{0.0, -0.85}}) {
                uint32_t p = pixel(w.x + dx * w.r, w.y + dy * w.r);
                EXPECT_EQ(alpha(p), 255) << "wheel at " << w.x;
                EXPECT_LT(brightness(p), 90) << "wheel at " << w.x << " is not under its circle";
            }
        }
        for (const SVGrect& r : d->rects)
            if (r.id == "vehicle" || r.id == "load") {
                // Every box's middle and a point near each end of its long side.
                for (double t : {-0.4, 0.0, 0.4}) {
                    double along = t * std::max(r.width, r.height);
                    double x = r.x + (r.width >= r.height ? along * std::cos(r.angle) : -along * std::sin(r.angle));
                    double y = r.y + (r.width >= r.height ? along * std::sin(r.angle) : along * std::cos(r.angle));
                    EXPECT_GT(alpha(pixel(x, y)), 200) << "box at " << r.x << "," << r.y << " is bare at " << x;
                }
            }
        if (std::string(c.frame).find("_lb") == std::string::npos) {
            EXPECT_GE(wheels, 1);
        }
    }
}

} // namespace
