#pragma once
// Plays many jobs on worker processes forked from this one. The engine's
// director is one per process, so parallel runs need processes; each worker
// is forked once, after the caller's start-up, and then plays job after
// job, so the start-up is paid once per worker, not once per job.
//
// Each worker has its own temporary data folder (its own saved game), made
// before the game's store is first opened in it. The caller must not have
// opened the store itself before the workers are forked, or they would all
// write one file.
//
// Jobs and results are texts, sent over pipes. Results come back in job
// order whatever the number of workers, so the output of a batch does not
// depend on who played what. A worker that dies (a crash in a run) costs
// only its job: that job's result says so, and a fresh worker takes over.

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

class WorkerPool {
public:
    // Runs in the worker: one job's text in, its result's text out. It must
    // not write to standard output (the workers' is sent to standard error).
    using Work = std::function<std::string(const std::string& job)>;

    struct Result {
        bool ok = false;   // false: the worker died during the job
        std::string text;  // the work's result, or why the worker died
    };
    // Called in the parent, in job order, as soon as a result and every one
    // before it are in.
    using Done = std::function<void(size_t index, const Result& result)>;

    // Workers are forked at the first run, no more than there are jobs.
    WorkerPool(int workers, Work work);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Plays every job; false when no worker could be started at all, or
    // when the process was interrupted (Ctrl-C, SIGTERM, SIGHUP): then only
    // the results before the interruption were delivered.
    bool run(const std::vector<std::string>& jobs, const Done& done);

    // Whether this process has been asked to stop since a pool was made.
    static bool interrupted();

    int size() const { return static_cast<int>(workers_.size()); }

    // The processors this process may run on.
    static int defaultWorkers();

    // Where the workers' data folders go: $TMPDIR, else the memory-backed
    // /dev/shm when there is one (a throwaway saved game needs no disk),
    // else /tmp.
    static std::string temporaryBase();

private:
    struct Worker {
        pid_t pid = -1;
        int jobs = -1;     // parent's end of the job pipe
        int results = -1;  // parent's end of the result pipe
        std::string dataFolder;
        long busyWith = -1;  // job index, or -1 when idle
    };
    bool start(Worker& w);
    // Closes the pipes, waits for the process; says how it ended.
    std::string stop(Worker& w);

    int wanted_;
    Work work_;
    std::vector<Worker> workers_;
};
