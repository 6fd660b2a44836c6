/*
 * Changes nodes over time: an action is started on a target and then stepped with the frame time
 * until it is done. A step returns the time it did not use, so a sequence can pass the rest to its
 * next child and a repeat can begin its next round without drifting. Interval actions turn elapsed
 * time into progress up to 1 for update, while composite actions drive their children through the
 * same calls. ActionManager owns the added actions and defers erasing while it steps them, because
 * callbacks may add or remove actions. An action must be started before it is stepped.
 */
#include "engine/actions.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

void Action::start(Node* target) { target_ = target; }

// May be called again on a finished action; RepeatForeverAction and SequenceAction rely on this
// reset to replay their children.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0f;
    started_ = true;
}

// With a duration of 1, 0.9 elapsed and a dt of 0.25, the total of 1.15 passes the end: update
// gets 1 and 0.15 is returned.
float IntervalAction::step(float dt) {
    elapsed_ += dt;
    // A zero duration jumps to the end state, avoids the division below and hands back the whole
    // dt.
    if (duration_ <= 0.0f) {
        update(1.0f);
        elapsed_ = 0.0f;
        return dt;
    }
    if (elapsed_ >= duration_) {
        update(1.0f);
        const float left = elapsed_ - duration_;
        elapsed_ = duration_;
        return left;
    }
    update(elapsed_ / duration_);
    return 0.0f;
}

namespace {

// Returns b itself at the end, so rounding cannot leave a node slightly off its goal.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }

class MoveToAction : public IntervalAction {
public:
    MoveToAction(float d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // Read at start and not at construction, so a move later in a sequence begins where the
        // earlier actions left the node.
        from_ = t->getPosition();
    }

protected:
    void update(float t) override {
        target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
    }
    Vec2 from_, to_;
};

class MoveByAction : public MoveToAction {
public:
    MoveByAction(float d, Vec2 delta) : MoveToAction(d, {}), delta_(delta) {}
    void start(Node* t) override {
        MoveToAction::start(t);
        // Needs from_, so the base start comes first. Each restart adds the delta again: from x 10
        // with delta 5, repeats end at 15, then 20.
        to_ = from_ + delta_;
    }

private:
    Vec2 delta_;
};

class ScaleToAction : public IntervalAction {
public:
    ScaleToAction(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
    }

protected:
    void update(float t) override {
        const float x = lerp(fromX_, toX_, t), y = lerp(fromY_, toY_, t);
        // Both ends must be uniform to use the single setter. Going from (1, 2) to (2, 2) needs a
        // separate value for each axis on the way.
        if (toX_ == toY_ && fromX_ == fromY_) {
            target_->setScale(x);  // the node's own setter, which may clamp
        } else {
            target_->setScaleX(x);
            target_->setScaleY(y);
        }
    }

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class FadeToAction : public IntervalAction {
public:
    // A negative from means the opacity found at start. fadeIn passes 0 instead, so it begins
    // transparent whatever the node shows.
    FadeToAction(float d, int to, int from = -1) : IntervalAction(d), to_(to), fixedFrom_(from) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = fixedFrom_ >= 0 ? fixedFrom_ : t->getOpacity();
    }

protected:
    void update(float t) override {
        const float v = lerp(static_cast<float>(from_), static_cast<float>(to_), t);
        // The cast truncates, so adding 0.5 rounds to nearest; the clamp keeps 255.5 within a
        // byte.
        target_->setOpacity(static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)));
    }

private:
    int to_, fixedFrom_, from_ = 0;
};

class BlinkAction : public IntervalAction {
public:
    // At least one blink, since update divides by this count.
    BlinkAction(float d, int times) : IntervalAction(d), times_(std::max(1, times)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        wasVisible_ = t->isVisible();
    }

protected:
    void update(float t) override {
        if (t >= 1.0f) {
            target_->setVisible(wasVisible_);
            return;
        }
        // Each slice is hidden first, then shown. With 2 blinks a slice is 0.5: progress 0.1 hides
        // the node and 0.3 shows it.
        const float slice = 1.0f / times_;
        const float m = std::fmod(t, slice);
        target_->setVisible(m > slice / 2.0f);
    }

private:
    int times_;
    bool wasVisible_ = true;
};

class DelayAction : public IntervalAction {
public:
    explicit DelayAction(float d) : IntervalAction(d) {}

protected:
    void update(float) override {}
};

class CallFuncAction : public Action {
public:
    explicit CallFuncAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    void start(Node* t) override {
        Action::start(t);
        done_ = false;
    }
    float step(float dt) override {
        if (!done_) {
            // Set before the call, so a nested step from inside the function cannot run it twice.
            done_ = true;
            if (fn_) fn_();
        }
        return dt;
    }
    bool isDone() const override { return done_; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

class SequenceAction : public Action {
public:
    explicit SequenceAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        if (!actions_.empty()) actions_[0]->start(t);
    }
    // One frame can cross several children: with dt 0.25 and a first child of 0.1, the second is
    // started and stepped with 0.15. Children must not be null.
    float step(float dt) override {
        float left = dt;
        while (index_ < actions_.size()) {
            left = actions_[index_]->step(left);
            if (!actions_[index_]->isDone()) return 0.0f;
            if (++index_ < actions_.size()) actions_[index_]->start(target_);
            // A zero-length remainder still lets instant actions run.
        }
        return left;
    }
    bool isDone() const override { return index_ >= actions_.size(); }
    float getDuration() const override {
        float d = 0;
        for (const auto& a : actions_) d += a->getDuration();
        return d;
    }

private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
};

class SpawnAction : public Action {
public:
    explicit SpawnAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        for (auto& a : actions_) a->start(t);
    }
    // The smallest remainder belongs to the child that ended last. Children with 0.1 and 0.2 to go
    // and a dt of 0.25 leave 0.15 and 0.05, so 0.05 is returned.
    float step(float dt) override {
        float left = dt;
        bool first = true;
        for (auto& a : actions_) {
            if (a->isDone()) continue;
            const float l = a->step(dt);
            left = first ? l : std::min(left, l);
            first = false;
        }
        return isDone() ? left : 0.0f;
    }
    bool isDone() const override {
        for (const auto& a : actions_)
            if (!a->isDone()) return false;
        return true;
    }
    float getDuration() const override {
        float d = 0;
        for (const auto& a : actions_) d = std::max(d, a->getDuration());
        return d;
    }

private:
    std::vector<ActionPtr> actions_;
};

class RepeatForeverAction : public Action {
public:
    explicit RepeatForeverAction(ActionPtr a) : inner_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        inner_->start(t);
    }
    float step(float dt) override {
        float left = inner_->step(dt);
        // Restart with the overshoot; an instant body runs once per frame.
        int guard = 0;
        // A body of 0.1 with dt 0.25 ends twice here and is 0.05 into its third round afterwards.
        // The guard bounds the rounds in one frame when the body is tiny compared with dt.
        while (inner_->isDone() && guard++ < 1000) {
            inner_->start(target_);
            // The body is already restarted for the next frame. An instant body would otherwise
            // hand back the same remainder and spin.
            if (left <= 0.0f || inner_->getDuration() <= 0.0f) break;
            left = inner_->step(left);
        }
        return 0.0f;
    }
    bool isDone() const override { return false; }

private:
    ActionPtr inner_;
};

} // namespace

ActionPtr moveTo(float d, Vec2 p) { return std::make_unique<MoveToAction>(d, p); }
ActionPtr moveBy(float d, Vec2 delta) { return std::make_unique<MoveByAction>(d, delta); }
ActionPtr scaleTo(float d, float s) { return std::make_unique<ScaleToAction>(d, s, s); }
ActionPtr scaleTo(float d, float sx, float sy) { return std::make_unique<ScaleToAction>(d, sx, sy); }
ActionPtr fadeIn(float d) { return std::make_unique<FadeToAction>(d, 255, 0); }
ActionPtr fadeOut(float d) { return std::make_unique<FadeToAction>(d, 0); }
ActionPtr fadeTo(float d, uint8_t o) { return std::make_unique<FadeToAction>(d, o); }
ActionPtr blink(float d, int times) { return std::make_unique<BlinkAction>(d, times); }
ActionPtr delayTime(float d) { return std::make_unique<DelayAction>(d); }
ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFuncAction>(std::move(fn)); }
ActionPtr sequence(std::vector<ActionPtr> a) { return std::make_unique<SequenceAction>(std::move(a)); }
ActionPtr spawn(std::vector<ActionPtr> a) { return std::make_unique<SpawnAction>(std::move(a)); }
ActionPtr repeatForever(ActionPtr a) { return std::make_unique<RepeatForeverAction>(std::move(a)); }

// ---------------------------------------------------------------------------

Action* ActionManager::add(Node* target, ActionPtr action) {
    if (!target || !action) return nullptr;
    Action* raw = action.get();
    // Entries are held by pointer, so the one being stepped stays put when a callback adds an
    // action and the vector grows.
    entries_.push_back(std::make_unique<Entry>(Entry{target, std::move(action)}));
    raw->start(target);
    return raw;
}

// During update the entry is just marked: erasing would shift the indexes and could destroy the
// action whose callback is running.
void ActionManager::remove(Action* action) {
    for (auto& e : entries_)
        if (e->action.get() == action) e->dead = true;
    if (!updating_)
        std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

// Drops the first live match alone; further actions with the same tag keep running.
void ActionManager::removeByTag(Node* target, int tag) {
    for (auto& e : entries_)
        if (e->target == target && e->action->getTag() == tag && !e->dead) {
            e->dead = true;
            break;
        }
    if (!updating_)
        std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void ActionManager::removeAllFrom(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->dead = true;
    if (!updating_)
        std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

size_t ActionManager::countFor(const Node* target) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e->target == target && !e->dead) ++n;
    return n;
}

void ActionManager::update(float dt) {
    // A counter, so a nested update leaves the erasing to the outermost one.
    ++updating_;
    // Actions added while stepping start next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        // Actions of a node that is not running are kept and resume from the same point.
        if (e->dead || !e->target->isRunning()) continue;
        e->action->step(dt);
        if (e->action->isDone()) e->dead = true;
    }
    --updating_;
    if (!updating_)
        std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void ActionManager::clear() {
    if (updating_) {
        for (auto& e : entries_) e->dead = true;
    } else {
        entries_.clear();
    }
}

} // namespace engine
