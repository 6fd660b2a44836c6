#pragma once
// The camera of the game screen: a transparent layer holding every world
// picture. One finger drags it, two fingers pinch-zoom about their midpoint,
// and a released drag keeps gliding and slows down. The view stays inside
// the pan bounds and the scale inside [minScale, maxScale].

#include <vector>

#include "engine/input.h"
#include "engine/scene.h"

class PanZoomLayer : public engine::LayerColor {
public:
    static PanZoomLayer* create();
    ~PanZoomLayer() override;

    // Clamps into [minScale, maxScale], then re-clamps the position.
    void setScale(float s) override;
    // Sets the position and clamps it to the pan bounds. Timed moves use the
    // node's own setter and are not clamped.
    void setPosition(engine::Vec2 p);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void pzOnTouchesBegan(const engine::Touches& touches);
    void pzOnTouchesMoved(const engine::Touches& touches);
    void pzOnTouchesEnded(const engine::Touches& touches);

    void SetPanBoundsRect(const engine::Rect& r) { panBounds = r; }
    // A node elsewhere in the scene (drawn above other layers) that always
    // takes the camera's place and scale, so its children sit in world
    // space too. Null to stop.
    void SetFollower(engine::Node* n);
    void SetMaxScale(float s) { maxScale = s; }
    float GetMaxScale() const { return maxScale; }
    void SetMinScale(float s) { minScale = s; }
    float GetMinScale() const { return minScale; }
    void Holding() { holding = true; }
    void UnHolding() { holding = false; }

    std::vector<engine::Touch*> touches;
    engine::Vec2 glideDelta;
    engine::Vec2 lastDelta;
    double glideStrength = 0.0;
    engine::Rect panBounds;
    engine::Node* follower = nullptr;
    void moveFollower();
    float maxScale = 2.5f;
    float minScale = 1.0f;
    bool holding = false;

protected:
    PanZoomLayer();
};
