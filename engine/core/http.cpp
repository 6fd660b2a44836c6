/*
 * Runs each HTTP request on a worker thread of its own and hands the answers back on whichever
 * thread calls dispatchCompleted. A worker fills its job's response and queues the job under the
 * mutex; dispatchCompleted then joins it and delivers. running_ owns the jobs while finished_ only
 * points at them, and shutdown moves jobs that outlast its deadline to abandoned_. send and
 * dispatchCompleted change running_ without the mutex, so they and shutdown must be called from
 * one thread.
 */
#include "engine/http.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/node.h"
#include "http_common.h"

namespace engine {

struct HttpClient::Job {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> abort{false};
    bool finished = false;  // guarded by the client's mutex
    std::thread thread;
    explicit Job(HttpRequest r) : request(std::move(r)) {}
};

HttpClient& HttpClient::instance() {
    static HttpClient* client = new HttpClient();  // lives until the process ends
    return *client;
}

HttpClient::~HttpClient() {
    abortAll();
    for (auto& job : running_)
        if (job->thread.joinable()) job->thread.join();
}

void HttpClient::send(HttpRequest request) {
    // Balanced by deliver after the callback, or by shutdown without one.
    for (Node* n : request.keptAlive_) n->retain();
    auto job = std::make_unique<Job>(std::move(request));
    Job* raw = job.get();
    running_.push_back(std::move(job));
    // Copied on the calling thread, so a later change of settings does not touch a request already
    // under way.
    const double timeout = timeoutSeconds_;
    const HttpTransport transport = transport_;
    raw->thread = std::thread([this, raw, transport, timeout] { run(raw, transport, timeout); });
}

void HttpClient::run(Job* job, HttpTransport transport, double timeoutSeconds) {
    HttpResponse& r = job->response;
    if (transport) {
        transport(HttpTransfer{job->request.getUrl(), timeoutSeconds, job->abort}, r);
    } else {
        r.error = "this program has no network transport";
    }
    const HttpRequest& asked = job->request;
    if (r.succeeded && !asked.picturePath_.empty())
        makeHttpPicture(asked.picturePath_, asked.pictureMaxWidth_, asked.pictureMaxHeight_, r);
    if (!r.succeeded) r.body.clear();  // an error page is not the thing asked for
    // Taken only after the transfer and the picture work, so slow steps never hold up the other
    // threads.
    std::lock_guard<std::mutex> lock(mutex_);
    job->finished = true;
    finished_.push_back(job);
    jobFinished_.notify_all();
}

void HttpClient::dispatchCompleted() {
    std::vector<Job*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_.empty()) return;
        // Takes the whole batch and lets go of the mutex before joins and callbacks; a job
        // finishing meanwhile waits for the next call.
        done.swap(finished_);
    }
    for (Job* job : done) {
        // A worker left behind at shutdown has ended at last: nobody waits for it.
        auto stray = std::find_if(abandoned_.begin(), abandoned_.end(), [job](const auto& j) { return j.get() == job; });
        if (stray != abandoned_.end()) {
            abandoned_.erase(stray);
            continue;
        }
        if (job->thread.joinable()) job->thread.join();
        auto it = std::find_if(running_.begin(), running_.end(), [job](const auto& j) { return j.get() == job; });
        // The job leaves running_ before its callback runs, so a callback may call send, and the
        // job still lives until this pass of the loop ends.
        std::unique_ptr<Job> owned;
        if (it != running_.end()) {
            owned = std::move(*it);
            running_.erase(it);
        }
        deliver(job->request, job->response);
    }
}

void HttpClient::abortAll() {
    for (auto& job : running_) job->abort = true;
}

void HttpClient::shutdown() {
    abortAll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds_);
    std::unique_lock<std::mutex> lock(mutex_);
    jobFinished_.wait_until(lock, deadline, [this] {
        return std::all_of(running_.begin(), running_.end(), [](const auto& j) { return j->finished; });
    });
    std::vector<std::unique_ptr<Job>> ended, stuck;
    for (auto& job : running_) {
        if (job->finished) {
            // ended frees the job on return, so a pointer left in finished_ would dangle at the
            // next dispatchCompleted.
            finished_.erase(std::remove(finished_.begin(), finished_.end(), job.get()), finished_.end());
            ended.push_back(std::move(job));
        } else {
            stuck.push_back(std::move(job));
        }
    }
    running_.clear();
    lock.unlock();
    for (auto& job : ended) job->thread.join();
    // A stuck worker still uses its job, so the job stays until it ends.
    for (auto& job : stuck) job->thread.detach();
    for (auto* group : {&ended, &stuck})
        for (auto& job : *group)
            for (Node* n : job->request.keptAlive_) n->release();
    for (auto& job : stuck) abandoned_.push_back(std::move(job));
}

} // namespace engine
