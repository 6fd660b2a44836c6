/*
 * Runs timed callbacks from update, each found by its key and owner together. Callbacks may change
 * the list while update walks it, so removal then only marks entries dead, and the outermost
 * update erases them at its end.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

Scheduler::Entry* Scheduler::find(const std::string& key, const void* owner) const {
    // Dead entries are passed over, so a key removed during an update can be scheduled again at
    // once.
    for (const auto& e : entries_)
        if (!e->dead && e->owner == owner && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::schedule(std::function<void(float)> callback, const void* owner, float interval,
                         const std::string& key, float delay, unsigned repeat, const Node* node) {
    // A live entry is changed in place and keeps the time it has gathered, as well as its node.
    if (Entry* e = find(key, owner)) {
        e->callback = std::move(callback);
        e->interval = interval;
        e->delay = delay;
        e->remaining = repeat;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->callback = std::move(callback);
    e->owner = owner;
    e->node = node;
    e->key = key;
    e->interval = std::max(0.0f, interval);
    e->delay = std::max(0.0f, delay);
    e->remaining = repeat;
    entries_.push_back(std::move(e));
}

void Scheduler::scheduleOnce(std::function<void(float)> callback, const void* owner, float delay,
                             const std::string& key, const Node* node) {
    schedule(std::move(callback), owner, 0.0f, key, delay, 1, node);
}

void Scheduler::unschedule(const std::string& key, const void* owner) {
    if (Entry* e = find(key, owner)) e->dead = true;
    if (!updating_) std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void Scheduler::unscheduleAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->dead = true;
    if (!updating_) std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

bool Scheduler::isScheduled(const std::string& key, const void* owner) const {
    return find(key, owner) != nullptr;
}

void Scheduler::update(float dt) {
    ++updating_;
    // Fixed beforehand, so entries added by callbacks wait for a later pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        if (e->node && !e->node->isRunning()) continue;
        e->elapsed += dt;
        // The delay counts for the first call only: with delay 2 and interval 0.5, calls come
        // after 2 and then every 0.5.
        const float due = e->delay > 0.0f ? e->delay : e->interval;
        if (e->elapsed + 1e-6f < due) continue;
        const float elapsed = e->elapsed;
        // The surplus is handed to the callback, not carried over: a step of 1.2 with interval 0.5
        // makes one call with 1.2.
        e->elapsed = 0.0f;
        e->delay = 0.0f;
        if (e->remaining != kRepeatForever && --e->remaining == 0) e->dead = true;
        // The callback may unschedule anything, including itself; entries
        // are only marked, never erased, while this loop runs.
        auto callback = e->callback;
        // Runs from the copy, since scheduling the same key again replaces e->callback.
        callback(elapsed);
    }
    --updating_;
    if (!updating_) std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void Scheduler::clear() {
    if (updating_) {
        for (auto& e : entries_) e->dead = true;
    } else {
        entries_.clear();
    }
}

} // namespace engine
