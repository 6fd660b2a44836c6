#include "engine/http.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <strings.h>
#include <thread>

#include <curl/curl.h>

#include "engine/node.h"

namespace engine {

struct HttpClient::Job {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> abort{false};
    std::thread thread;
    explicit Job(HttpRequest r) : request(std::move(r)) {}
};

namespace {

struct Transfer {
    std::string* body;
    bool tooLarge = false;
    const std::atomic<bool>* abort;
};

// The size limit also holds when the server does not announce the size.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body->size() + n > HttpClient::kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t->body->append(data, n);
    return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

} // namespace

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
    if (!curlReady_) {
        // Not thread-safe itself: it must run before any worker does.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        curlReady_ = true;
    }
    for (Node* n : request.keptAlive_) n->retain();
    auto job = std::make_unique<Job>(std::move(request));
    Job* raw = job.get();
    running_.push_back(std::move(job));
    const double timeout = timeoutSeconds_;
    raw->thread = std::thread([this, raw, timeout] { run(raw, timeout); });
}

void HttpClient::run(Job* job, double timeoutSeconds) {
    HttpResponse& r = job->response;
    Transfer transfer{&r.body, false, &job->abort};
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a transfer";
    } else {
        char message[CURL_ERROR_SIZE] = {};
        const long timeoutMs = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
        curl_easy_setopt(curl, CURLOPT_URL, job->request.getUrl().c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a worker
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "spanwright");

        const CURLcode result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.responseCode);
        const char* scheme = nullptr;
        curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
        const bool isFile = scheme && strcasecmp(scheme, "file") == 0;
        if (result == CURLE_OK && isFile) r.responseCode = 200;

        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            r.error = message[0] ? message : curl_easy_strerror(result);
        } else if (r.responseCode < 200 || r.responseCode > 299) {
            r.error = "the server answered " + std::to_string(r.responseCode);
        } else {
            r.succeeded = true;
        }
        curl_easy_cleanup(curl);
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
