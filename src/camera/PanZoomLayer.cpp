/*
 * Turns finger movement into camera position and scale, and carries a drag on after release. The
 * touch handlers keep the list of fingers down and build up the glide, which update then spends
 * frame by frame. Drags, pinches and glides all end in setPosition, which clamps to the pan bounds
 * and passes the result to the follower. While holding is set the touch handlers ignore their
 * events, but update still runs.
 */
#include "camera/PanZoomLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "floatmath/floatmath.h"

using engine::Vec2;

PanZoomLayer::PanZoomLayer() : engine::LayerColor(engine::Color4B(0, 0, 255, 0)) {
    // Scales about its bottom-left corner.
    setAnchorPoint({0, 0});
    setContentSize(engine::Director::instance().getVisibleSize());
}

PanZoomLayer::~PanZoomLayer() = default;

PanZoomLayer* PanZoomLayer::create() { return new PanZoomLayer(); }

void PanZoomLayer::onEnter() {
    engine::LayerColor::onEnter();
    scheduleUpdate();
}

void PanZoomLayer::onExit() {
    unscheduleAllCallbacks();
    engine::LayerColor::onExit();
}

void PanZoomLayer::setScale(float s) {
    engine::Node::setScale(std::min(std::max(s, minScale), maxScale));
    // The allowed positions depend on the scale, so the current one must be clamped again.
    setPosition(getPosition());
}

void PanZoomLayer::SetFollower(engine::Node* n) {
    follower = n;
    moveFollower();
}

void PanZoomLayer::moveFollower() {
    if (!follower) return;
    follower->setContentSize(getContentSize());
    follower->setAnchorPoint(getAnchorPoint());
    follower->setScale(getScale());
    follower->setPosition(getPosition());
}

void PanZoomLayer::setPosition(Vec2 p) {
    engine::Node::setPosition(p);
    // Zero bounds mean no limits, but the follower must still be moved.
    if (panBounds.isZero()) {
        moveFollower();
        return;
    }
    const float s = getScale();
    const float W = getContentSize().width, H = getContentSize().height;
    const float vMinX = p.x / s, vMaxX = p.x / s + W / s;
    const float vMinY = p.y / s, vMaxY = p.y / s + H / s;
    // In effect x is kept between minX * s + W and maxX * s. With s = 1, W = 480 and bounds from
    // -1000 to 0, that is -520 to 0. If the bounds are narrower than the view, the later test
    // wins: the maximum for x, the minimum for y.
    const float bMinX = panBounds.getMinX() + W / s, bMaxX = panBounds.getMaxX() + W / s;
    const float bMinY = panBounds.getMinY() + H / s, bMaxY = panBounds.getMaxY() + H / s;
    Vec2 q = p;
    if (vMinX < bMinX) q.x = bMinX * s;
    if (vMaxX > bMaxX) q.x = bMaxX * s - W;
    if (vMaxY > bMaxY) q.y = bMaxY * s - H;
    if (vMinY < bMinY) q.y = bMinY * s;
    engine::Node::setPosition(q);
    moveFollower();
}

void PanZoomLayer::pzOnTouchesBegan(const engine::Touches& t) {
    if (holding) return;
    for (engine::Touch* touch : t) touches.push_back(touch);
    // A new finger stops a running glide.
    glideDelta = {0, 0};
    glideStrength = 0.0;
}

void PanZoomLayer::pzOnTouchesEnded(const engine::Touches& t) {
    if (holding) return;
    for (engine::Touch* touch : t) std::erase(touches, touch);
}

void PanZoomLayer::pzOnTouchesMoved(const engine::Touches&) {
    if (holding) return;
    const float W = getContentSize().width, H = getContentSize().height;
    if (touches.size() == 1) {
        engine::Touch* touch = touches[0];
        const Vec2 d = touch->getLocation() - touch->getPreviousLocation();
        setPosition(getPosition() + d);
        const float newDir = floatmath::atan2(d.y, d.x) * 57.29578f;
        const float oldDir = floatmath::atan2(lastDelta.y, lastDelta.x) * 57.29578f;
        // Keeping one direction glides with the latest movement only.
        if (std::fabs(newDir - oldDir) <= 30.0f) glideDelta = {0, 0};
        lastDelta = d;
        // Stored as a fraction of the view size; update multiplies by W and H again.
        glideDelta += Vec2(d.x / W, d.y / H);
        glideStrength += 4.0 * glideDelta.length();
    } else if (touches.size() >= 2) {
        const Vec2 c0 = touches[0]->getLocation(), c1 = touches[1]->getLocation();
        Vec2 p0 = touches[0]->getPreviousLocation(), p1 = touches[1]->getPreviousLocation();
        // A previous location of exactly (0, 0) is taken as not set, so this finger counts as
        // unmoved.
        if (p0 == Vec2(0, 0)) p0 = c0;
        if (p1 == Vec2(0, 0)) p1 = c1;
        const Vec2 m = (c0 + c1) / 2.0f;
        const float previous = p0.distance(p1);
        if (previous <= 0.0f) return;
        const float old = getScale();
        setScale(old * c0.distance(c1) / previous);
        // Reads the scale back because setScale may have clamped it; at a limit nothing changed
        // and the view must not shift.
        if (getScale() != old) {
            const Vec2 l = convertToNodeSpace(m);
            setPosition(getPosition() - l * (getScale() - old));
        }
    }
}

void PanZoomLayer::update(float dt) {
    // Camera moves made by actions do not pass through setPosition.
    moveFollower();
    // Frames longer than about 1/55 s neither move the view nor weaken the glide.
    if (dt > 0.018181818f) return;
    const float W = getContentSize().width, H = getContentSize().height;
    if (touches.size() == 1) {
        // With a finger resting, the strength shrinks by dt * 38 per frame, about 0.63 at 60
        // frames a second, so pausing before release leaves little glide.
        glideStrength = glideStrength * static_cast<double>(dt * 40.0f * 0.95f);
        return;
    }
    if (touches.size() >= 2) return;
    glideStrength = std::fabs(glideStrength);
    if (glideStrength < 1.1920929e-07) return;
    if (glideStrength < 0.004) {
        glideStrength = 0.0;
        return;
    }
    const double k = std::min(dt * 60.0, 0.99);
    // At 60 frames a second k is 0.99 and about 96.5% of the strength remains after each frame.
    glideStrength = (glideStrength - glideStrength * 0.025 * k) * k;
    const Vec2 move = Vec2(glideDelta.x * W, glideDelta.y * H) * static_cast<float>(2.5 * glideStrength);
    setPosition(getPosition() + move);
}
