#pragma once
// A small scene of engine nodes that the program opens with until the
// level-select menu exists. One finger (or the mouse) pans the view, two
// fingers (or the wheel) zoom about their midpoint, arrows pan, Space
// stops and starts the spinning star, Enter slides in a fresh copy of the
// scene, R resets the view and the back key ends the program.

#include <map>

#include "engine/input.h"
#include "engine/label.h"
#include "engine/scene.h"

class DemoScene : public engine::Scene {
public:
    static DemoScene* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The layer that pans and zooms.
    engine::Node* world() const { return world_; }
    static constexpr float kMinZoom = 0.5f;
    static constexpr float kMaxZoom = 4.0f;

private:
    DemoScene();
    void build();
    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);
    void onKey(const engine::KeyEvent& key);
    void panBy(engine::Vec2 delta);
    void zoomAbout(engine::Vec2 centre, float factor);
    void show(const std::string& status);

    engine::Node* world_ = nullptr;
    engine::Node* spinner_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::TouchListener* touchListener_ = nullptr;
    engine::KeyListener* keyListener_ = nullptr;
    std::map<int, engine::Vec2> down_;  // touches down, by id
    bool spinning_ = true;
};
