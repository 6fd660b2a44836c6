#pragma once
// Textures by file, and sprite-sheet frames by name.
//
// The engine core never decodes pixels: it only needs each picture's size,
// which it reads from the PNG or JPEG header. A backend that draws loads the
// pixels itself, once per file.

#include <map>
#include <optional>
#include <string>

#include "engine/types.h"

namespace engine {

struct TextureInfo {
    std::string path;  // full path of the picture file
    Size pixelSize;
};

class TextureCache {
public:
    static TextureCache& instance();
    // Finds `name` through the asset search paths; nullptr when the file is
    // missing or not a PNG or JPEG picture.
    const TextureInfo* get(const std::string& name);
    void clear();

private:
    std::map<std::string, TextureInfo> textures_;
};

// Reads the pixel size from a PNG or JPEG file's header.
std::optional<Size> readImageSize(const std::string& path);

struct SpriteFrame {
    std::string name;
    std::string texture;   // full path of the atlas picture
    Size textureSize;      // pixels of the whole atlas
    Rect rect;             // pixels in the atlas, origin top-left
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Loads a sprite sheet (property list) found through the asset paths.
    // Returns false, with a message in `error`, when it cannot.
    bool addSpriteFramesWithFile(const std::string& plistName, std::string* error = nullptr);
    // Parses a sheet from text; the texture is looked up relative to `dir`.
    bool addSpriteFramesFromText(const std::string& plistText, const std::string& dir,
                                 std::string* error = nullptr);
    const SpriteFrame* getSpriteFrame(const std::string& name) const;
    bool hasSheet(const std::string& plistName) const;
    void clear();

private:
    std::map<std::string, SpriteFrame> frames_;
    std::map<std::string, bool> sheets_;
};

} // namespace engine
