#include "engine/http.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/node.h"

namespace engine {

struct HttpClient::Job {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> abort{false};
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
    for (Node* n : request.keptAlive_) n->retain();
    auto job = std::make_unique<Job>(std::move(request));
    Job* raw = job.get();
    running_.push_back(std::move(job));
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
    if (!r.succeeded) r.body.clear();  // an error page is not the thing asked for
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(job);
}

void HttpClient::dispatchCompleted() {
    std::vector<Job*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_.empty()) return;
        done.swap(finished_);
    }
    for (Job* job : done) {
        if (job->thread.joinable()) job->thread.join();
        auto it = std::find_if(running_.begin(), running_.end(), [job](const auto& j) { return j.get() == job; });
        std::unique_ptr<Job> owned;
        if (it != running_.end()) {
            owned = std::move(*it);
            running_.erase(it);
        }
        job->response.request = &job->request;
        if (job->request.callback_) job->request.callback_(this, &job->response);
        // Only now may a screen that was left go away.
        for (Node* n : job->request.keptAlive_) n->release();
    }
}

void HttpClient::abortAll() {
    for (auto& job : running_) job->abort = true;
}

} // namespace engine
