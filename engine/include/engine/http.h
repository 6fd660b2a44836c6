#pragma once
// HTTP GET in the background. Each request runs on a worker thread of its
// own; its completion callback is queued and runs on the main thread when
// the director's frame loop calls dispatchCompleted(). Nothing but the
// queue is shared between the threads.
//
// What a request may fetch: http, https and file addresses; a redirect may
// lead to http or https only, so a server cannot point us at local files.
// A body larger than kMaxBodyBytes is refused, and a transfer that has not
// finished after timeout() seconds fails.
//
// Success means the transfer finished and the server answered 2xx (curl
// itself calls a 404 page a good transfer). A file address that could be
// read counts as code 200.
//
// Nodes handed to keepAlive() are retained from send() until the callback
// has run, so a screen left before its answer arrives is still there when
// the answer does.
//
// A request may ask for its answer as a picture (saveAsPicture): the worker
// decodes it, shrinks it and saves it, so the main thread is handed a
// finished picture file and never a body to decode.
//
// The transfers themselves are done by a transport that the program
// installs (engine/curl_transport.h for libcurl): tools that never fetch
// anything do not carry a network library. Without one, every request
// fails with a message that says so.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class Node;
struct HttpResponse;

class HttpRequest {
public:
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest(std::string url, std::string tag, Callback callback)
        : url_(std::move(url)), tag_(std::move(tag)), callback_(std::move(callback)) {}

    const std::string& getUrl() const { return url_; }
    const std::string& getTag() const { return tag_; }
    // Keeps `node` alive until the callback has run.
    void keepAlive(Node* node) { keptAlive_.push_back(node); }
    // A successful answer is decoded as a PNG (see image.h), shrunk to fit
    // within maxWidth x maxHeight and saved at `path` as an RGB PNG, through
    // a temporary file and a rename. The callback then finds the picture in
    // place, response->picturePath set and the body empty; an answer that
    // is no picture, or cannot be saved, fails with the reason.
    void saveAsPicture(std::string path, int maxWidth, int maxHeight) {
        picturePath_ = std::move(path);
        pictureMaxWidth_ = maxWidth;
        pictureMaxHeight_ = maxHeight;
    }

private:
    friend class HttpClient;
    std::string url_;
    std::string tag_;
    Callback callback_;
    std::vector<Node*> keptAlive_;
    std::string picturePath_;
    int pictureMaxWidth_ = 0, pictureMaxHeight_ = 0;
};

struct HttpResponse {
    const HttpRequest* request = nullptr;
    bool succeeded = false;
    long responseCode = 0;  // 0 when no server answered
    std::string body;
    std::string error;        // why it failed, empty on success
    std::string picturePath;  // the saved picture, for a request that asked for one
};

// One transfer as a transport sees it, on the request's worker thread.
struct HttpTransfer {
    const std::string& url;
    double timeoutSeconds;
    const std::atomic<bool>& abort;  // set: stop as soon as possible
};

// Carries out one transfer and fills in the response: code, body, error and
// whether it succeeded, within the limits above. Runs on worker threads,
// several at once.
using HttpTransport = void (*)(const HttpTransfer& transfer, HttpResponse& response);

class HttpClient {
public:
    static constexpr std::size_t kMaxBodyBytes = 8u * 1024u * 1024u;
    static constexpr double kDefaultTimeoutSeconds = 20.0;

    static HttpClient& instance();

    // Main thread only.
    void send(HttpRequest request);
    // Runs the callbacks of finished requests, oldest first, then lets go
    // of the nodes they kept alive. The frame loop calls it.
    void dispatchCompleted();
    // Requests sent whose callback has not run yet. Main thread only.
    std::size_t pendingCount() const { return running_.size(); }
    // Stops every transfer still running; each still gets its callback,
    // as a failure.
    void abortAll();
    // At exit: stops every transfer and joins its worker, waiting at most
    // timeout() seconds in all. Callbacks that have not run are dropped and
    // their kept nodes let go. A worker stuck where no abort reaches it (a
    // file that never opens) is left to end on its own. The client can be
    // used again afterwards.
    void shutdown();

    // Main thread, before the requests it should carry; null: none.
    void setTransport(HttpTransport transport) { transport_ = transport; }

    void setTimeout(double seconds) { timeoutSeconds_ = seconds; }
    double timeout() const { return timeoutSeconds_; }

    ~HttpClient();

private:
    HttpClient() = default;
    struct Job;
    void run(Job* job, HttpTransport transport, double timeoutSeconds);
    // Runs the request's callback with its answer, then lets go of the
    // nodes it kept alive.
    void deliver(HttpRequest& request, HttpResponse& response);

    std::mutex mutex_;
    std::condition_variable jobFinished_;
    std::vector<std::unique_ptr<Job>> running_;    // main thread only
    std::vector<std::unique_ptr<Job>> abandoned_;  // stuck at shutdown; main thread only
    std::vector<Job*> finished_;                   // guarded by mutex_
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    HttpTransport transport_ = nullptr;
};

} // namespace engine
