// HttpClient in the browser, where a program has no threads of its own:
// each request is an emscripten_fetch, which the browser carries out
// beside the page and answers on the main thread. The limits and outcomes
// are the desktop's (see engine/http.h): http and https, the body limit,
// the timeout, only a 2xx answer succeeds; a file address reads the
// program's own file system. The picture step runs when the answer is in.

#include "engine/http.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "engine/files.h"
#include "engine/node.h"
#include "http_common.h"

namespace engine {

struct HttpClient::Job {
    HttpRequest request;
    HttpResponse response;
    std::atomic<bool> abort{false};
    bool finished = false;
    emscripten_fetch_t* fetch = nullptr;  // while the browser carries it out
    explicit Job(HttpRequest r) : request(std::move(r)) {}
};

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void readFileAddress(const std::string& url, HttpResponse& r) {
    const std::string path = url.substr(std::strlen("file://"));
    std::optional<std::string> body = Files::readFile(path);
    if (!body) {
        r.error = "cannot read " + path;
    } else if (body->size() > HttpClient::kMaxBodyBytes) {
        r.error = "the answer is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    } else {
        r.responseCode = 200;
        r.body = std::move(*body);
        r.succeeded = true;
    }
}

} // namespace

HttpClient& HttpClient::instance() {
    static HttpClient* client = new HttpClient();  // lives as long as the page
    return *client;
}

HttpClient::~HttpClient() { abortAll(); }

void HttpClient::send(HttpRequest request) {
    for (Node* n : request.keptAlive_) n->retain();
    auto owned = std::make_unique<Job>(std::move(request));
    Job* job = owned.get();
    running_.push_back(std::move(owned));

    // The transfer has ended; the frame loop hands the answer over.
    static constexpr auto finish = [](HttpClient& client, Job* j) {
        j->fetch = nullptr;
        const HttpRequest& asked = j->request;
        HttpResponse& r = j->response;
        if (r.succeeded && !asked.picturePath_.empty())
            makeHttpPicture(asked.picturePath_, asked.pictureMaxWidth_, asked.pictureMaxHeight_, r);
        if (!r.succeeded) r.body.clear();  // an error page is not the thing asked for
        j->finished = true;
        client.finished_.push_back(j);
    };
    static constexpr auto answered = [](emscripten_fetch_t* f) {
        Job* j = static_cast<Job*>(f->userData);
        HttpResponse& r = j->response;
        r.responseCode = f->status;
        if (f->status == 0) {
            r.error = f->statusText[0] ? f->statusText : "no answer (the address cannot be reached, or the time ran out)";
        } else if (f->numBytes > static_cast<uint64_t>(kMaxBodyBytes)) {
            r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else if (f->status < 200 || f->status > 299) {
            r.error = "the server answered " + std::to_string(f->status);
        } else {
            r.body.assign(f->data, static_cast<size_t>(f->numBytes));
            r.succeeded = true;
        }
        emscripten_fetch_close(f);
        finish(instance(), j);
    };

    const std::string& url = job->request.getUrl();
    if (startsWith(url, "file://")) {
        readFileAddress(url, job->response);
        finish(*this, job);
        return;
    }
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        job->response.error = "only http, https and file addresses are fetched: " + url;
        finish(*this, job);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_ * 1000.0);
    attr.userData = job;
    attr.onsuccess = answered;
    attr.onerror = answered;
    job->fetch = emscripten_fetch(&attr, url.c_str());
}

void HttpClient::dispatchCompleted() {
    std::vector<Job*> done;
    done.swap(finished_);
    for (Job* job : done) {
        std::unique_ptr<Job> owned;  // the job goes once its answer is handed over
        for (auto& j : running_)
            if (j.get() == job) owned = std::move(j);
        std::erase(running_, nullptr);
        deliver(job->request, job->response);
    }
}

void HttpClient::abortAll() {
    for (auto& job : running_) {
        if (!job->fetch) continue;
        // A closed fetch calls nothing back, so its failure is given here.
        emscripten_fetch_close(job->fetch);
        job->fetch = nullptr;
        job->response.error = "the transfer was stopped";
        job->finished = true;
        finished_.push_back(job.get());
    }
}

void HttpClient::shutdown() {
    abortAll();
    finished_.clear();
    for (auto& job : running_)
        for (Node* n : job->request.keptAlive_) n->release();
    running_.clear();
}

} // namespace engine
