// The filter table checked the way the game feels it: which bodies actually
// touch in a stepped world.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "physics/Anchor.h"
#include "physics/CollisionFilter.h"
#include "physics/Conn.h"
#include "physics/StaticBody.h"
#include "physics/WorldScale.h"
#include "support/world_atlas.h"

namespace {

// A dynamic box wearing a filter, as a vehicle part or load would.
b2Body* boxWith(b2World& world, b2Vec2 at, const CollisionFilter& filter) {
    // The half extents make a box 2 wide and 1 high. Its filter is applied before the world first
    // steps, so the first contacts already obey it.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(1.0f, 0.5f);
    b2Fixture* f = body->CreateFixture(&shape, 1.0f);
    collision::apply(f, filter);
    return body;
}

bool touching(b2World& world, const b2Body* a, const b2Body* b) {
    // Box2D also lists pairs whose bounding boxes merely overlap, so being in the list is not
    // enough and IsTouching decides. Either body may come first in a contact, hence both orders.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        const b2Body* x = c->GetFixtureA()->GetBody();
        const b2Body* y = c->GetFixtureB()->GetBody();
        if (c->IsTouching() && ((x == a && y == b) || (x == b && y == a))) return true;
    }
    return false;
}

// nameOf uses these values as indices, so their order must match its array. Being scoped, names
// such as WoodBeam can stand beside the ConnType values of the same name.
enum class Thing { Anchor, GroundSegment, GroundRoad, WoodBeam, SteelBeam, RoadDeck, RailDeck, VehiclePart, VehicleLoad };

const char* nameOf(Thing t) {
    static const char* names[] = {"anchor", "ground segment", "ground road", "wood beam", "steel beam",
                                  "road deck", "rail deck", "vehicle part", "vehicle load"};
    return names[static_cast<int>(t)];
}

// Every object sits across the point (5, 5), so any two overlap.
class Scene {
public:
    // Without gravity nothing drifts away, and whether two bodies touch depends on their overlap
    // and filters alone.
    Scene() : world(b2Vec2(0.0f, 0.0f)) {}
    // The connections leave the world while it still exists, since this body runs before any
    // member is destroyed; the node pool is swept after that.
    ~Scene() {
        for (auto& c : conns) c->removeFromWorld(&world);
        engine::NodePool::sweep();
    }

    // The wrapper stays in one of the vectors and the caller gets only its body, valid while the
    // Scene lives. Asking twice for the same kind gives two separate objects in the same place,
    // which the beam against beam cases rely on.
    b2Body* make(Thing t) {
        switch (t) {
        case Thing::Anchor: {
            anchors.push_back(std::make_unique<Anchor>(b2Vec2(5, 5), 4.0));
            anchors.back()->addToWorld(&world);
            return anchors.back()->body;
        }
        case Thing::GroundSegment: {
            ground.push_back(std::make_unique<StaticBody>(GroundSegment, b2Vec2(3, 5), b2Vec2(7, 5), 0.0f, 0.1f));
            ground.back()->addToWorld(&world);
            return ground.back()->body;
        }
        case Thing::GroundRoad: return conn(GroundRoad);
        case Thing::WoodBeam: return conn(WoodBeam);
        case Thing::SteelBeam: return conn(SteelBeam);
        case Thing::RoadDeck: return conn(RoadBeam);
        case Thing::RailDeck: return conn(RailBeam);
        case Thing::VehiclePart: return boxWith(world, b2Vec2(5, 5), collision::kVehiclePart);
        case Thing::VehicleLoad: return boxWith(world, b2Vec2(5, 5), collision::kVehicleLoad);
        }
        return nullptr;
    }

    // Declared before the vectors, so it is destroyed after them and the objects they own never
    // outlive their world.
    b2World world;

private:
    b2Body* conn(ConnType type) {
        conns.push_back(std::make_unique<Conn>(type, b2Vec2(3, 5), b2Vec2(7, 5), 20.0f, false));
        conns.back()->addToWorld(&world, 6000);
        return conns.back()->body;
    }
    std::vector<std::unique_ptr<Anchor>> anchors;
    std::vector<std::unique_ptr<StaticBody>> ground;
    std::vector<std::unique_ptr<Conn>> conns;
};

} // namespace

TEST(CollisionFilter, WhoTouchesWhomInASteppedWorld) {
    std::string error;
    ASSERT_TRUE(world_atlas::install(&error)) << error;
    setWorldPixelsPerMeter(51.2f);

    using T = Thing;
    struct Case {
        Thing a, b;
        bool touch;
    };
    const Case cases[] = {
        // Anchors touch nothing.
        {T::Anchor, T::WoodBeam, false},    {T::Anchor, T::RoadDeck, false},
        {T::Anchor, T::VehiclePart, false}, {T::Anchor, T::VehicleLoad, false},
        // Beams never touch other beams.
        {T::WoodBeam, T::WoodBeam, false},  {T::WoodBeam, T::SteelBeam, false},
        {T::WoodBeam, T::RoadDeck, false},  {T::RoadDeck, T::RailDeck, false},
        {T::SteelBeam, T::SteelBeam, false},
        // Vehicles pass through wood and steel...
        {T::WoodBeam, T::VehiclePart, false}, {T::SteelBeam, T::VehiclePart, false},
        // ...but ride on decks; loads too.
        {T::RoadDeck, T::VehiclePart, true}, {T::RailDeck, T::VehiclePart, true},
        {T::RoadDeck, T::VehicleLoad, true},
        // Beams rest on the ground and on ground roads.
        {T::WoodBeam, T::GroundSegment, true}, {T::SteelBeam, T::GroundRoad, true},
        {T::RoadDeck, T::GroundSegment, true}, {T::WoodBeam, T::GroundRoad, true},
        // Vehicles ride on the terrain and the ground roads.
        {T::VehiclePart, T::GroundSegment, true}, {T::VehiclePart, T::GroundRoad, true},
        {T::VehicleLoad, T::GroundSegment, true},
        // Loads lie on their trailers.
        {T::VehicleLoad, T::VehiclePart, true},
    };
    // A new Scene for each pair keeps bodies of earlier cases out of the contact list.
    for (const Case& c : cases) {
        Scene scene;
        b2Body* a = scene.make(c.a);
        b2Body* b = scene.make(c.b);
        // One step is enough: the bodies overlap from the start, and Box2D finds contacts and
        // updates their touching state inside Step, so before it the list would be empty.
        scene.world.Step(0.02f, 8, 3);
        EXPECT_EQ(touching(scene.world, a, b), c.touch) << nameOf(c.a) << " and " << nameOf(c.b);
    }
}

TEST(CollisionFilter, AWoodBeamFallsThroughAVehicleButADeckCarriesIt) {
    std::string error;
    ASSERT_TRUE(world_atlas::install(&error)) << error;
    setWorldPixelsPerMeter(51.2f);
    struct Case {
        ConnType beam;
        bool carries;
    };
    // The same drop is run on both beam types, so the type is the only difference between falling
    // through and being carried.
    for (const Case& c : {Case{WoodBeam, false}, Case{RoadBeam, true}}) {
        b2World world(b2Vec2(0.0f, -9.81f));
        // The beam lies still, pinned in place by a static stand-in...
        Conn beam(c.beam, b2Vec2(0, 0), b2Vec2(6, 0), 20.0f, false);
        beam.addToWorld(&world, 6000);
        // The body exists only once addToWorld has run, so its type is changed here. Left dynamic,
        // the beam would fall along with the box; a static body still collides with a dynamic one.
        beam.body->SetType(b2_staticBody);
        // ...and a vehicle part drops onto it.
        b2Body* car = boxWith(world, b2Vec2(3, 2), collision::kVehiclePart);
        // 100 steps of 0.02 s are 2 s, in which free fall covers about 0.5 * 9.81 * 4 = 19.6. From
        // y = 2 an unhindered box ends near -17.6, far below the -5 asked for.
        for (int i = 0; i < 100; ++i) world.Step(0.02f, 8, 3);
        if (c.carries) {
            // The box rests with its centre half its height, 0.5, above a deck surface at 0.2, so
            // near y = 0.7.
            EXPECT_NEAR(car->GetPosition().y, 0.2f + 0.5f, 0.05f);
        } else {
            EXPECT_LT(car->GetPosition().y, -5.0f);
        }
        // Must come before the end of the loop body, where both the beam and the world it was
        // added to are destroyed.
        beam.removeFromWorld(&world);
    }
    engine::NodePool::sweep();
}
