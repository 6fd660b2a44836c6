#pragma once
// Pictures in memory: decoding a PNG from bytes and writing one out again.
// Used for pictures that come from outside (downloads), so decoding checks
// everything and refuses sizes no screen needs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // 3 bytes a pixel, rows top to bottom
};

// Larger pictures are refused before their pixels are unpacked.
constexpr int kMaxImageSide = 4096;

// Decodes PNG bytes into RGB; transparency is laid over white. False, with
// the reason in *error, for anything that is not a whole, sane PNG.
bool decodeImage(std::string_view bytes, RgbImage& out, std::string* error = nullptr);
// The picture shrunk to fit within maxWidth x maxHeight, keeping its shape;
// each new pixel is the average of the pixels it covers. A picture that
// already fits comes back as it is.
RgbImage fitWithin(const RgbImage& image, int maxWidth, int maxHeight);
// Encodes as an RGB PNG.
bool encodePng(const RgbImage& image, std::string& out, std::string* error = nullptr);
// Encodes and writes through a temporary file and a rename, so `path`
// never holds half a picture.
bool savePng(const RgbImage& image, const std::string& path, std::string* error = nullptr);

} // namespace engine
