/*
 * Draws a SolutionStage over its level's backdrop and saves the result as a PNG. readJpeg()
 * decodes the backdrop into a cairo surface, which is scaled to the picture's fixed width; beams
 * and anchors are then painted in picture pixels by stroke() and dot(). Later layers cover earlier
 * ones: backdrop, the level's beams, anchors, solution beams, solution joints. The finished
 * surface is unpacked into plain RGB bytes for savePng().
 */
#include "render.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <cairo.h>
#include <jpeglib.h>

#include "engine/image.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Each component runs from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

// The solution's own colour, bright against every background.
const Rgb kSolution{1.0, 0.55, 0.05};
const Rgb kSolutionEdge{1.0, 1.0, 1.0};

Rgb materialColour(ConnType type) {
    switch (type) {
    case SteelBeam: return {0.58, 0.62, 0.68};
    case RailBeam:
    case GroundRail: return {0.45, 0.33, 0.22};
    case RoadBeam:
    case GroundRoad: return {0.27, 0.27, 0.30};
    default: return {0.62, 0.45, 0.27};  // wood
    }
}

// A baseline or progressive JPEG into an opaque cairo picture.
Surface readJpeg(const std::string& path, std::string& error) {
    Surface none(nullptr, cairo_surface_destroy);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + path;
        return none;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_decompress(), which may already
    // report through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        error = path + " is not a JPEG picture";
        return none;
    }
    // This must come after the header is read and before decompression starts. It gives three
    // bytes per pixel, the size the row buffer below counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // jpeg_read_scanlines() advances output_scanline, so y is taken before the call.
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        // RGB24 keeps each pixel as a native 32-bit value with red above green above blue: 255,
        // 128, 0 becomes 0xffff8000. Rows are found by stride, which cairo may pad.
        auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            out[x] = 0xff000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    // cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void stroke(cairo_t* cr, b2Vec2 a, b2Vec2 b, double width, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

void dot(cairo_t* cr, b2Vec2 p, double radius, Rgb fill, Rgb rim, double rimWidth) {
    // The stroke or dot before has cleared the path, so the arc starts fresh with no line leading
    // to it.
    cairo_arc(cr, p.x, p.y, radius, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    // Keeps the circle as the current path, so that the rim can be stroked along it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

} // namespace

bool renderSolution(const SolutionStage& stage, const std::string& path, std::string& error) {
    Surface background = readJpeg(stage.background, error);
    if (!background) return false;
    const int bgW = cairo_image_surface_get_width(background.get());
    const int bgH = cairo_image_surface_get_height(background.get());
    // A backdrop of 1152 by 768 gives a scale of 0.5 and a picture of 576 by 384.
    const double scale = double(kPictureWidth) / bgW;
    const int w = kPictureWidth, h = static_cast<int>(std::lround(bgH * scale));

    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(picture.get());
    // The scaling is confined to the backdrop; the line widths below are in picture pixels.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, background.get(), 0, 0);
    // The filter belongs to the current source, so it is set after the source is chosen.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);

    // World metres to picture pixels: the backdrop's bottom left is the
    // world's origin, as on the game screen.
    const double px = stage.pixelsPerMeter * scale;
    // Cairo's y grows downwards, hence the flip: with h 384 and px 16, the point (2, 3) lands at
    // (32, 336).
    auto at = [&](b2Vec2 p) { return b2Vec2(float(p.x * px), float(h - p.y * px)); };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // What the level brings, then the solution over it.
    for (const SolutionStage::Beam& beam : stage.beams) {
        if (beam.solution) continue;
        // At least 2 pixels, so that thin beams stay visible. The dark stroke is 2 wider and shows
        // as a 1 pixel outline on each side.
        const double width = std::max(2.0, beam.thickness * px);
        stroke(cr, at(beam.a), at(beam.b), width + 2, {0.1, 0.1, 0.1});
        stroke(cr, at(beam.a), at(beam.b), width, materialColour(beam.type));
    }
    for (const b2Vec2& a : stage.anchors) dot(cr, at(a), std::max(2.5, 0.2 * px), {0.75, 0.12, 0.12}, {1, 1, 1}, 1.0);
    for (const SolutionStage::Beam& beam : stage.beams) {
        if (!beam.solution) continue;
        // Solution beams ignore their own thickness: px 16 gives 4.8 pixels, while px 10 would
        // give 3 and is raised to 4.
        const double width = std::max(4.0, 0.3 * px);
        stroke(cr, at(beam.a), at(beam.b), width + 3, kSolutionEdge);
        stroke(cr, at(beam.a), at(beam.b), width, kSolution);
    }
    // A pass of its own, so that no solution beam covers a joint drawn earlier.
    for (const SolutionStage::Beam& beam : stage.beams) {
        if (!beam.solution) continue;
        for (b2Vec2 end : {beam.a, beam.b}) dot(cr, at(end), std::max(2.0, 0.12 * px), {1, 1, 1}, {0.2, 0.2, 0.2}, 1.0);
    }
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(picture.get());

    engine::RgbImage rgb;
    rgb.width = w;
    rgb.height = h;
    rgb.pixels.reserve(static_cast<size_t>(w) * h * 3);
    const unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            rgb.pixels.insert(rgb.pixels.end(), {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])});
    }
    return engine::savePng(rgb, path, &error);
}
