// The simulator under node: a WebAssembly program cannot fork, so the jobs
// are played one after another in this process, with the same results in
// the same order as the desktop's workers give.

#include "WorkerPool.h"

#include <cstdlib>
#include <filesystem>

WorkerPool::WorkerPool(int workers, Work work) : wanted_(workers), work_(std::move(work)) {
    static_cast<void>(wanted_);  // one process plays them all
}

WorkerPool::~WorkerPool() = default;

bool WorkerPool::run(const std::vector<std::string>& jobs, const Done& done) {
    for (size_t i = 0; i < jobs.size(); ++i) done(i, Result{true, work_(jobs[i])});
    return true;
}

bool WorkerPool::interrupted() { return false; }

int WorkerPool::defaultWorkers() { return 1; }

std::string WorkerPool::temporaryBase() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return tmp;
    return "/tmp";
}

// Nothing is forked, so there is no worker to start or stop.
bool WorkerPool::start(Worker&) { return false; }
std::string WorkerPool::stop(Worker&) { return ""; }
