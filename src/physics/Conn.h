#pragma once
// One straight beam of the construction, or one straight piece of a level's
// approach road. Its ends lie on whole numbers; its kind fixes the material.

#include <box2d/box2d.h>

#include "physics/ConnType.h"

namespace engine { class Sprite; }

class Conn {
public:
    // Computes the geometry only; no body, no pictures. `clipWidth` is the
    // level width: approach roads are drawn only inside 0 <= x <= clipWidth.
    Conn(ConnType type, b2Vec2 p1, b2Vec2 p2, float clipWidth, bool isPreplaced);

    static float getHeight(ConnType type);
    bool isStatic() const;

    // Creates the pictures and the body. The caller adds `sprite` and, for
    // beams and decks, both end markers to the camera layer.
    void addToWorld(b2World* world, float);
    b2Body* buildBody(b2World* world, float restitution, float density, float length,
                      float thickness, b2Vec2 position, float angle);
    // Destroys the body and forgets the pictures; the caller detaches them.
    void removeFromWorld(b2World* world);
    // Back to the start pose; a run hides the end markers.
    void resetToStart(bool running);

    static float twoDecimal(float x);

    b2Vec2 position;  // midpoint of the ends: the start position
    float angle = 0.0f;
    b2Body* body = nullptr;
    float thickness = 0.0f;
    engine::Sprite* sprite = nullptr;
    engine::Sprite* endMarkerA = nullptr;
    engine::Sprite* endMarkerB = nullptr;
    // The stress view's tinted band and its warning stripes, children of
    // `sprite` made by the first run that shows them.
    engine::Sprite* stressBand = nullptr;
    engine::Sprite* stressWarning = nullptr;
    float load = 0.0f;  // its most loaded pin's force over that pin's limit, this step
    int placementOrder = 0;
    b2Vec2 endA;  // the end with the larger x (then the larger y)
    b2Vec2 endB;
    b2Vec2 visibleCentre;  // approach roads: centre of the part inside the level
    ConnType type;
    float length = 0.0f;
    float visibleLength = 0.0f;
    bool isPreplaced = false;

private:
    void placeSprites();
};
