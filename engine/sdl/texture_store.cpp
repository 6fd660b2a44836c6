/*
 * Loads pictures on first use and keeps their textures by path until clear(). getForScale()
 * chooses between a picture and its "@2x" twin, then loads through get(), which owns the caching.
 */
#include "engine/sdl/texture_store.h"

#include "engine/files.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

namespace engine::sdl {

TextureStore::~TextureStore() { clear(); }

SDL_Texture* TextureStore::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    SDL_Texture* texture = IMG_LoadTexture(renderer_, path.c_str());
    if (!texture) {
        std::fprintf(stderr, "spanwright: cannot load picture %s: %s\n", path.c_str(), IMG_GetError());
        // Remembering the failure keeps a missing picture from being read and reported again every
        // frame.
        failed_.insert(path);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_.emplace(path, texture);
    return texture;
}

// Textures handed out earlier are dead after this, and failed paths get another chance.
void TextureStore::clear() {
    for (auto& [path, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    failed_.clear();
}

SDL_Texture* TextureStore::getForScale(const std::string& path, float pixelsPerPoint) {
    if (pixelsPerPoint < 1.5f) return get(path);
    auto found = doubled_.find(path);
    if (found == doubled_.end()) {
        std::string twice;
        const size_t dot = path.rfind('.');
        const size_t slash = path.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            twice = path.substr(0, dot) + "@2x" + path.substr(dot);
            if (!Files::isFile(twice)) twice.clear();
        }
        // An empty entry records that there is no twin, so the disk is asked once per path.
        found = doubled_.emplace(path, twice).first;
    }
    if (!found->second.empty())
        if (SDL_Texture* t = get(found->second)) return t;
    return get(path);
}

} // namespace engine::sdl
