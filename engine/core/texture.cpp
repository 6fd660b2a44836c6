/*
 * Learns picture sizes from file headers without decoding them, and turns property-list sprite
 * sheets into named frames. Both caches are process-wide singletons filled on demand: a name is
 * resolved to a path through Files, the needed data is read, and the result stays in a map until
 * clear(). A sheet is checked as a whole before its frames join the shared map, so a failed load
 * leaves the frames already there as they were. Failures are not remembered, so the next call
 * tries again.
 */
#include "engine/texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "plist.h"

namespace engine {

namespace {

// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// overflow a signed int. The bytes 00 00 04 00 give 1024.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

// A JPEG's frame header follows its application segments, each at most
// 64 KiB; it is looked for in the first MiB only (ours put it within the
// first few hundred bytes).
constexpr size_t kImageHeaderBytes = 1u << 20;

// "ui/a.plist" gives "ui"; a bare file name gives an empty string, which addSpriteFramesFromText
// takes as no folder prefix.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::optional<Size> readImageSize(const std::string& path) {
    // A plain file only, and only the bytes that hold the size: a folder or
    // a device named by a sprite sheet would throw while read, or never end,
    // and reading whole pictures to learn their sizes slowed every start.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char b[24];
    auto readAt = [&](size_t offset, size_t count) {
        // A short read leaves the stream failed, and a failed stream ignores seeks. Clearing first
        // lets a file under 24 bytes fail the PNG test and still be tried as a JPEG.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(b), static_cast<std::streamsize>(count));
        return static_cast<size_t>(in.gcount()) == count;
    };
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A PNG starts with 8 signature bytes, then the IHDR chunk's length (4) and type (4), which
    // puts the width at byte 16 and the height at byte 20.
    if (readAt(0, 24) && std::equal(pngSig, pngSig + 8, b) && std::equal(b + 12, b + 16, "IHDR")) {
        const uint32_t w = be32(b + 16), h = be32(b + 20);
        if (w == 0 || h == 0) return std::nullopt;
        return Size(float(w), float(h));
    }
    if (!readAt(0, 2) || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    // Walk the JPEG markers to the first start-of-frame, reading only each
    // marker's head and skipping the segments between.
    size_t i = 2;
    while (i + 4 <= kImageHeaderBytes && readAt(i, 4)) {
        if (b[0] != 0xFF) return std::nullopt;
        const unsigned char m = b[1];
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        const uint16_t len = be16(b + 2);
        // C4, C8 and CC lie inside the start-of-frame range but are not frame headers, so no size
        // may be read from them.
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            // Read again from the marker: 2 bytes of marker, 2 of length and 1 of precision come
            // before the height at 5 and the width at 7.
            if (i + 9 > kImageHeaderBytes || !readAt(i, 9)) return std::nullopt;
            const uint16_t h = be16(b + 5), w = be16(b + 7);
            if (w == 0 || h == 0) return std::nullopt;
            return Size(float(w), float(h));
        }
        if (len < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's: a segment at offset 2 with
        // length 16 ends at 20. A length below 2 is malformed and was refused above.
        i += 2 + len;
    }
    return std::nullopt;
}

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

// The pointer leads to the cache's own entry, so it must not be used after clear(). Null means the
// file was not found or its size could not be read.
const TextureInfo* TextureCache::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return &it->second;
    const std::string path = Files::fullPathFor(name);
    if (path.empty()) return nullptr;
    auto size = readImageSize(path);
    if (!size) return nullptr;
    return &(textures_[name] = TextureInfo{path, *size});
}

void TextureCache::clear() { textures_.clear(); }

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

// A sheet is marked as loaded only after full success, so a repeated call returns true without
// touching the disk and a failed one can be retried. The error pointer may be null.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, std::string* error) {
    if (sheets_.count(plistName)) return true;
    const std::string path = Files::fullPathFor(plistName);
    if (path.empty()) {
        if (error) *error = "sprite sheet \"" + plistName + "\" not found in the asset folders";
        return false;
    }
    auto text = Files::readFile(path);
    if (!text) {
        if (error) *error = "cannot read sprite sheet " + path;
        return false;
    }
    std::string why;
    if (!addSpriteFramesFromText(*text, folderOf(path), &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    sheets_[plistName] = true;
    return true;
}

bool SpriteFrameCache::addSpriteFramesFromText(const std::string& plistText, const std::string& dir,
                                               std::string* error) {
    auto failWith = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    plist::Value root;
    std::string why;
    if (!plist::parse(plistText, root, why)) return failWith("not a property list: " + why);
    const plist::Value* frames = root.get("frames");
    const plist::Value* meta = root.get("metadata");
    if (!frames || frames->type != plist::Value::Type::Dict) return failWith("no \"frames\" dictionary");
    if (!meta || meta->type != plist::Value::Type::Dict) return failWith("no \"metadata\" dictionary");
    std::string textureName = meta->string("textureFileName", meta->string("realTextureFileName"));
    if (textureName.empty()) return failWith("metadata names no texture");
    // The texture is looked for beside its sheet, not through Files: folder "ui" and name "a.png"
    // give "ui/a.png".
    const std::string texturePath = dir.empty() ? textureName : dir + "/" + textureName;
    auto texSize = readImageSize(texturePath);
    if (!texSize) return failWith("texture " + texturePath + " is missing or not a picture");

    // Frames gather here first, so an error in the last one returns before frames_ has changed.
    std::map<std::string, SpriteFrame> loaded;
    std::vector<float> nums;
    for (const auto& [name, f] : frames->dict) {
        SpriteFrame sf;
        sf.name = name;
        sf.texture = texturePath;
        sf.textureSize = *texSize;
        const std::string rect = f.string("frame", f.string("textureRect"));
        if (!plist::parseNumbers(rect, nums) || nums.size() != 4 || nums[2] <= 0 || nums[3] <= 0)
            return failWith("frame \"" + name + "\" has no usable rectangle");
        sf.rect = Rect(nums[0], nums[1], nums[2], nums[3]);
        if (sf.rect.getMaxX() > texSize->width || sf.rect.getMaxY() > texSize->height)
            return failWith("frame \"" + name + "\" lies outside its texture");
        const plist::Value* rot = f.get("rotated");
        if (!rot) rot = f.get("textureRotated");
        sf.rotated = rot && rot->boolean;
        if (sf.rotated) return failWith("frame \"" + name + "\" is rotated; sheets must not rotate frames");
        if (plist::parseNumbers(f.string("offset", f.string("spriteOffset")), nums) && nums.size() == 2)
            sf.offset = Vec2(nums[0], nums[1]);
        // The source size is optional: the rectangle's own size stands unless the sheet gives
        // exactly two positive numbers.
        sf.sourceSize = sf.rect.size;
        if (plist::parseNumbers(f.string("sourceSize", f.string("spriteSourceSize")), nums) &&
            nums.size() == 2 && nums[0] > 0 && nums[1] > 0)
            sf.sourceSize = Size(nums[0], nums[1]);
        loaded[name] = sf;
    }
    // A frame name that an earlier sheet also used now refers to this sheet's frame.
    for (auto& [name, sf] : loaded) frames_[name] = sf;
    return true;
}

const SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

bool SpriteFrameCache::hasSheet(const std::string& plistName) const { return sheets_.count(plistName) > 0; }

// Both maps must go together: a sheet still marked as loaded would make addSpriteFramesWithFile
// return true without bringing its frames back.
void SpriteFrameCache::clear() {
    frames_.clear();
    sheets_.clear();
}

} // namespace engine
