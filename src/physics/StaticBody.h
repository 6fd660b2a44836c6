#pragma once
// One straight piece of terrain outline. The terrain is painted in the
// level's background, so it has no picture.

#include <box2d/box2d.h>

enum StaticBodyType : int {
    GroundSegment = 0,
};

class StaticBody {
public:
    // `size` has no effect on a ground segment. Creates no body.
    StaticBody(StaticBodyType kind, b2Vec2 a, b2Vec2 b, float size, float restitution);

    void addToWorld(b2World* world);
    void removeFromWorld(b2World* world);

    b2Body* body = nullptr;
    b2Vec2 startPoint;
    b2Vec2 endPoint;
    float restitution;
    StaticBodyType kind;
};
