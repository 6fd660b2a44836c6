// Downloaded pictures: any bytes decode to a sane picture or are refused
// with a reason; what decodes encodes and decodes again to the same pixels,
// and shrinks to fit without reading outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::RgbImage picture;
    std::string error;
    if (!engine::decodeImage(bytes, picture, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0 || picture.width > engine::kMaxImageSide ||
        picture.height > engine::kMaxImageSide ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 3)
        std::abort();
    std::string again;
    engine::RgbImage back;
    if (!engine::encodePng(picture, again) || !engine::decodeImage(again, back) || back.pixels != picture.pixels)
        std::abort();
    const engine::RgbImage small = engine::fitWithin(picture, 64, 32);
    if (small.width > 64 || small.height > 32 || small.pixels.size() != size_t(small.width) * size_t(small.height) * 3)
        std::abort();
    return 0;
}
