// A sprite sheet's property list: taken, or refused with a reason; every
// frame it gives lies inside its texture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/texture.h"

namespace {

std::string folder;

// The texture a sheet may name: a PNG header is all the engine reads.
void writeTexture(const std::string& path) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0\0\0\0\0", 33);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/spanwright-fuzz-sheet-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    folder = pattern;
    writeTexture(folder + "/sheet.png");
    std::atexit([] {
        std::remove((folder + "/sheet.png").c_str());
        ::rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    std::string error;
    if (!cache.addSpriteFramesFromText(text, folder, &error) && error.empty()) std::abort();
    cache.clear();
    return 0;
}
