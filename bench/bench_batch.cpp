// The simulator as a tool for many runs: how many simulated seconds a wall
// second plays through `spanwright-sim --batch` on one worker and on every
// processor, against the same runs played in one loop of this process with
// no batch machinery (the floor); and how long one simulator process takes
// from its start to its first step.
//
// The runs: the reference solution of every described level, each played
// kRounds times. A design search plays thousands of runs; a batch of only a
// few rounds would mostly measure its last long runs (level 44's plays 19
// simulated seconds) with every other worker idle.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LevelDescriptions.h"
#include "WorkerPool.h"
#include "engine/texture.h"
#include "level/LevelCheck.h"
#include "scene/LevelRun.h"

namespace {

constexpr int kRounds = 16;

struct Job {
    int level;
    std::string construction;
};

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A temporary folder for the whole benchmark run: the batch file, and the
// floor's saved game, kept where the batch's workers keep theirs.
struct Setup {
    Setup() {
        std::string pattern = WorkerPool::temporaryBase() + "/spanwright-bench-batch-XXXXXX";
        if (::mkdtemp(pattern.data())) dir = pattern;
        ::setenv("SPANWRIGHT_DATA_DIR", dir.c_str(), 1);
        ::setenv("SPANWRIGHT_NO_JAVA", "1", 1);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist");
        for (int level = 1; level <= 50; ++level) {
            if (levelDescriptionText(level).empty()) continue;
            std::ifstream in(referenceSolutionPath(std::string(SPANWRIGHT_SOURCE_DIR) + "/data/solutions", level));
            std::string construction;
            if (in >> construction) jobs.push_back({level, construction});
        }
        batchFile = dir + "/references.txt";
        std::ofstream out(batchFile);
        for (int round = 0; round < kRounds; ++round)
            for (const Job& j : jobs) out << j.level << ' ' << j.construction << '\n';
    }
    ~Setup() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir, batchFile;
    std::vector<Job> jobs;
};

Setup& setup() {
    static Setup s;
    return s;
}

// Runs the simulator with `args`, its output thrown away; false unless it
// ran and exited with one of `okStatus`.
bool runSim(const std::vector<std::string>& args, std::initializer_list<int> okStatus) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(SPANWRIGHT_SIM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(SPANWRIGHT_SIM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return false;
    for (int ok : okStatus)
        if (WEXITSTATUS(status) == ok) return true;
    return false;
}

// The simulated seconds of all the runs, played in one loop here.
double playInProcess(double& simulated) {
    simulated = 0.0;
    const auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round)
        for (const Job& j : setup().jobs) {
            LevelRunResult r;
            std::string error;
            if (runLevel(j.level, j.construction, 60.0, r, error)) simulated += r.simulatedSeconds;
        }
    return secondsSince(start);
}

double playBatch(int workers) {
    const auto start = Clock::now();
    if (!runSim({"--batch", setup().batchFile, "--jobs", std::to_string(workers)}, {0})) return -1.0;
    return secondsSince(start);
}

// Simulated seconds per wall second: the floor, the batch on one worker and
// on N workers (the argument; 0: every processor), and the two ratios the
// tool is held to (batch on one worker at least 0.9 of the floor; on N
// workers at least 0.7 of N times one worker's).
void BM_BatchThroughput(benchmark::State& state) {
    const int cores = state.range(0) > 0 ? static_cast<int>(state.range(0)) : WorkerPool::defaultWorkers();
    double floorRate = 0, oneRate = 0, allRate = 0;
    for (auto _ : state) {
        double simulated = 0;
        const double floorWall = playInProcess(simulated);
        const double oneWall = playBatch(1);
        const double allWall = playBatch(cores);
        if (oneWall <= 0 || allWall <= 0 || simulated <= 0) {
            state.SkipWithError("the simulator's batch did not run");
            return;
        }
        // Each figure is the best of the iterations: the least disturbed.
        floorRate = std::max(floorRate, simulated / floorWall);
        oneRate = std::max(oneRate, simulated / oneWall);
        allRate = std::max(allRate, simulated / allWall);
    }
    state.counters["runs"] = static_cast<double>(setup().jobs.size() * kRounds);
    state.counters["workers"] = cores;
    state.counters["floor_sim_s_per_s"] = floorRate;
    state.counters["batch1_sim_s_per_s"] = oneRate;
    state.counters["batchN_sim_s_per_s"] = allRate;
    state.counters["batch1_over_floor"] = oneRate / floorRate;
    state.counters["batchN_over_N_batch1"] = allRate / (cores * oneRate);
}
BENCHMARK(BM_BatchThroughput)->Arg(0)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

// One simulator process from its start to its first step: level 1 for one
// frame, with its saved game where a user's run keeps it ($TMPDIR or /tmp).
void BM_StartUpToFirstStep(benchmark::State& state) {
    setup();
    for (auto _ : state)
        if (!runSim({"--level", "1", "--seconds", "0.017"}, {2})) {
            state.SkipWithError("the simulator did not run");
            return;
        }
}
BENCHMARK(BM_StartUpToFirstStep)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
