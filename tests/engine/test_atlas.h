#pragma once
// A tiny sprite sheet written at test time: a 64x64 texture holding a
// 32x32 "button.png" frame and a 16x8 "beam.png" frame.

#include <cstdio>
#include <string>

#include "engine/files.h"
#include "engine/texture.h"

namespace test_atlas {

// Smallest valid PNG header with the given size; enough for the engine's
// size reader (headless never decodes pixels).
inline std::string pngHeader(unsigned w, unsigned h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0');  // CRC, not checked
    return s;
}

inline std::string plistText() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>button.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/>
<key>sourceSize</key><string>{32,32}</string></dict>
<key>beam.png</key><dict><key>frame</key><string>{{32,0},{16,8}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/>
<key>sourceSize</key><string>{16,8}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>test_atlas.png</string>
<key>size</key><string>{64,64}</string></dict>
</dict></plist>)";
}

inline void install() {
    const std::string dir = engine::Files::dataFolder();
    std::FILE* f = std::fopen((dir + "/test_atlas.png").c_str(), "wb");
    const std::string png = pngHeader(64, 64);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    engine::SpriteFrameCache::instance().addSpriteFramesFromText(plistText(), dir);
}

} // namespace test_atlas
