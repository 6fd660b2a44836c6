// Watching a run: the stress view's tints and percentage, the first break's
// ring, and a tapped pin's force. Everything here reads the forces the break
// check measured on the last step; nothing asks the world again.

#include <cmath>
#include <string>

#include "camera/PanZoomLayer.h"
#include "physics/BodyUserData.h"
#include "physics/Conn.h"
#include "physics/StageJoint.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/BreakReport.h"
#include "ui/GameText.h"
#include "ui/StressPalette.h"

namespace {

// Both z orders are fixed against other layers of the screen, so a change to those numbers has to
// be matched here.
constexpr int kLabelZ = 206;  // over the vehicles' 204
constexpr int kMarkerZ = 208;  // over the result panel's 207
constexpr uint8_t kBandOpacity = 240;

std::string percentText(float load) { return std::to_string(static_cast<int>(std::lround(load * 100.0f))) + " %"; }

// The band and the stripes cover the beam's picture exactly.
void addStressPictures(Conn* c) {
    // The band doubles as the sign that both pictures exist, so a second call adds nothing.
    if (c->stressBand || !c->sprite) return;
    const engine::Size size = c->sprite->getContentSize();
    c->stressBand = engine::Sprite::createWithSpriteFrameName("stress.png");
    c->stressWarning = engine::Sprite::createWithSpriteFrameName("stresshot.png");
    for (engine::Sprite* s : {c->stressBand, c->stressWarning}) {
        // The pictures are children of the beam's sprite, so half its content size puts them on
        // its middle and they follow it.
        scaleSpriteTo(s, size.width, size.height);
        s->setPosition(size.width / 2, size.height / 2);
        s->setVisible(false);
        c->sprite->addChild(s, 1);
    }
    c->stressBand->setOpacity(kBandOpacity);
}

} // namespace

// The ring is handled before the stress view's switch is tested, so a break is marked even with
// the view off. The rest turns pin loads into one load per beam, then tints the beams and labels
// the most loaded pin.
void GameScene::updateRunView() {
    if (sceneMode == 1 || !panZoomLayer) return;
    if (firstPinBreak.happened && !breakMarker) {
        breakMarker = engine::Sprite::createWithSpriteFrameName("breakring.png");
        addChild(breakMarker, kMarkerZ);
        placeBreakMarker();
    }
    if (!stressViewOn) return;
    // The next loop only ever raises a beam's load, so without this reset a beam would keep its
    // highest value of the run. A beam whose pins carry 0.4 and 0.7 ends at 0.7.
    for (Conn* c : conns) c->load = 0.0f;
    const StageJoint* peak = nullptr;
    for (const StageJoint* j : stageJoints) {
        const float load = j->load();
        // One pin counts for both beams it joins, and either side may be null.
        if (j->beamA && load > j->beamA->load) j->beamA->load = load;
        if (j->beamB && load > j->beamB->load) j->beamB->load = load;
        if (!peak || load > peak->load()) peak = j;
    }
    for (Conn* c : conns) {
        if (!c->stressBand) {
            // Beams that are static or have no body are passed over before pictures are made for
            // them.
            if (c->isStatic() || !c->body) continue;
            addStressPictures(c);
        }
        c->stressBand->setColor(stresspalette::colourFor(c->load));
        c->stressBand->setVisible(true);
        c->stressWarning->setVisible(c->load > stresspalette::kWarningLoad);
    }
    if (!peakPinLabel) {
        peakPinLabel = gametext::caption("", 24, {110, 28}, engine::HAlign::Center, engine::VAlign::Center);
        peakPinLabel->setTextColor({255, 255, 255});
        panZoomLayer->addChild(peakPinLabel, kLabelZ);
    }
    // With no pins there is no peak, and a label left from an earlier call must go.
    peakPinLabel->setVisible(peak != nullptr);
    if (peak) {
        const float k = GameManager::MyApplication()->pixelsPerMeter;
        const b2Vec2 at = peak->joint->GetAnchorA();
        // The label is a child of the pan and zoom layer, so it takes layer units, not screen
        // ones. At 55.1 pixels per metre a pin at (2, 1) puts it at (110.2, 85.1).
        peakPinLabel->setPosition(at.x * k, at.y * k + 30.0f);
        const std::string text = percentText(peak->load());
        if (peakPinLabel->getString() != text) peakPinLabel->setString(text);
    }
}

// Pictures and labels are only hidden, for reuse, but the ring is dropped, because updateRunView
// takes a null breakMarker as leave to make one. firstPinBreak is not touched here: while it still
// says happened, the next update brings the ring back.
void GameScene::clearRunView() {
    for (Conn* c : conns) {
        if (c->stressBand) c->stressBand->setVisible(false);
        if (c->stressWarning) c->stressWarning->setVisible(false);
    }
    if (peakPinLabel) peakPinLabel->setVisible(false);
    if (pinReadout) pinReadout->setVisible(false);
    if (breakMarker) breakMarker->removeFromParent();
    breakMarker = nullptr;
}

void GameScene::setStressView(bool on) {
    stressViewOn = on;
    // The stored flag is the inverse of the member, so whoever reads it back must negate it.
    GameManager::MyApplication()->setGameDataBoolean("StressViewOff", !on);
    if (on) {
        updateRunView();
        return;
    }
    // The marker of the first break is not part of the stress view.
    for (Conn* c : conns) {
        if (c->stressBand) c->stressBand->setVisible(false);
        if (c->stressWarning) c->stressWarning->setVisible(false);
    }
    if (peakPinLabel) peakPinLabel->setVisible(false);
}

// The point is in world metres, like the pin anchors. The result is true only if a readout was
// shown; a running clock, another scene mode or no pin in reach gives false and leaves the readout
// as it was.
bool GameScene::showPinReadout(b2Vec2 p) {
    if (sceneMode != 0 || !runClock.paused) return false;
    // Where several pins meet, the most loaded of them.
    const StageJoint* nearest = nullptr;
    // The starting distance is also the reach: a pin must be closer than this to be picked at all.
    float best = 0.75f;
    for (const StageJoint* j : stageJoints) {
        const float d = (j->joint->GetAnchorA() - p).Length();
        // Pins within 0.05 of the best distance compete by load, the others by distance. With one
        // at 0.30 loaded 0.2 and the next at 0.33 loaded 0.6, the second wins.
        const bool sameSpot = nearest && std::fabs(d - best) <= 0.05f;
        if (sameSpot ? j->load() > nearest->load() : d < best) {
            // The smaller distance is kept even when a slightly farther pin wins on load, so a row
            // of near ties cannot creep outwards.
            best = std::fmin(d, best);
            nearest = j;
        }
    }
    if (!nearest) return false;
    const std::string text =
        fillText(LocalizationManager::GetInstance()->GetLocalizedString("pin_force"),
                 {{"force", std::to_string(static_cast<int>(std::lround(nearest->force)))},
                  {"limit", std::to_string(static_cast<int>(std::lround(nearest->maxForce)))},
                  {"percent", std::to_string(static_cast<int>(std::lround(nearest->load() * 100.0f)))}});
    if (!pinReadout) {
        pinReadout = gametext::caption("", 30, {visibleSize.width - 500, 34}, engine::HAlign::Center,
                                       engine::VAlign::Center);
        pinReadout->setPosition(visibleSize.width / 2, visibleSize.height - 40);
        if (hudLayer) hudLayer->addChild(pinReadout, 1014);
        else addChild(pinReadout, 1014);
    }
    pinReadout->setString(text);
    pinReadout->setVisible(true);
    return true;
}

// The ring belongs to the scene and not to the moving layer, so its place goes from layer to world
// to scene. It must be called again after each pan or zoom, or the ring stays behind.
void GameScene::placeBreakMarker() {
    if (!breakMarker || !panZoomLayer) return;
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    const b2Vec2 at = firstPinBreak.brokeAt;
    breakMarker->setPosition(convertToNodeSpace(panZoomLayer->convertToWorldSpace({at.x * k, at.y * k})));
    breakMarker->setScale(panZoomLayer->getScale());
}

// Keeps the last two poses of each moving body that has a sprite, for drawRunFrame to blend.
// Entries are matched by their order in the world's body list; any mismatch rebuilds the whole
// list.
void GameScene::recordBodyPoses() {
    sinceRunTick = 0.0f;
    size_t i = 0;
    bool same = true;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !bodySprite(b)) continue;
        if (i < bodyPoses.size() && bodyPoses[i].body == b) {
            BodyPose& p = bodyPoses[i];
            p.from = p.to;
            p.fromAngle = p.toAngle;
            p.to = b->GetPosition();
            p.toAngle = b->GetAngle();
        } else {
            same = false;
            break;
        }
        ++i;
    }
    // The count catches bodies missing from the end of the list, where every comparison made above
    // still matched.
    if (same && i == bodyPoses.size()) return;
    // Bodies came or went: start again from where they are.
    bodyPoses.clear();
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !bodySprite(b)) continue;
        // Both poses are the present one, so a new body stands still until the next tick instead
        // of sliding in from elsewhere.
        bodyPoses.push_back({b, b->GetPosition(), b->GetPosition(), b->GetAngle(), b->GetAngle()});
    }
}

// Fills the frames between ticks in slow motion. At full speed or faster it leaves the sprites
// alone.
void GameScene::drawRunFrame(float dt) {
    if (sceneMode != 0 || bodyPoses.empty() || runClock.factor() >= 1.0f) return;
    // With a factor of 0.25 and a tick of 0.02 s, 0.04 s on the clock gives t = 0.04 * 0.25 / 0.02
    // = 0.5, half way between the poses.
    sinceRunTick += dt;
    // A tick's worth of run time takes lastTickSeconds / factor on the clock.
    float t = sinceRunTick * runClock.factor() / (lastTickSeconds > 0.0f ? lastTickSeconds : stepSeconds);
    // A late tick holds the newest pose rather than running past it, and a pause shows the newest
    // pose at once.
    if (t > 1.0f || runClock.paused) t = 1.0f;
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    // The entries hold bare body pointers, so the poses must be recorded again or emptied after a
    // body is destroyed and before this runs.
    for (const BodyPose& p : bodyPoses) {
        engine::Sprite* sprite = bodySprite(p.body);
        if (!sprite) continue;
        const b2Vec2 at = p.from + t * (p.to - p.from);
        sprite->setPosition(at.x * k, at.y * k);
        // Box2D angles are not wrapped at a full turn, so a straight blend does not spin the wrong
        // way.
        sprite->setRotation(spriteRotationFor(p.fromAngle + t * (p.toAngle - p.fromAngle)));
    }
}
