#pragma once
// Picture files as SDL textures, each loaded once and shared by every sprite
// that shows it. Textures filter linearly so rotated and scaled pictures
// stay smooth.

#include <map>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class TextureStore {
public:
    explicit TextureStore(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The texture of a picture file (full path), or null when it cannot be
    // loaded; that is said once on stderr per file.
    SDL_Texture* get(const std::string& path);
    // The same picture drawn at twice the pixels (the file with "@2x" before
    // its extension, same layout) when there is one, for outputs of 1.5 or
    // more pixels per point; else the picture itself.
    SDL_Texture* getForScale(const std::string& path, float pixelsPerPoint);
    size_t size() const { return textures_.size(); }
    void clear();

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
    std::map<std::string, std::string> doubled_;  // path -> its @2x file, or "" when there is none
    std::set<std::string> failed_;
};

} // namespace engine::sdl
