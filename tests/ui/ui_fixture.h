#pragma once
// The game screen of one level with its controls built, and ways to look
// at what it shows.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/LevelRun.h"
#include "scene/scene_fixture.h"

class UiTest : public SceneTest {
protected:
    void SetUp() override {
        // A clock that stands still: the fuel the tests set stays as set.
        savedClock = GameManager::wallClockSeconds;
        GameManager::wallClockSeconds = [] { return 1'740'000'000LL; };
        SceneTest::SetUp();
        savedRandom = GameScene::randomNumber;
    }
    void TearDown() override {
        GameScene::randomNumber = savedRandom;
        SceneTest::TearDown();
        GameManager::wallClockSeconds = savedClock;
    }

    static std::string text(const char* key) { return LocalizationManager::GetInstance()->GetLocalizedString(key); }

    static engine::Node* popup(GameScene* game) { return game->getChildByTag(1040); }

    // Presses a button of an open popup the way a finger would.
    static void press(engine::MenuItemImage* b) {
        ASSERT_NE(b, nullptr);
        const engine::Vec2 at = b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
        engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
        input.touchBegan(7, at);
        input.touchEnded(7);
    }
    // A popup's buttons in order: yes (0) and no (1).
    static engine::MenuItemImage* popupButton(engine::Node* panel, int which) {
        std::vector<engine::MenuItemImage*> found;
        for (engine::Node* c : panel->getChildren())
            if (auto* m = dynamic_cast<engine::Menu*>(c))
                for (engine::Node* i : m->getChildren())
                    if (auto* b = dynamic_cast<engine::MenuItemImage*>(i)) found.push_back(b);
        return which < static_cast<int>(found.size()) ? found[which] : nullptr;
    }

    // Every label text under `n`, in drawing order.
    static std::vector<std::string> labels(const engine::Node* n) {
        std::vector<std::string> out;
        collect(n, out);
        return out;
    }
    static bool shows(const engine::Node* n, const std::string& s) {
        for (const std::string& l : labels(n))
            if (l == s) return true;
        return false;
    }
    // Direct children of `n` drawn from sheet frame `frame`.
    static std::vector<engine::Sprite*> sprites(const engine::Node* n, const std::string& frame) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* c : n->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getFrameName() == frame) out.push_back(s);
        return out;
    }
    static void frames(double seconds) { engine::Director::instance().advance(seconds); }
    // The level with `construction` restored as the simulator sets it up,
    // and play pressed on a full tank.
    GameScene* startRun(int level, const char* construction) {
        std::string error;
        GameScene* g = openLevel(level, construction, error);
        EXPECT_NE(g, nullptr) << error;
        if (!g) return nullptr;
        gm->fuel = 100.0;
        g->ActionPlay(nullptr);
        EXPECT_EQ(g->sceneMode, 0);
        return g;
    }

    int (*savedRandom)() = nullptr;
    long long (*savedClock)() = nullptr;

private:
    static void collect(const engine::Node* n, std::vector<std::string>& out) {
        if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
        for (engine::Node* c : n->getChildren()) collect(c, out);
    }
};
