/*
 * Models one straight piece between two points, a moving beam or deck or a fixed road or rail, as
 * a Box2D box with a picture. The constructor fixes the geometry in world units; addToWorld builds
 * the body from it, and resetToStart returns the body to that stored pose. placeSprites converts
 * to pixels and reads the body's pose, so it must run after the body exists and has been placed.
 */
#include "physics/Conn.h"

#include <cmath>

#include "engine/sprite.h"
#include "floatmath/floatmath.h"
#include "physics/BodyUserData.h"
#include "physics/CollisionFilter.h"
#include "physics/Rounding.h"
#include "physics/WorldScale.h"

namespace {

struct Material {
    const char* picture;
    float density;
    float restitution;
};

// Indexed by ConnType; the reserved kind has no material.
Material materialOf(ConnType type) {
    switch (type) {
    case WoodBeam: return {"bridge.png", 10.0f, 0.1f};
    case SteelBeam: return {"steel.png", 10.0f, 0.2f};
    case RailBeam: return {"railway.png", 10.0f, 0.05f};
    case RoadBeam: return {"roadway.png", 10.0f, 0.1f};
    case GroundRoad: return {"road.png", 10.0f, 0.1f};
    case GroundRail: return {"track.png", 10.0f, 0.05f};
    case ReservedConn: break;
    }
    return {nullptr, 0.0f, 0.0f};
}

// A null picture is the mark of a kind without material; addToWorld and resetToStart both return
// early for it, so its body stays null.
bool hasBody(ConnType type) { return materialOf(type).picture != nullptr; }

} // namespace

float Conn::twoDecimal(float x) { return roundToTwoDecimals(x); }

float Conn::getHeight(ConnType t) {
    switch (t) {
    case SteelBeam:
    case ReservedConn: return 0.2f;
    default: return 0.4f;
    }
}

bool Conn::isStatic() const { return type == GroundRoad || type == GroundRail; }

Conn::Conn(ConnType t, b2Vec2 p1, b2Vec2 p2, float clipWidth, bool preplaced)
    : type(t), isPreplaced(preplaced) {
    const float x1 = roundToWhole(p1.x), y1 = roundToWhole(p1.y);
    const float x2 = roundToWhole(p2.x), y2 = roundToWhole(p2.y);
    length = twoDecimal(std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)));
    thickness = getHeight(t);

    // endA is always the right-hand end, or the one with the larger y when vertical, so the angle
    // stays within a quarter turn of zero whichever way the piece was drawn. Points (3, 5) and (7,
    // 2) give endA (7, 2), length 5 and angle -0.64.
    if (x1 > x2 || (x1 == x2 && !(y1 < y2))) {
        endA.Set(x1, y1);
        endB.Set(x2, y2);
    } else {
        endA.Set(x2, y2);
        endB.Set(x1, y1);
    }
    position.Set((endA.x + endB.x) * 0.5f, (endA.y + endB.y) * 0.5f);
    angle = twoDecimal(floatmath::atan2(endA.y - endB.y, endA.x - endB.x));

    if (!isStatic()) return;
    // Approach roads run beyond the level; only the part inside is drawn.
    // A vertical road has no line to follow, so it keeps its own heights.
    const bool vertical = endB.x == endA.x;
    auto f = [&](float x, float ownY) {
        if (vertical) return ownY;
        return endA.y + (endB.y - endA.y) * (x - endA.x) / (endB.x - endA.x);
    };
    // The copies are clipped while endA and endB stay whole, so each height comes from the full
    // line. Ends (4, 8) and (-4, 0) clip to (4, 8) and (0, 4): visible length 5.66, centre (2, 6),
    // while the body keeps its length of 11.31. A sloping road wholly outside one side shrinks to
    // visible length 0.
    b2Vec2 a = endA, b = endB;
    if (a.x < 0.0f) a.Set(0.0f, f(0.0f, a.y));
    if (b.x < 0.0f) b.Set(0.0f, f(0.0f, b.y));
    if (a.x > clipWidth) a.Set(clipWidth, f(clipWidth, a.y));
    if (b.x > clipWidth) b.Set(clipWidth, f(clipWidth, b.y));
    visibleLength = twoDecimal((a - b).Length());
    visibleCentre.Set((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void Conn::addToWorld(b2World* world, float) {
    if (!hasBody(type)) return;
    const Material m = materialOf(type);

    // Pictures first: a missing frame then leaves no body behind.
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(m.picture);
    engine::Sprite* markerA = nullptr;
    engine::Sprite* markerB = nullptr;
    if (!isStatic()) {
        markerA = engine::Sprite::createWithSpriteFrameName("anchorpt.png");
        markerB = engine::Sprite::createWithSpriteFrameName("anchorpt.png");
    }

    sprite = picture;
    endMarkerA = markerA;
    endMarkerB = markerB;
    body = buildBody(world, m.restitution, m.density, length, thickness, position, angle);
    setBodySprite(body, sprite);
    sprite->setAnchorPoint({0.5f, 0.5f});
    if (endMarkerA) {
        const float s = worldPixelsPerMeter();
        endMarkerA->setScale(s * 0.6f / 50.0f);
        endMarkerB->setScale(s * 0.6f / 50.0f);
    }
    placeSprites();
}

void Conn::placeSprites() {
    const float s = worldPixelsPerMeter();
    if (isStatic()) {
        // A static body also spans the part outside the level, so its picture is centred on the
        // visible stretch and not on the body.
        scaleSpriteTo(sprite, visibleLength * s, thickness * s);
        sprite->setPosition(visibleCentre.x * s, visibleCentre.y * s);
    } else {
        scaleSpriteTo(sprite, length * s, thickness * s);
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * s, p.y * s);
        endMarkerA->setPosition(endA.x * s, endA.y * s);
        endMarkerB->setPosition(endB.x * s, endB.y * s);
    }
    sprite->setRotation(spriteRotationFor(body->GetAngle()));
}

b2Body* Conn::buildBody(b2World* world, float restitution, float density, float len,
                        float thick, b2Vec2 pos, float ang) {
    // A moving box needs an area for its mass; a zero-length beam would
    // stop the physics, so it becomes a sliver instead.
    float halfLength = len * 0.5f;
    // The negated comparison also catches NaN. Only the box is widened; the stored length stays as
    // it was. Static bodies are left alone because Box2D computes no mass for them.
    if (!isStatic() && !(halfLength >= b2_linearSlop)) halfLength = b2_linearSlop;
    b2PolygonShape box;
    box.SetAsBox(halfLength, thick * 0.5f);
    box.m_radius = 0.01f;

    b2BodyDef def;
    def.type = isStatic() ? b2_staticBody : b2_dynamicBody;
    b2Body* b = world->CreateBody(&def);
    b2Fixture* fixture = b->CreateFixture(&box, density);
    fixture->SetFriction(0.0f);
    fixture->SetRestitution(restitution);

    // A vehicle's mask 0x000D holds the deck bit 0x0004 but not the beam bit 0x0002, so this
    // choice decides what can be driven on.
    if (isStatic()) {
        collision::apply(fixture, collision::kGroundRoad);
    } else if (type == RailBeam || type == RoadBeam) {
        collision::apply(fixture, collision::kDeck);
    } else {
        collision::apply(fixture, collision::kBeam);
    }
    b->SetTransform(pos, ang);
    return b;
}

void Conn::removeFromWorld(b2World* world) {
    // The sprites are only forgotten here, not detached, so whoever still has to take them off a
    // layer needs their pointers before this call.
    if (body) world->DestroyBody(body);
    body = nullptr;
    sprite = nullptr;
    endMarkerA = nullptr;
    endMarkerB = nullptr;
    stressBand = nullptr;
    stressWarning = nullptr;
}

void Conn::resetToStart(bool running) {
    if (!hasBody(type) || !body) return;
    body->SetTransform(position, angle);
    // SetTransform leaves velocities untouched; without this a beam would carry its old motion
    // into the next start.
    if (!isStatic()) {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    placeSprites();
    // placeSprites puts the markers at the stored ends, not at the moving body's, so they are
    // shown only while nothing runs.
    if (endMarkerA) {
        endMarkerA->setVisible(!running);
        endMarkerB->setVisible(!running);
    }
}
