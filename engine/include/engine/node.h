#pragma once
// The scene graph. A node has children ordered by z-order (then by the order
// they were added), a transform, an opacity and colour, and may run actions
// and scheduled callbacks while it is part of the running scene.
//
// Lifetime: a parent owns its children. A node that is not in the tree
// (never added, or removed) is destroyed at the end of the frame unless
// something holds it with retain(). Pointers to removed nodes therefore stay
// valid until the frame ends, so a callback may remove its own node safely.
// A retained node also survives the destruction of its parent: it leaves
// the tree with it and is destroyed at the end of the frame after its last
// release().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/types.h"

namespace engine {

class Action;

constexpr int kNoTag = -1;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Node* create() { return new Node(); }

    // Children.
    void addChild(Node* child, int zOrder = 0, int tag = kNoTag);
    Node* getChildByTag(int tag) const;
    // `cleanup` also stops the child's actions and scheduled callbacks.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // In drawing order: ascending z-order, then insertion order.
    const std::vector<Node*>& getChildren() const;
    Node* getParent() const { return parent_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z);

    // Transform. Rotation is clockwise in degrees; the anchor point is a
    // fraction of the content size and is where position, scale and
    // rotation apply.
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setScale(float s);
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    const Size& getContentSize() const { return contentSize_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Opacity multiplies down the tree unless cascading is switched off
    // (colour layers keep theirs to themselves).
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // Content coordinates -> parent coordinates.
    Affine getNodeToParentTransform() const;
    // Content coordinates -> screen (the root of the tree).
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& screenPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle in the parent's coordinates (axis-aligned hull).
    Rect getBoundingBox() const;
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // Actions, run by the director's action manager while the node runs.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // Scheduled callbacks, keyed per node. See scheduler.h for what dt is.
    void schedule(std::function<void(float)> callback, const std::string& key,
                  float interval = 0.0f, float delay = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    virtual void update(float /*dt*/) {}

    // Lifecycle hooks. onEnter runs when the node joins the running scene,
    // onExit when it leaves; both recurse into children. Overrides must call
    // the base version.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's and its children's actions and callbacks.
    void cleanup();

    // Drawing: visit() writes this node and its children into the list.
    void visit(DrawList& out, const Affine& parentToScreen, float parentOpacity) const;

    // Keeps a node alive while it is out of the tree, and when its parent
    // is destroyed.
    void retain();
    void release();
    int getRetainCount() const { return retainCount_; }

protected:
    // Writes this node's own picture; `toScreen` maps content coordinates
    // to the screen and `opacity` is the combined opacity 0..1.
    virtual void draw(DrawList& /*out*/, const Affine& /*toScreen*/, float /*opacity*/) const {}

private:
    friend class NodePool;
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    uint64_t arrival_ = 0;  // insertion order among siblings
    int tag_ = kNoTag;
    int zOrder_ = 0;
    Vec2 position_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_{255, 255, 255};
    bool running_ = false;
    int retainCount_ = 0;
};

// Destroys nodes that are out of the tree and not retained. The director
// sweeps at the end of every frame; tests without a director may sweep by hand.
class NodePool {
public:
    static void sweep();
    // Number of nodes currently out of the tree (waiting for a sweep or retained).
    static size_t floatingCount();

private:
    friend class Node;
    static void markFloating(Node* n);
    static void unmarkFloating(Node* n);
};

} // namespace engine
