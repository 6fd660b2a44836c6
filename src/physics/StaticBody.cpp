#include "physics/StaticBody.h"

#include "physics/CollisionFilter.h"

StaticBody::StaticBody(StaticBodyType k, b2Vec2 a, b2Vec2 b, float /*size*/, float r)
    : startPoint(a), endPoint(b), restitution(r), kind(k) {}

void StaticBody::addToWorld(b2World* world) {
    b2BodyDef def;
    def.type = b2_staticBody;
    body = world->CreateBody(&def);

    // Segments are not chained: each edge stands alone, without ghost vertices.
    b2EdgeShape edge;
    edge.SetTwoSided(startPoint, endPoint);
    edge.m_radius = 0.01f;

    b2FixtureDef fixtureDef;
    fixtureDef.shape = &edge;
    fixtureDef.friction = 0.2f;
    fixtureDef.restitution = 0.0f;
    fixtureDef.density = 0.0f;
    fixtureDef.filter = collision::kDefault.toB2();
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    // The terrain is slippery; only the level's restitution counts.
    fixture->SetFriction(0.0f);
    fixture->SetRestitution(restitution);
    collision::apply(fixture, collision::kGroundSegment);
}

void StaticBody::removeFromWorld(b2World* world) {
    if (body) world->DestroyBody(body);
    body = nullptr;
}
