#pragma once
// Timed callbacks, owned by a node (or any object) and named by a key.
//
// What a callback receives:
// - every frame (interval 0): dt is the frame time.
// - with an interval: the callback fires on the first frame at which the
//   time since its previous call (or since it was scheduled, plus the
//   delay) has reached the interval, and dt is that whole elapsed time.
//   The count then restarts from zero: left-over time does not carry to the
//   next call, because it was already handed over in dt. A 0.02 s callback
//   on 1/60 s frames therefore runs every second frame with dt = 1/30 s.
// - once after a delay: the same, and then the entry is removed.
// Callbacks owned by a node run only while that node is running. Entries
// run in the order they were scheduled; one scheduled during an update
// first runs on the next frame.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // `node` may be null for callbacks that always run. Rescheduling an
    // existing (owner, key) replaces its interval and callback.
    void schedule(std::function<void(float)> callback, const void* owner, float interval,
                  const std::string& key, float delay = 0.0f, unsigned repeat = kRepeatForever,
                  const Node* node = nullptr);
    void scheduleOnce(std::function<void(float)> callback, const void* owner, float delay,
                      const std::string& key, const Node* node = nullptr);
    void unschedule(const std::string& key, const void* owner);
    void unscheduleAll(const void* owner);
    bool isScheduled(const std::string& key, const void* owner) const;
    void update(float dt);
    void clear();

private:
    struct Entry {
        std::function<void(float)> callback;
        const void* owner;
        const Node* node;
        std::string key;
        float interval;
        float delay;
        float elapsed = 0.0f;
        unsigned remaining;  // calls left; kRepeatForever for no limit
        bool dead = false;
    };
    Entry* find(const std::string& key, const void* owner) const;
    std::vector<std::unique_ptr<Entry>> entries_;
    int updating_ = 0;
};

} // namespace engine
