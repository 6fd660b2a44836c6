#pragma once
// Text rasterised with SDL_ttf. Each distinct text block (text, font, size,
// wrap width, alignment) is rendered once as white glyphs and kept as a
// texture; colour and shadow come from tinting that one texture, so a label
// and its shadow share it. Blocks not drawn for a while are dropped, so
// labels whose text keeps changing do not pile up textures.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class TextRaster {
public:
    explicit TextRaster(SDL_Renderer* renderer);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;   // pixels
        int height = 0;
        float scale = 1.0f;  // pixels per point it was rasterised at
    };
    // The block laid out as `style` says, at `scale` pixels per point.
    // Null for an empty text or when no font can be opened.
    const Image* get(const std::string& text, const TextStyle& style, float scale);

    // Size in points of a text (lines split at '\n', no wrapping). Needs no
    // renderer; the label layout uses it.
    static Size measure(const std::string& text, const TextStyle& style);

    // Called once per drawn frame.
    void endFrame();
    size_t cachedCount() const { return cache_.size(); }
    // Frames a block may go undrawn before it is dropped.
    static constexpr uint64_t kKeepFrames = 120;

private:
    using Key = std::tuple<std::string, std::string, int, int, int>;
    struct Entry {
        Image image;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<Key, Entry> cache_;
    uint64_t frame_ = 0;
};

// Fonts by file and pixel size, opened once for the whole process. A font
// that is not among the assets is said once on stderr and replaced by a
// system sans font, so text still shows.
TTF_Font* openFont(const std::string& file, int pixelSize);
void closeAllFonts();

} // namespace engine::sdl
