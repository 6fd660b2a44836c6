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
    size_t size() const { return textures_.size(); }
    void clear();

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
    std::set<std::string> failed_;
};

} // namespace engine::sdl
