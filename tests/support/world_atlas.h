#pragma once
// A small sprite sheet with the world's frames (anchor marker, beams, decks,
// roads), written at test time, for tests that build world objects before
// the game's own sheet is loaded.

#include <string>
#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/test_atlas.h"
#include "engine/texture.h"

namespace world_atlas {

struct Frame {
    const char* name;
    int x, y, w, h;
};

// Picture sizes differ from one another so that scale mistakes show.
inline const std::vector<Frame>& frames() {
    static const std::vector<Frame> f = {
        {"anchorpt.png", 0, 0, 50, 50},   {"bridge.png", 0, 50, 100, 20},
        {"steel.png", 0, 70, 100, 10},    {"railway.png", 0, 80, 120, 20},
        {"roadway.png", 0, 100, 80, 20},  {"road.png", 0, 120, 200, 25},
        {"track.png", 0, 145, 200, 30},
    };
    return f;
}

inline std::string plistText(const std::string& without = "") {
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
)";
    for (const Frame& f : frames()) {
        if (f.name == without) continue;
        const std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
        s += std::string("<key>") + f.name + "</key><dict><key>frame</key><string>{{" +
             std::to_string(f.x) + "," + std::to_string(f.y) + "}," + size +
             "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
             "<key>sourceSize</key><string>" + size + "</string></dict>\n";
    }
    s += R"(</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>world_atlas.png</string>
<key>size</key><string>{256,256}</string></dict>
</dict></plist>)";
    return s;
}

// Writes the picture into the data folder and loads the sheet, leaving out
// the frame named `without`. Returns false with the reason in `error`.
inline bool install(std::string* error = nullptr, const std::string& without = "") {
    // Test cases of one program run side by side over one data folder: the
    // picture is replaced whole, never seen half written.
    const std::string dir = engine::Files::dataFolder();
    if (!engine::Files::writeFileAtomic(dir + "/world_atlas.png", test_atlas::pngHeader(256, 256), error)) return false;
    return engine::SpriteFrameCache::instance().addSpriteFramesFromText(plistText(without), dir, error);
}

} // namespace world_atlas
