// Assembling a vehicle: the head, trailers and loads, their pictures, the
// hitches between consecutive parts and the reset to the start line.

#include "vehicles/Vehicle.h"

#include <cstdio>

#include "engine/sprite.h"
#include "physics/BodyUserData.h"
#include "state/GameManager.h"

namespace {

struct TypeConstants {
    const char* prefix;
    float acceleration;
    const char* engineSound;
};

TypeConstants constantsOf(VehicleType type) {
    switch (type) {
    case VehicleType::Car: return {"rc_", 1.1f, "sound2.mp3"};
    case VehicleType::CarFlipped: return {"rc_flip_", 1.1f, "sound2.mp3"};
    case VehicleType::Truck: return {"thc_", 10.1f, "sound1.mp3"};
    case VehicleType::TruckFlippedSlow: return {"thc_flip_", 1.1f, "sound1.mp3"};
    case VehicleType::Train: return {"t_", 1.1f, "sound3.mp3"};
    case VehicleType::TruckFlipped: return {"thc_flip_", 10.1f, "sound1.mp3"};
    default: return {"", 0.0f, ""};
    }
}

// Hitch bend limits in radians: trains bend little, trucks a lot.
void hitchLimits(VehicleType head, float& lower, float& upper) {
    // In degrees a train's limits are -18 to 144 and the other heads' -90 to 72: both spans are
    // 162 degrees wide but lie differently around the straight position.
    if (head == VehicleType::Train) {
        lower = -0.3141593f;
        upper = 2.513274f;
    } else {
        lower = -1.570796f;
        upper = 1.256637f;
    }
}

// The form must take a string and then an int: "%sps%d.svg" with "rc_" and 2 gives "rc_ps2.svg". A
// result longer than 63 characters is cut.
std::string numbered(const std::string& prefix, const char* form, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, form, prefix.c_str(), n);
    return buffer;
}

// The picture covers width x height metres with its bottom-left corner on
// the body origin, and is the body's user data. The vehicle keeps a
// reference so the picture outlives its removal from the display.
engine::Sprite* makePicture(const std::string& frameName, b2Body* body, float width, float height) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frameName);
    picture->retain();
    const float ppm = GameManager::MyApplication()->pixelsPerMeter;
    const b2Vec2 p = body->GetPosition();
    picture->setPosition(p.x * ppm, p.y * ppm);
    scaleSpriteTo(picture, width * ppm, height * ppm);
    picture->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setBodySprite(body, picture);
    return picture;
}

// Takes the pointer by reference so the record's own field becomes null and a second call does
// nothing.
void dropPicture(engine::Sprite*& picture) {
    if (picture) picture->release();
    picture = nullptr;
}

void placePicture(engine::Sprite* picture, b2Vec2 at) {
    if (!picture) return;
    const float ppm = GameManager::MyApplication()->pixelsPerMeter;
    picture->setPosition(at.x * ppm, at.y * ppm);
    picture->setRotation(0.0f);
}

} // namespace

Vehicle::Vehicle(b2World* world_, VehicleType type_, float density, float restitution,
                 b2Vec2 startPoint, b2Vec2 cruiseVelocity_, float minSpeed_, float stallSpeed_,
                 float hitchBreakForce_, b2Vec2 finishPoint_, bool movesRight_)
    : movesRight(movesRight_),
      hitchBreakForce(hitchBreakForce_),
      minSpeed(minSpeed_),
      stallSpeed(stallSpeed_),
      cruiseVelocity(cruiseVelocity_),
      finishPoint(finishPoint_),
      world(world_),
      type(type_) {
    const TypeConstants constants = constantsOf(type);
    namePrefix = constants.prefix;
    acceleration = constants.acceleration;
    soundFile = constants.engineSound;

    // The record has to be in place first, because parseSVG fills parts[index] and refuses an
    // index past the end. If the description cannot be read, the head stays in the list without
    // body or picture.
    parts.push_back(new VehiclePart());
    try {
        if (parseSVG(type, std::string(), 0, startPoint, density, restitution)) {
            VehiclePart* head = parts[0];
            head->sprite = makePicture(namePrefix + "mb.png", head->body, head->width, head->height);
            resetToStart(false);
        }
    } catch (...) {
        // A missing picture: leave nothing behind in the world.
        dispose();
        // A constructor that throws gets no destructor call, so the clean-up has to happen before
        // the exception goes on.
        throw;
    }
}

Vehicle::~Vehicle() { deleteRecords(); }

void Vehicle::addPartVehicle(int trailerNumber, float density, float restitution) {
    const std::string key = numbered(namePrefix, "%sps%d.svg", trailerNumber);
    parts.push_back(new VehiclePart());
    // parseSVG places a trailer by the part before it, so trailers must be added from front to
    // back.
    const int index = static_cast<int>(parts.size()) - 1;
    if (!parseSVG(VehicleType::Trailer, key, index, b2Vec2(0.0f, 0.0f), density, restitution))
        return;  // stays without a picture
    VehiclePart* part = parts[index];
    part->sprite = makePicture(numbered(namePrefix, "%spb%d.png", trailerNumber), part->body,
                               part->width, part->height);
    resetToStart(false);
}

// Works on the last part alone, so a trailer's loads must be added before the next trailer follows
// it.
void Vehicle::addPartLoad(int slotNumber, int loadNumber, float density, float restitution) {
    if (parts.empty()) return;
    const std::vector<VehicleLoad*>& slots = parts.back()->loadSlots;
    int index = -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->slotNumber == slotNumber) index = static_cast<int>(i);  // the last one counts
    if (index < 0) return;

    VehicleLoad* load = slots[index];
    // The old body goes before the new parse because parseLoadSVG overwrites the pointer, which
    // would strand that body in the world.
    if (load->body) {
        // A refilled slot drops the load it had.
        world->DestroyBody(load->body);
        load->body = nullptr;
        if (load->sprite) load->sprite->removeFromParent();
        dropPicture(load->sprite);
        load->loaded = false;
    }

    const std::string key = numbered(namePrefix, "%sls%d.svg", loadNumber);
    if (!parseLoadSVG(key, index, density, restitution)) return;
    load->sprite = makePicture(numbered(namePrefix, "%slb%d.png", loadNumber), load->body,
                               load->width, load->height);
    load->loaded = true;
    resetToStart(false);
}

// Order matters: old hitches go, bodies move to their start places at angle 0, then new hitches
// are made from those positions. Box2D does not allow this during a world step, so call it between
// steps.
void Vehicle::resetToStart(bool running) {
    destroyHitches();

    for (VehiclePart* part : parts) {
        if (part->body) {
            part->body->SetTransform(part->startPosition, 0.0f);
            if (running) part->body->SetLinearVelocity(cruiseVelocity);
            part->body->SetAngularVelocity(0.0f);
            part->body->SetAngularDamping(0.0f);
        }
        placePicture(part->sprite, part->startPosition);
        if (part->sprite) part->sprite->setVisible(running);

        for (VehicleLoad* load : part->loadSlots) {
            if (!load->loaded || !load->body) continue;
            // A plain sum is enough because the part has just been set to angle 0: a part at (10,
            // 2) with a slot at (1, 0.5) puts the load at (11, 2.5).
            const b2Vec2 at = part->startPosition + load->slotPosition;
            load->body->SetTransform(at, 0.0f);
            load->body->SetLinearVelocity(running ? cruiseVelocity : b2Vec2(0.0f, 0.0f));
            placePicture(load->sprite, at);
            if (load->sprite) load->sprite->setVisible(running);
        }
    }

    coupleParts();

    if (running) {
        GameManager* game = GameManager::MyApplication();
        // An id other than -1 means the engine is already sounding, so a reset during a run does
        // not start a second loop.
        if (game->soundOn && soundId == -1) soundId = game->playVehicleMusic(soundFile.c_str());
    } else {
        stopSound();
    }
}

void Vehicle::dispose() {
    // Hitches must go first: Box2D destroys a body's joints along with it, and hitchJoints would
    // then hold dead pointers.
    destroyHitches();
    for (VehiclePart* part : parts) {
        for (VehicleLoad* load : part->loadSlots) {
            if (load->body && world) world->DestroyBody(load->body);
            load->body = nullptr;
        }
        if (part->body && world) world->DestroyBody(part->body);
        part->body = nullptr;
    }
    deleteRecords();
}

void Vehicle::destroyHitches() {
    for (b2RevoluteJoint* hitch : hitchJoints)
        if (world) world->DestroyJoint(hitch);
    hitchJoints.clear();
}

void Vehicle::coupleParts() {
    float lower = 0.0f, upper = 0.0f;
    hitchLimits(type, lower, upper);
    // With no part or just a head the loop does not run. A skipped pair leaves fewer hitches than
    // parts.size() - 1, and checkWinState then reports no win.
    for (size_t k = 1; k < parts.size(); ++k) {
        const VehiclePart* front = parts[k - 1];
        const VehiclePart* rear = parts[k];
        // A part whose shape was never built has nothing to couple.
        if (!world || !front->body || !rear->body || front->body == rear->body) continue;
        b2RevoluteJointDef def;
        // Initialize takes the pivot in world coordinates and the bodies' current relative angle
        // as zero for the limits, so both must already stand at their start places. The front part
        // is body A and the rear one body B; checkJoints relies on that to slow the part left
        // behind.
        def.Initialize(front->body, rear->body, front->startPosition + front->anchorRear);
        def.collideConnected = false;
        auto* hitch = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
        hitch->SetMotorSpeed(0.0f);
        hitch->SetMaxMotorTorque(0.0f);
        hitch->EnableLimit(true);
        hitch->SetLimits(lower, upper);
        hitch->EnableMotor(false);
        hitchJoints.push_back(hitch);
    }
}

// Touches no body or joint, so it also works after the world is gone; the joint pointers are
// merely forgotten.
void Vehicle::deleteRecords() {
    for (VehiclePart* part : parts) {
        for (VehicleLoad* load : part->loadSlots) {
            dropPicture(load->sprite);
            delete load;
        }
        dropPicture(part->sprite);
        delete part;
    }
    parts.clear();
    hitchJoints.clear();
}
