#pragma once
// A game screen driven through its touch handlers: fingers are put down,
// moved and lifted at world points, converted through the camera exactly as
// the screen converts them back.

#include <cmath>
#include <optional>

#include "camera/PanZoomLayer.h"
#include "physics/Conn.h"
#include "scene/scene_fixture.h"

class EditorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        closeLevel();  // every test starts without saved constructions
    }
    // Leaves the level (which saves it) and forgets every saved construction,
    // so the next case starts clean.
    void closeLevel() {
        engine::Director::instance().end();
        game = nullptr;
        for (int level = 1; level <= GameManager::kLevelCount; ++level)
            gm->setGameDataString(("LevelData_" + std::to_string(level)).c_str(), "");
    }
    GameScene* openLevel(int level) {
        game = open(level);
        return game;
    }
    engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }
    static engine::KeyEvent key(engine::KeyCode code, bool ctrl = false, bool shift = false) {
        engine::KeyEvent e;
        e.code = code;
        e.ctrl = ctrl;
        e.shift = shift;
        return e;
    }

    // The screen point whose world point is `w`, as near as floats allow;
    // `towardY` picks the side of an inexact y (+1 above, -1 below, 0 nearest).
    engine::Vec2 screen(b2Vec2 w, int towardY = 0) const {
        const float k = GameManager::MyApplication()->pixelsPerMeter;
        const engine::Vec2 pos = game->panZoomLayer->getPosition();
        const float s = game->panZoomLayer->getScale();
        engine::Vec2 p(w.x * k * s + pos.x, w.y * k * s + pos.y);
        if (towardY != 0) {
            for (int i = 0; i < 64; ++i) {
                const float y = game->screenToWorld(p).y;
                if (towardY > 0 ? y >= w.y : y <= w.y) break;
                p.y = std::nextafter(p.y, towardY > 0 ? 1e9f : -1e9f);
            }
        }
        return p;
    }
    void down(b2Vec2 w, int id = 0) { events().touchBegan(id, screen(w)); }
    void move(b2Vec2 w, int id = 0) { events().touchMoved(id, screen(w)); }
    void up(int id = 0) { events().touchEnded(id); }
    void drag(b2Vec2 from, b2Vec2 to) {
        down(from);
        move(to);
        up();
    }

    // The beam with these ends, in either order.
    Conn* beam(b2Vec2 a, b2Vec2 b) const {
        for (Conn* c : game->conns)
            if ((c->endA == a && c->endB == b) || (c->endA == b && c->endB == a)) return c;
        return nullptr;
    }
    int playerBeams() const {
        int n = 0;
        for (Conn* c : game->conns)
            if (!c->isStatic() && !c->isPreplaced) ++n;
        return n;
    }
    int preplacedBeams() const {
        int n = 0;
        for (Conn* c : game->conns)
            if (c->isPreplaced) ++n;
        return n;
    }

    GameScene* game = nullptr;
};
