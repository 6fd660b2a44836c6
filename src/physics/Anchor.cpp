/*
 * Turns a rounded point into a static circle with a blinking marker of the same diameter, scaled
 * from world units to pixels. addToWorld makes both and links the marker to the body as its user
 * data; removeFromWorld later undoes only the body.
 */
#include "physics/Anchor.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "physics/BodyUserData.h"
#include "physics/CollisionFilter.h"
#include "physics/Rounding.h"
#include "physics/WorldScale.h"

Anchor::Anchor(b2Vec2 point, double d)
    : diameter(d), position(roundToWhole(point.x), roundToWhole(point.y)) {}

void Anchor::addToWorld(b2World* world) {
    // The picture first: a missing frame then leaves no body behind.
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("anchorpt.png");

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    body = world->CreateBody(&def);

    b2CircleShape shape;
    shape.m_radius = static_cast<float>(diameter * 0.5);
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &shape;
    fixtureDef.density = 0.1f;
    fixtureDef.friction = 0.0f;
    fixtureDef.restitution = 0.0f;
    fixtureDef.filter = collision::kDefault.toB2();
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    // Mask 0 refuses fixtures of other groups: a beam's mask 0x0009 admits the ground category,
    // but contact needs both masks to agree.
    collision::apply(fixture, collision::kAnchor);

    sprite = marker;
    setBodySprite(body, sprite);
    const float s = worldPixelsPerMeter();
    sprite->setPosition(position.x * s, position.y * s);
    const float size = static_cast<float>(diameter) * s;
    scaleSpriteTo(sprite, size, size);
    sprite->runAction(engine::repeatForever(engine::blink(2.0f, 1)));
}

void Anchor::removeFromWorld(b2World* world) {
    // Box2D destroys the joints attached to a body along with it, so pointers to them are dead
    // afterwards.
    if (body) world->DestroyBody(body);
    body = nullptr;
}
