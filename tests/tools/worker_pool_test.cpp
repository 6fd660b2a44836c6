// The worker processes behind the simulator's batch, check and search:
// results in job order whatever the number of workers, a data folder of each
// worker's own, and a worker that dies costs only its own job.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "WorkerPool.h"

namespace {

// "sleep N": waits N ms, so later jobs finish first; "die": the worker
// aborts; "where": the worker's data folder and process.
std::string testWork(const std::string& job) {
    if (job.rfind("sleep ", 0) == 0) {
        ::usleep(static_cast<useconds_t>(std::atoi(job.c_str() + 6)) * 1000);
        return "slept " + job.substr(6);
    }
    if (job == "die") std::abort();
    if (job == "where") {
        const char* dir = std::getenv("SPANWRIGHT_DATA_DIR");
        return std::string(dir ? dir : "") + " " + std::to_string(::getpid());
    }
    return "echo " + job;
}

std::vector<WorkerPool::Result> runAll(WorkerPool& pool, const std::vector<std::string>& jobs) {
    std::vector<WorkerPool::Result> out;
    std::vector<size_t> order;
    EXPECT_TRUE(pool.run(jobs, [&](size_t i, const WorkerPool::Result& r) {
        order.push_back(i);
        out.push_back(r);
    }));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i) << "results came out of order";
    return out;
}

} // namespace

TEST(WorkerPool, ResultsComeInJobOrderForAnyNumberOfWorkers) {
    std::vector<std::string> jobs;
    for (int i = 0; i < 12; ++i) jobs.push_back("sleep " + std::to_string((12 - i) * 3));
    for (int workers : {1, 3, 8}) {
        WorkerPool pool(workers, testWork);
        const auto results = runAll(pool, jobs);
        ASSERT_EQ(results.size(), jobs.size()) << workers;
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_TRUE(results[i].ok);
            EXPECT_EQ(results[i].text, "slept " + jobs[i].substr(6)) << workers;
        }
        // The same workers take a second round of jobs.
        const auto again = runAll(pool, {"a", "b"});
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[1].text, "echo b");
    }
}

TEST(WorkerPool, EachWorkerHasItsOwnDataFolderAndRemovesIt) {
    std::set<std::string> folders, processes;
    {
        WorkerPool pool(3, testWork);
        // Three jobs on three idle workers: one each.
        for (const auto& r : runAll(pool, {"where", "where", "where"})) {
            const size_t blank = r.text.rfind(' ');
            folders.insert(r.text.substr(0, blank));
            processes.insert(r.text.substr(blank + 1));
        }
        EXPECT_EQ(processes.size(), 3u);
        EXPECT_EQ(processes.count(std::to_string(::getpid())), 0u) << "a job ran in the parent";
        EXPECT_EQ(folders.size(), 3u) << "two workers shared a data folder";
        const char* own = std::getenv("SPANWRIGHT_DATA_DIR");
        for (const std::string& f : folders) {
            EXPECT_TRUE(std::filesystem::is_directory(f)) << f;
            EXPECT_NE(f, own ? own : "");
        }
    }
    for (const std::string& f : folders) EXPECT_FALSE(std::filesystem::exists(f)) << f << " was left behind";
}

TEST(WorkerPool, AWorkerThatDiesCostsOnlyItsJob) {
    for (int workers : {1, 2}) {
        WorkerPool pool(workers, testWork);
        const auto results = runAll(pool, {"a", "die", "b", "die", "c"});
        ASSERT_EQ(results.size(), 5u);
        EXPECT_EQ(results[0].text, "echo a");
        EXPECT_FALSE(results[1].ok);
        EXPECT_NE(results[1].text.find("signal"), std::string::npos) << results[1].text;
        EXPECT_TRUE(results[2].ok);
        EXPECT_EQ(results[2].text, "echo b");
        EXPECT_FALSE(results[3].ok);
        EXPECT_EQ(results[4].text, "echo c");
        EXPECT_EQ(pool.size(), workers) << "a fresh worker takes over";
    }
}

TEST(WorkerPool, LargeJobsAndResultsArriveWhole) {
    // Far more than a pipe holds at once.
    const std::string big(3 << 20, 'x');
    WorkerPool pool(2, testWork);
    const auto results = runAll(pool, {big, "", big});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].text, "echo " + big);
    EXPECT_EQ(results[1].text, "echo ");
    EXPECT_EQ(results[2].text.size(), big.size() + 5);
}
