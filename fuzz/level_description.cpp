// A level description, loaded the way the game screen loads one: loaded
// whole or refused with a reason and nothing built; what loads survives a
// world rebuild, pinning and a few steps of the physics.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "camera/PanZoomLayer.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "scene/GameScene.h"
#include "support/pin_and_step.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The anchors and roads need their pictures; the build's own sheet has them.
    std::string error;
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) {
        std::fprintf(stderr, "level_description: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        GameScene s;
        s.retain();
        s.panZoomLayer = PanZoomLayer::create();
        s.addChild(s.panZoomLayer);
        s.resetWorld();
        s.wayType = static_cast<int>(size % 2);
        if (!s.parseSVGText(text, 0.1f)) {
            if (s.levelLoadError.empty() || s.world->GetBodyCount() != 0) std::abort();
        } else {
            s.resetWorld();
            pinAndStep(s);
        }
    }
    engine::NodePool::sweep();
    return 0;
}
