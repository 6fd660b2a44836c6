#include "engine/sdl/texture_store.h"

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
        failed_.insert(path);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_.emplace(path, texture);
    return texture;
}

void TextureStore::clear() {
    for (auto& [path, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    failed_.clear();
}

} // namespace engine::sdl
