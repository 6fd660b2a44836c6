// Damaged and random descriptions must never crash the loader or the
// physics, and never read out of bounds (the sanitizer build runs this too).
// Whatever loads must then survive a world rebuild, pinning and stepping.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/ShapeDescription.h"
#include "physics/Conn.h"
#include "support/pin_and_step.h"
#include "support/world_scene.h"

namespace {

std::string joinTokens(const std::vector<std::string>& tokens) {
    std::string s;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i) s += ',';
        s += tokens[i];
    }
    return s;
}

std::vector<std::string> damagedDescriptions() {
    std::mt19937 rng(20261223);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const char* const extremes[] = {"2147483647", "2147483648", "99999999999", "-1", "-2147483648",
                                    "1e9", "-1e9", "nan", "inf", "", "galt", "khunto", "3", "7", "0"};
    const std::string alphabet = "0123456789,,,,-.eE+ abkhuntosgl_";

    std::vector<std::string> out;
    for (int level : {1, 2, 6}) {
        const std::string text = GameScene::getLevel(level);
        const std::vector<std::string> tokens = splitDescription(text);
        // Every cut at a token boundary.
        for (size_t n = 0; n <= tokens.size(); ++n)
            out.push_back(joinTokens({tokens.begin(), tokens.begin() + static_cast<long>(n)}));
        // Every single token left out.
        for (size_t i = 0; i < tokens.size(); ++i) {
            std::vector<std::string> t = tokens;
            t.erase(t.begin() + static_cast<long>(i));
            out.push_back(joinTokens(t));
        }
        for (int k = 0; k < 150; ++k) {
            // Cut anywhere, even inside a number.
            out.push_back(text.substr(0, pick(text.size() + 1)));
            // A token swapped for a huge, negative or odd one.
            std::vector<std::string> t = tokens;
            t[pick(t.size())] = extremes[pick(std::size(extremes))];
            if (k % 2) t[pick(t.size())] = extremes[pick(std::size(extremes))];
            out.push_back(joinTokens(t));
            // A few bytes overwritten, from the format's own characters or any byte.
            std::string b = text;
            for (int i = 0, n = 1 + static_cast<int>(pick(4)); i < n; ++i) {
                b[pick(b.size())] = k % 3 ? alphabet[pick(alphabet.size())] : static_cast<char>(rng() & 0xff);
            }
            out.push_back(b);
        }
    }
    // Pure noise, mostly from the format's characters.
    for (int k = 0; k < 300; ++k) {
        std::string s;
        for (size_t i = 0, n = pick(80); i < n; ++i) s += alphabet[pick(alphabet.size())];
        out.push_back(s);
    }
    return out;
}

} // namespace

class LevelFuzz : public WorldSceneTest {};

TEST_F(LevelFuzz, DamagedDescriptionsNeverCrashAndLoadWholeOrNotAtAll) {
    int loaded = 0, refused = 0;
    for (const std::string& text : damagedDescriptions()) {
        struct Sweep {
            ~Sweep() { engine::NodePool::sweep(); }
        } sweepAfter;
        GameScene s;
        s.retain();
        s.panZoomLayer = PanZoomLayer::create();
        s.addChild(s.panZoomLayer);
        s.resetWorld();
        s.wayType = static_cast<int>(text.size() % 2);
        if (!s.parseSVGText(text, 0.1f)) {
            ++refused;
            ASSERT_FALSE(s.levelLoadError.empty()) << text;
            ASSERT_EQ(s.world->GetBodyCount(), 0) << text;
            ASSERT_TRUE(s.anchors.empty() && s.conns.empty() && s.staticBodies.empty() &&
                        s.blockedAreas.empty() && s.vehicleStartPoints.empty())
                << text;
            continue;
        }
        ++loaded;
        const int bodies = static_cast<int>(s.anchors.size() + s.staticBodies.size() + s.conns.size());
        ASSERT_EQ(s.world->GetBodyCount(), bodies) << text;
        // What loaded must also run: a new world, the pins, a few steps.
        s.resetWorld();
        ASSERT_EQ(s.world->GetBodyCount(), bodies) << text;
        pinAndStep(s);
    }
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
    // Both outcomes are exercised.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}
