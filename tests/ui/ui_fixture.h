#pragma once

#include <cstdlib>
// The game screen of one level with its controls built, and ways to look
// at what it shows.

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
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
    // The texts come from the Java side; the sanitizer build runs without it.
    static bool textsAvailable() { return !text("GO").empty() || !std::getenv("SPANWRIGHT_NO_JAVA"); }

    static engine::Node* popup(GameScene* game) { return game->getChildByTag(1040); }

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

    int (*savedRandom)() = nullptr;
    long long (*savedClock)() = nullptr;

private:
    static void collect(const engine::Node* n, std::vector<std::string>& out) {
        if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
        for (engine::Node* c : n->getChildren()) collect(c, out);
    }
};
