/*
 * Rasterizes text blocks into textures with SDL_ttf and measures text for layout. get() opens a
 * font at the scaled pixel size, renders the whole block in white and caches the texture;
 * measure() works at scale 1 and makes no texture. Both take fonts from one process-wide table
 * filled by openFont(). endFrame() advances the frame counter that ages the cached images, so it
 * has to be called once per drawn frame.
 */
#include "engine/sdl/text_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/files.h"

namespace engine::sdl {
namespace {

const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    return fonts;
}

// The result is remembered even when it is empty, so the message about a missing font appears once
// per name. An empty name goes straight to the fallbacks.
std::string fontPath(const std::string& file) {
    static std::map<std::string, std::string> resolved;
    auto it = resolved.find(file);
    if (it != resolved.end()) return it->second;
    std::string path = file.empty() ? std::string() : Files::fullPathFor(file);
    if (path.empty()) {
        for (const char* fallback : kFallbackFonts) {
            if (Files::isFile(fallback)) {
                path = fallback;
                break;
            }
        }
        std::fprintf(stderr, "spanwright: font \"%s\" not found among the assets; using %s\n",
                     file.c_str(), path.empty() ? "nothing (text will not show)" : path.c_str());
    }
    resolved.emplace(file, path);
    return path;
}

int wrappedAlign(HAlign h) {
    switch (h) {
        case HAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case HAlign::Left: break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "spanwright: cannot start the font renderer: %s\n", TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

TTF_Font* openFont(const std::string& file, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    auto& fonts = openFonts();
    auto key = std::make_pair(file, pixelSize);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (!ensureTtf()) return nullptr;
    std::string path = fontPath(file);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && !path.empty()) {
        std::fprintf(stderr, "spanwright: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    }
    // A font that failed to open is stored as null and not tried again. A failed start of SDL_ttf
    // returns earlier and leaves no entry, so a later call can still succeed.
    fonts.emplace(key, font);
    return font;
}

// Pointers handed out by openFont() dangle after this; textures already rendered from the fonts
// stay valid.
void closeAllFonts() {
    for (auto& [key, font] : openFonts()) {
        if (font) TTF_CloseFont(font);
    }
    openFonts().clear();
}

TextRaster::TextRaster(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRaster::~TextRaster() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.image.texture);
}

// The returned pointer leads into the cache and is good for the current frame only, as endFrame()
// may drop the entry.
const TextRaster::Image* TextRaster::get(const std::string& text, const TextStyle& style, float scale) {
    if (text.empty()) return nullptr;
    int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
    // A wrap of 0 tells SDL_ttf to break only at newlines, so a very narrow box is held at 1 to
    // keep it from turning wrapping off. A box 200 wide at scale 1.5 wraps at 300 pixels.
    int wrap = style.box.width > 0 ? std::max(1, static_cast<int>(std::lround(style.box.width * scale))) : 0;
    // Colour and shadow are absent from the key because the image is white and tinted by its
    // vertices; labels that differ only in colour share a texture.
    Key key{text, style.font, pixelSize, wrap, static_cast<int>(style.hAlign)};
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* font = openFont(style.font, pixelSize);
    if (!font) return nullptr;
    // Alignment is state on the font, which other labels share, so it is set before each render.
    TTF_SetFontWrappedAlign(font, wrappedAlign(style.hAlign));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Image image{texture, surface->w, surface->h, scale};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto [pos, inserted] = cache_.emplace(key, Entry{image, frame_});
    return &pos->second.image;
}

Size TextRaster::measure(const std::string& text, const TextStyle& style) {
    int pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    TTF_Font* font = openFont(style.font, pixelSize);
    // The estimate counts bytes: 5 bytes at size 20 give 60 by 24.
    if (!font) {
        // No font at all: a steady estimate keeps the layout usable.
        return Size(style.fontSize * 0.6f * static_cast<float>(text.size()), style.fontSize * 1.2f);
    }
    int widest = 0;
    int lines = 0;
    size_t start = 0;
    // Splits at newlines only. Empty lines add height but no width, so "ab\n" counts as two lines
    // and an empty text as one.
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int lineSkip = TTF_FontLineSkip(font);
    // With a line skip of 24 and a font height of 22, three lines take 24 * 2 + 22 = 70.
    int height = std::max(TTF_FontHeight(font), lineSkip * (lines - 1) + TTF_FontHeight(font));
    return Size(static_cast<float>(widest), static_cast<float>(height));
}

void TextRaster::endFrame() {
    ++frame_;
    // Sweeping once in 60 frames keeps the walk cheap; an unused image may outlast kKeepFrames by
    // up to 60 frames.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.image.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
