/*
 * Converts between PNG bytes and packed 8-bit RGB pixels with libpng's simplified API, and shrinks
 * pictures by averaging. savePng encodes the whole picture in memory before any file is written.
 * Failures come back as false with a reason in the optional error string, and decodeImage leaves
 * its output alone unless the whole read succeeds.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>

#include <png.h>

#include "engine/files.h"

namespace engine {

namespace {
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
} // namespace

bool decodeImage(std::string_view bytes, RgbImage& out, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(error, std::string("not a PNG picture: ") + image.message);
    // Only the header has been read so far, so an oversized picture is refused before memory is
    // set aside for its pixels.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxImageSide) || image.height > png_uint_32(kMaxImageSide)) {
        png_image_free(&image);
        return fail(error, "picture size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                               " is out of range");
    }
    // libpng converts grey, palette and 16-bit pictures to this format. It must be set before
    // PNG_IMAGE_SIZE, which counts bytes from it.
    image.format = PNG_FORMAT_RGB;
    RgbImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    // The result has no alpha channel, so see-through pixels are blended onto white.
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, result.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return fail(error, std::string("broken PNG picture: ") + image.message);
    }
    png_image_free(&image);
    out = std::move(result);
    return true;
}

RgbImage fitWithin(const RgbImage& image, int maxWidth, int maxHeight) {
    const int w = image.width, h = image.height;
    // Pictures are never enlarged, and a limit of zero or less on either side turns fitting off
    // for both.
    if (w <= 0 || h <= 0 || (w <= maxWidth && h <= maxHeight) || maxWidth <= 0 || maxHeight <= 0) return image;
    // The tighter side decides: 400 x 300 into 200 x 200 gives min(0.5, 0.67) = 0.5, so 200 x 150.
    const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
    RgbImage out;
    // Rounding can reach zero on thin pictures: 1000 x 1 into 100 x 100 has scale 0.1 and height
    // 0, which the clamp lifts to 1.
    out.width = std::clamp(static_cast<int>(std::lround(w * scale)), 1, maxWidth);
    out.height = std::clamp(static_cast<int>(std::lround(h * scale)), 1, maxHeight);
    out.pixels.resize(size_t(out.width) * size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y) {
        // The source rows and columns this pixel covers: at least one each.
        const int y0 = int(int64_t(y) * h / out.height), y1 = std::max(y0 + 1, int(int64_t(y + 1) * h / out.height));
        for (int x = 0; x < out.width; ++x) {
            // Shrinking 5 columns to 2 gives the spans 0 to 1 and 2 to 4, with no column skipped
            // or counted twice.
            const int x0 = int(int64_t(x) * w / out.width), x1 = std::max(x0 + 1, int(int64_t(x + 1) * w / out.width));
            uint64_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = image.pixels.data() + (size_t(sy) * size_t(w) + size_t(x0)) * 3;
                for (int sx = x0; sx < x1; ++sx, row += 3)
                    for (int c = 0; c < 3; ++c) sum[c] += row[c];
            }
            const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* to = out.pixels.data() + (size_t(y) * size_t(out.width) + size_t(x)) * 3;
            // Adding n / 2 rounds to the nearest value: a sum of 7 over 4 pixels gives 9 / 4 = 2.
            for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

bool encodePng(const RgbImage& rgb, std::string& out, std::string* error) {
    // libpng trusts the width and height, so a shorter buffer would be read past its end.
    if (rgb.width <= 0 || rgb.height <= 0 ||
        rgb.pixels.size() != static_cast<size_t>(rgb.width) * static_cast<size_t>(rgb.height) * 3)
        return fail(error, "picture has no pixels or the wrong number of them");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb.width);
    image.height = static_cast<png_uint_32>(rgb.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // First pass measures, second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.pixels.data(), 0, nullptr))
        return fail(error, std::string("cannot encode PNG: ") + image.message);
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.pixels.data(), 0, nullptr))
        return fail(error, std::string("cannot encode PNG: ") + image.message);
    out.resize(size);
    return true;
}

bool savePng(const RgbImage& image, const std::string& path, std::string* error) {
    std::string bytes;
    if (!encodePng(image, bytes, error)) return false;
    std::string why;
    if (!Files::writeFileAtomic(path, bytes, &why)) return fail(error, why);
    return true;
}

} // namespace engine
