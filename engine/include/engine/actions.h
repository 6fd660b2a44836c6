#pragma once
// Timed actions. An action runs on one node; the director's action manager
// steps it every frame while the node runs. Time that overshoots the end of
// one action in a sequence carries into the next, so every action lands on
// its target exactly at its end time.

#include <functional>
#include <memory>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and starts it from the node's state now.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the time left over after the end
    // (0 while still running).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual float getDuration() const { return 0.0f; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// Base of actions with a duration: update(t) is called with t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    float getDuration() const override { return duration_; }

protected:
    virtual void update(float t) = 0;
    float duration_;
    float elapsed_ = 0.0f;
    bool started_ = false;
};

ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
// Goes through the node's virtual setScale.
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, uint8_t opacity);
// Toggles visibility `times` times over the duration and restores it at the end.
ActionPtr blink(float duration, int times);
ActionPtr delayTime(float duration);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeatForever(ActionPtr action);

template <typename... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(v));
}
template <typename... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return spawn(std::move(v));
}

class ActionManager {
public:
    Action* add(Node* target, ActionPtr action);
    void remove(Action* action);
    void removeByTag(Node* target, int tag);
    void removeAllFrom(const Node* target);
    size_t countFor(const Node* target) const;
    // Steps every action whose node is running.
    void update(float dt);
    void clear();

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        bool dead = false;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
    int updating_ = 0;
};

} // namespace engine
