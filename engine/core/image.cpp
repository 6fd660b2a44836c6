#include "engine/image.h"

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
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxImageSide) || image.height > png_uint_32(kMaxImageSide)) {
        png_image_free(&image);
        return fail(error, "picture size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                               " is out of range");
    }
    image.format = PNG_FORMAT_RGB;
    RgbImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, result.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return fail(error, std::string("broken PNG picture: ") + image.message);
    }
    png_image_free(&image);
    out = std::move(result);
    return true;
}

bool encodePng(const RgbImage& rgb, std::string& out, std::string* error) {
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
