/*
 * Keeps the scene tree: who owns a node, draw order, transforms, enter and exit hooks, and
 * drawing. A parent owns its children, while a node without one floats in a set until
 * NodePool::sweep deletes it, which needs a retain count of zero and a node that is not running.
 * Children added to a running parent enter at once; removed ones exit, are optionally cleaned up,
 * and float again. Actions, timers and listeners are tied to a node's address, so its destructor
 * removes them.
 */
#include "engine/node.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/actions.h"
#include "engine/director.h"

namespace engine {

namespace {
// Being local to a function, the set exists before the first node marks itself, even one made
// during static initialization.
std::unordered_set<Node*>& floating() {
    static std::unordered_set<Node*> set;
    return set;
}
// Grows with every addChild, so children of equal z-order draw in the order they were added.
uint64_t nextArrival = 1;
bool sweeping = false;
} // namespace

void NodePool::markFloating(Node* n) { floating().insert(n); }
void NodePool::unmarkFloating(Node* n) { floating().erase(n); }
size_t NodePool::floatingCount() { return floating().size(); }

void NodePool::sweep() {
    // A destructor that led back here could delete nodes the outer pass still holds in doomed.
    if (sweeping) return;
    sweeping = true;
    // Destroying a node may release others, so repeat until nothing changes.
    for (bool again = true; again;) {
        again = false;
        // Gathered first, because deleting a node changes the floating set under the loop.
        std::vector<Node*> doomed;
        for (Node* n : floating())
            if (n->retainCount_ == 0 && !n->running_) doomed.push_back(n);
        for (Node* n : doomed) {
            floating().erase(n);
            delete n;
            again = true;
        }
    }
    sweeping = false;
}

Node::Node() { NodePool::markFloating(this); }

Node::~Node() {
    Director& d = Director::instance();
    d.actionManager().removeAllFrom(this);
    d.scheduler().unscheduleAll(this);
    d.eventDispatcher().removeListenersOf(this);
    // No exit or cleanup hooks run on this path; each deleted child takes down its own subtree the
    // same way.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        // A retained child outlives its parent: it floats until it is released.
        if (child->retainCount_ > 0)
            NodePool::markFloating(child);
        else
            delete child;
    }
    children_.clear();
    NodePool::unmarkFloating(this);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && child != this);
    assert(child->parent_ == nullptr && "a node has one parent");
    // Where asserts are compiled out, a bad call is ignored and the child stays where it was.
    if (!child || child == this || child->parent_) return;
    NodePool::unmarkFloating(child);
    child->parent_ = this;
    child->zOrder_ = zOrder;
    // Leaving out the tag keeps whatever tag the child already had.
    if (tag != kNoTag) child->tag_ = tag;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // The child is fully linked by now, so its hooks can use the tree. Under a parent that is not
    // running, they wait until the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::setLocalZOrder(int z) {
    zOrder_ = z;
    // Only marks the order as stale; the next getChildren sorts, so many changes cost one sort.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list. Code that may add or remove children while walking must take
// a copy, as the enter and exit hooks do.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kNoTag) return nullptr;
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::detachChild(Node* child, bool doCleanup) {
    // The exit hooks run with parent_ still set, although the child has already left the parent's
    // list.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered, which suits a node that will be
    // added again.
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    // From here the next sweep may delete the child, so a caller who wants to keep it must retain
    // it or give it a parent.
    NodePool::markFloating(child);
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // Reached when a hook removes a sibling during removeAllChildren: parent_ is still set but the
    // list is already empty, and the sibling gets detached there.
    if (it == children_.end()) return;
    children_.erase(it);
    detachChild(child, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    std::vector<Node*> old;
    // Emptying the list first keeps the loop steady even if exit hooks add or remove children.
    old.swap(children_);
    for (Node* c : old) detachChild(c, doCleanup);
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::setScale(float s) {
    scaleX_ = s;
    scaleY_ = s;
}

Affine Node::getNodeToParentTransform() const {
    const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Applied from right to left: shift by the anchor, scale, rotate, then place. With size 100 x
    // 50, anchor 0.5, scale 2 and position (200, 100), the corner (100, 50) goes to (50, 25),
    // (100, 50) and finally (300, 150). The anchor point itself lands on position_.
    return Affine::translation(position_.x, position_.y) * Affine::rotationClockwise(rotation_) *
           Affine::scaling(scaleX_, scaleY_) * Affine::translation(-anchorPoints.x, -anchorPoints.y);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the innermost transform is applied first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& screenPoint) const {
    return getNodeToWorldTransform().inverse().apply(screenPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The box is in the parent's space and covers this node's own size, not its children. All four
// corners are needed because rotation can make any of them the outermost: 100 x 50 turned by 90
// degrees gives 50 x 100.
Rect Node::getBoundingBox() const {
    const Affine t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    return Director::instance().actionManager().add(this, std::move(action));
}
void Node::stopAction(Action* action) { Director::instance().actionManager().remove(action); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeByTag(this, tag); }
void Node::stopAllActions() { Director::instance().actionManager().removeAllFrom(this); }
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().countFor(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    float delay) {
    Director::instance().scheduler().schedule(std::move(callback), this, interval, key, delay,
                                              Scheduler::kRepeatForever, this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Director::instance().scheduler().scheduleOnce(std::move(callback), this, delay, key, this);
}

static const char* const kUpdateKey = "__update";

void Node::scheduleUpdate() {
    // The callback holds a bare this, which is one reason the destructor must unschedule
    // everything.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}
void Node::unscheduleUpdate() { unschedule(kUpdateKey); }
void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(key, this);
}

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook is entered by addChild at once. It
    // is not in the copy below, so it does not enter twice.
    running_ = true;
    // Copy: a hook may add or remove children.
    const std::vector<Node*> kids = getChildren();
    for (Node* c : kids)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> kids = getChildren();
    for (Node* c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> kids = getChildren();
    for (Node* c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    const std::vector<Node*> kids = getChildren();
    for (Node* c : kids)
        if (c->parent_ == this) c->onExit();
    // Cleared last, so the node still counts as running while its children leave.
    running_ = false;
}

// Stops actions and timers through the whole subtree, but leaves event listeners in place.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children_) c->cleanup();
}

void Node::visit(DrawList& out, const Affine& parentToScreen, float parentOpacity) const {
    if (!visible_) return;
    const Affine toScreen = parentToScreen * getNodeToParentTransform();
    const float opacity = parentOpacity * (opacity_ / 255.0f);
    // With parentOpacity 0.5 and opacity_ 51, this node draws at 0.5 * 0.2 = 0.1. Its children get
    // 0.1 when opacity cascades and 0.5 when it does not.
    const float childOpacity = cascadeOpacity_ ? opacity : parentOpacity;
    const std::vector<Node*>& kids = getChildren();
    // Shared by both loops: the list is sorted by z-order, so the second carries on where the
    // negative ones end.
    size_t i = 0;
    // Children with negative z draw under their parent.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(out, toScreen, childOpacity);
    draw(out, toScreen, opacity);
    for (; i < kids.size(); ++i) kids[i]->visit(out, toScreen, childOpacity);
}

void Node::retain() { ++retainCount_; }

// Only lowers the count and deletes nothing, so a node may be released from within its own
// callback; a later sweep collects it if it floats.
void Node::release() {
    assert(retainCount_ > 0);
    if (retainCount_ > 0) --retainCount_;
}

} // namespace engine
