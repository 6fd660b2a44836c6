/*
 * Drives the HTTP client against a small local server and checks what reaches the callback. A
 * request goes from send() to a worker, and its answer waits until a frame of the main loop
 * delivers it, so the tests run frames through waitAll() or, where they must see what happens
 * without one, just sleep. The client is one shared instance, so a changed timeout or transport
 * has to be set back. Requests left hanging are ended with abortAll(), which still runs their
 * callbacks, or with shutdown(), which drops them.
 */
#include "engine/http.h"
#include "engine/curl_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <thread>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine_fixture.h"
#include "support/http_server.h"
#include "support/temp_folder.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::HttpTestServer;
using Mode = HttpTestServer::Route::Mode;

namespace {

// What a callback saw, copied out so that a test can examine it after the callback has returned.
// The code starts at -1, which sets an untouched answer apart from a timed-out transfer, which
// reports 0.
struct Answer {
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::useCurlForHttp();
    }
    void TearDown() override {
        // Aborted requests still owe their callbacks, and those run in frames, so the loop is run
        // here before the base class ends the director. The timeout is set back because the next
        // test uses the same client.
        HttpClient::instance().abortAll();
        waitAll();
        HttpClient::instance().setTimeout(HttpClient::kDefaultTimeoutSeconds);
        EngineTest::TearDown();
    }

    // Runs frames until every request has had its callback, or 10 s passed.
    bool waitAll() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (HttpClient::instance().pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frames(1);
        }
        return true;
    }

    // Sends one request and runs frames until it is answered. The callback writes to a local by
    // reference, so the wait has to come before the return. An empty result means the callback did
    // not run; callers assert on that before they look inside.
    std::optional<Answer> fetch(const std::string& url) {
        std::optional<Answer> got;
        HttpClient::instance().send(HttpRequest(url, "the tag", [&got](HttpClient*, HttpResponse* r) {
            got = Answer{r->succeeded, r->responseCode, r->body, r->error, r->request->getTag(),
                         std::this_thread::get_id()};
        }));
        EXPECT_TRUE(waitAll()) << url;
        return got;
    }

    HttpTestServer server;
};

} // namespace

TEST_F(HttpTest, AnswersAreJudgedByTransferCodeAndSize) {
    ASSERT_TRUE(server.ok());
    // The limit itself is still accepted and one byte more is refused. Sending the longer body
    // with and without an announced length covers both a refusal from the header and a count kept
    // while bytes arrive.
    const std::string limit(HttpClient::kMaxBodyBytes, 'x');
    const std::string overLimit(HttpClient::kMaxBodyBytes + 1, 'x');
    server.route("/ok", {200, "picture bytes", Mode::Normal, ""});
    server.route("/missing", {404, "<html>no such page</html>", Mode::Normal, ""});
    server.route("/broken", {500, "oops", Mode::Normal, ""});
    server.route("/limit", {200, limit, Mode::NoLength, ""});
    server.route("/big-announced", {200, overLimit, Mode::Normal, ""});
    server.route("/big-unannounced", {200, overLimit, Mode::NoLength, ""});
    server.route("/to-ok", {302, "", Mode::Redirect, server.baseUrl() + "ok"});
    server.route("/to-file", {302, "", Mode::Redirect, "file:///etc/hostname"});

    struct Case {
        const char* path;
        bool succeeded;
        long code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"ok", true, 200, "picture bytes"},
        {"missing", false, 404, ""},  // curl alone would call this a success
        {"broken", false, 500, ""},
        {"limit", true, 200, limit},
        {"big-announced", false, -1, ""},
        {"big-unannounced", false, -1, ""},  // only the write callback can see it
        {"to-ok", true, 200, "picture bytes"},
        {"to-file", false, -1, ""},  // a server may not send us to local files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto a = fetch(server.baseUrl() + c.path);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->succeeded, c.succeeded) << a->error;
        // A code of -1 in the table means the status is left unchecked.
        if (c.code >= 0) {
            EXPECT_EQ(a->code, c.code);
        }
        // Sizes first, then a plain comparison: EXPECT_EQ on the bodies would print both when they
        // differ, and some are as long as the limit.
        EXPECT_EQ(a->body.size(), c.body.size());
        EXPECT_TRUE(a->body == c.body);
        EXPECT_EQ(a->error.empty(), c.succeeded);
        EXPECT_EQ(a->tag, "the tag");
    }
    // One hit from the direct request, one from the redirect that was followed.
    EXPECT_EQ(server.hits("/ok"), 2);
}

TEST_F(HttpTest, OversizedAnswersSayWhy) {
    ASSERT_TRUE(server.ok());
    server.route("/big", {200, std::string(HttpClient::kMaxBodyBytes + 100, 'x'), Mode::NoLength, ""});
    auto a = fetch(server.baseUrl() + "big");
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->succeeded);
    EXPECT_NE(a->error.find("larger than"), std::string::npos) << a->error;
}

TEST_F(HttpTest, FileAddressesWorkAndOtherSchemesAreRefused) {
    testsupport::TempFolder dir;
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("12.png"), "local picture"));
    auto found = fetch("file://" + dir.file("12.png"));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->succeeded) << found->error;
    // A local file has no HTTP status; a transfer that worked is reported as 200, so it can be
    // judged like a web answer.
    EXPECT_EQ(found->code, 200);
    EXPECT_EQ(found->body, "local picture");

    // A missing file, two schemes that are not served, and text that is no address. The loopback
    // addresses keep the test off the network even if a scheme were let through.
    for (const std::string& url : {"file://" + dir.file("13.png"), std::string("ftp://127.0.0.1:1/x.png"),
                                  std::string("gopher://127.0.0.1:1/x"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        auto a = fetch(url);
        ASSERT_TRUE(a.has_value());
        EXPECT_FALSE(a->succeeded);
        EXPECT_FALSE(a->error.empty());
    }
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOut) {
    ASSERT_TRUE(server.ok());
    server.route("/hang", {200, "", Mode::NeverAnswer, ""});
    HttpClient::instance().setTimeout(0.3);
    const auto start = std::chrono::steady_clock::now();
    auto a = fetch(server.baseUrl() + "hang");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->succeeded);
    EXPECT_EQ(a->code, 0);
    // The lower bound leaves a little slack under the 0.3 s; the upper one is far under the
    // default 20 s, so it shows that the shorter setting was used.
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(HttpClient::kDefaultTimeoutSeconds, 20.0);
}

TEST_F(HttpTest, ANetworkThatIsDownFails) {
    ASSERT_TRUE(server.ok());
    const std::string url = server.baseUrl() + "ok";
    server.stop();
    auto a = fetch(url);
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->succeeded);
    EXPECT_EQ(a->code, 0);
}

// A tool links no network library: its requests fail, each with its
// callback and a reason, and the next program state is unharmed.
TEST_F(HttpTest, WithoutATransportARequestFailsAndSaysWhy) {
    ASSERT_TRUE(server.ok());
    server.route("/ok", {200, "a", Mode::Normal, ""});
    HttpClient::instance().setTransport(nullptr);
    auto a = fetch(server.baseUrl() + "ok");
    // Put back before the checks: a failed ASSERT leaves the test at once, and the second fetch
    // needs the transport.
    engine::useCurlForHttp();
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->succeeded);
    EXPECT_EQ(a->code, 0);
    EXPECT_NE(a->error.find("no network transport"), std::string::npos) << a->error;
    // The request was turned down before it reached the server, so the count is still zero; the
    // fetch that follows shows the same client working again.
    EXPECT_EQ(server.hits("/ok"), 0);
    auto b = fetch(server.baseUrl() + "ok");
    ASSERT_TRUE(b.has_value());
    EXPECT_TRUE(b->succeeded) << b->error;
}

TEST_F(HttpTest, CallbacksRunOnTheMainThreadInsideTheFrameLoop) {
    ASSERT_TRUE(server.ok());
    server.route("/ok", {200, "a", Mode::Normal, ""});
    int calls = 0;
    std::thread::id thread;
    HttpClient::instance().send(HttpRequest(server.baseUrl() + "ok", "", [&](HttpClient*, HttpResponse*) {
        ++calls;
        thread = std::this_thread::get_id();
    }));
    // Without a frame nothing is delivered, however long the answer has been in.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The hit shows that the request arrived; the further 100 ms give the answer time to travel
    // back to the worker.
    while (server.hits("/ok") == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
    // A request counts as pending until its callback has run, not just until its transfer is over.
    // waitAll() relies on that.
    EXPECT_EQ(HttpClient::instance().pendingCount(), 1u);
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(HttpTest, AHangingRequestDoesNotHoldUpTheNextOne) {
    ASSERT_TRUE(server.ok());
    server.route("/hang", {200, "", Mode::NeverAnswer, ""});
    server.route("/ok", {200, "quick", Mode::Normal, ""});
    std::vector<std::string> order;
    auto record = [&order](HttpClient*, HttpResponse* r) { order.push_back(r->request->getTag()); };
    // Longer than the 2 s loop below, so the hanging request cannot get its callback by timing out
    // while the quick one is awaited.
    HttpClient::instance().setTimeout(3.0);
    HttpClient::instance().send(HttpRequest(server.baseUrl() + "hang", "hang", record));
    HttpClient::instance().send(HttpRequest(server.baseUrl() + "ok", "ok", record));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (order.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    ASSERT_EQ(order, std::vector<std::string>{"ok"});
    HttpClient::instance().abortAll();
    ASSERT_TRUE(waitAll());
    // Aborting gives the hanging request its callback too. The extra parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(order, (std::vector<std::string>{"ok", "hang"}));
}

namespace {
// A scene that reports its own destruction through a flag. The flag must outlive the scene, as the
// destructor writes to it.
struct Watched : engine::Scene {
    bool* destroyed;
    explicit Watched(bool* flag) : destroyed(flag) {}
    ~Watched() override { *destroyed = true; }
};
// The same for a plain node, to watch a part of a screen rather than the whole.
struct WatchedNode : engine::Node {
    bool* destroyed;
    explicit WatchedNode(bool* flag) : destroyed(flag) {}
    ~WatchedNode() override { *destroyed = true; }
};
} // namespace

// The screen that asked is left before the answer: it stays alive for its
// callback and goes once the callback has run.
TEST_F(HttpTest, AKeptNodeOutlivesItsSceneUntilTheCallbackHasRun) {
    ASSERT_TRUE(server.ok());
    server.route("/hang", {200, "", Mode::NeverAnswer, ""});
    bool destroyed = false;
    auto* asking = new Watched(&destroyed);
    engine::Node* child = engine::Node::create();
    asking->addChild(child, 0, 7);
    director().runWithScene(asking);

    // Both start at values the callback should not leave behind, so a callback that never ran
    // cannot pass the checks.
    int seenChildren = -1;
    bool sceneWasRunning = true;
    HttpRequest request(server.baseUrl() + "hang", "", [&](HttpClient*, HttpResponse*) {
        // Touches the left scene: it must still be there.
        seenChildren = static_cast<int>(asking->getChildren().size());
        sceneWasRunning = asking->isRunning();
        asking->removeChildByTag(7);
    });
    // Has to come before send(), which is handed the request by move.
    request.keepAlive(asking);
    HttpClient::instance().send(std::move(request));

    director().replaceScene(engine::Scene::create());
    frames(10);
    EXPECT_FALSE(destroyed) << "the left scene went while its request ran";
    EXPECT_EQ(director().getRunningScene() == asking, false);

    HttpClient::instance().abortAll();
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(seenChildren, 1);
    EXPECT_FALSE(sceneWasRunning);
    // Destruction is looked for after one more frame, not at the moment the callback returns.
    frames(1);
    EXPECT_TRUE(destroyed) << "the left scene was kept after its callback";
}

// Any node may be kept, not only a scene: a panel deep inside a screen
// that is left and destroyed stays for its callback.
TEST_F(HttpTest, AKeptNodeInsideALeftScreenOutlivesItUntilTheCallbackHasRun) {
    ASSERT_TRUE(server.ok());
    server.route("/hang", {200, "", Mode::NeverAnswer, ""});
    bool sceneGone = false, panelGone = false;
    auto* asking = new Watched(&sceneGone);
    engine::Node* layer = engine::Node::create();
    auto* panel = new WatchedNode(&panelGone);
    asking->addChild(layer);
    layer->addChild(panel);
    // The panel's own child must survive with it; the callback counts it and then removes it.
    panel->addChild(engine::Node::create());
    director().runWithScene(asking);

    int seenChildren = -1;
    HttpRequest request(server.baseUrl() + "hang", "", [&](HttpClient*, HttpResponse*) {
        seenChildren = static_cast<int>(panel->getChildren().size());
        panel->removeAllChildren();
    });
    request.keepAlive(panel);
    HttpClient::instance().send(std::move(request));

    // Destroying a scene would normally take its whole subtree along; the hold must save the panel
    // from that and still let the scene itself go.
    director().replaceScene(engine::Scene::create());
    frames(10);
    EXPECT_TRUE(sceneGone) << "only the panel was kept";
    EXPECT_FALSE(panelGone) << "the kept panel went with its screen";

    HttpClient::instance().abortAll();
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(seenChildren, 1);
    frames(1);
    EXPECT_TRUE(panelGone) << "the panel was kept after its callback";
}

// The worker turns an answer into the picture asked for before the frame
// loop hears of it; the main thread gets the file, never a body to decode.
TEST_F(HttpTest, AnAnswerAskedForAsAPictureIsDecodedAndSavedByTheWorker) {
    ASSERT_TRUE(server.ok());
    engine::RgbImage wide;
    wide.width = 100;
    wide.height = 50;
    // The grey value does not matter, the 2:1 shape does: fitted into 40x40, a picture of 100x50
    // scales by 0.4 to 40x20, as checked at the end.
    wide.pixels.assign(100 * 50 * 3, 33);
    std::string png;
    ASSERT_TRUE(engine::encodePng(wide, png));
    server.route("/wide.png", {200, png, Mode::Normal, ""});
    server.route("/page.png", {200, "<html>no picture</html>", Mode::Normal, ""});
    testsupport::TempFolder folder;

    struct Case {
        const char* path;
        bool saved;
    } cases[] = {{"wide.png", true}, {"page.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string file = folder.file(c.path);
        std::optional<HttpResponse> got;
        HttpRequest request(server.baseUrl() + c.path, "", [&](HttpClient*, HttpResponse* r) { got = *r; });
        request.saveAsPicture(file, 40, 40);
        HttpClient::instance().send(std::move(request));
        // The refused page leaves no file, and waiting for one would use up the full 10 s.
        if (c.saved) {
            // No frame runs, so only the worker can have written it.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!engine::Files::isFile(file) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(waitAll());
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->succeeded, c.saved) << got->error;
        // Empty in both cases: on success the picture is in the file, and on failure the page's
        // text is not handed on.
        EXPECT_TRUE(got->body.empty());
        EXPECT_EQ(engine::Files::isFile(file), c.saved);
        if (!c.saved) {
            EXPECT_NE(got->error.find("PNG"), std::string::npos) << got->error;
            EXPECT_TRUE(got->picturePath.empty());
            continue;
        }
        EXPECT_EQ(got->picturePath, file);
        engine::RgbImage back;
        ASSERT_TRUE(engine::decodeImage(engine::Files::readFile(file).value_or(""), back));
        EXPECT_EQ(back.width, 40);
        EXPECT_EQ(back.height, 20);
    }
}

// At exit every worker is stopped and joined; nothing runs on afterwards,
// no callback runs into a program taking itself down, and kept nodes go.
TEST_F(HttpTest, ShutdownStopsAndJoinsEveryWorker) {
    ASSERT_TRUE(server.ok());
    server.route("/hang", {200, "", Mode::NeverAnswer, ""});
    bool destroyed = false, called = false;
    // Has no parent, so the request's hold is what keeps it alive.
    auto* kept = new WatchedNode(&destroyed);
    HttpRequest request(server.baseUrl() + "hang", "", [&](HttpClient*, HttpResponse*) { called = true; });
    request.keepAlive(kept);
    HttpClient::instance().send(std::move(request));
    HttpClient::instance().send(HttpRequest(server.baseUrl() + "hang", "", [&](HttpClient*, HttpResponse*) { called = true; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    HttpClient::instance().shutdown();
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    frames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(destroyed) << "the kept node was not let go";

    // The client still works afterwards.
    server.route("/ok", {200, "fine", Mode::Normal, ""});
    const auto answer = fetch(server.baseUrl() + "ok");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->body, "fine");
}

// A worker blocked where no abort reaches it (opening a pipe that nobody
// writes) holds the exit for no longer than the timeout.
TEST_F(HttpTest, ShutdownWaitsForAStuckWorkerNoLongerThanTheTimeout) {
    testsupport::TempFolder folder;
    const std::string pipe = folder.file("never-written");
    // Opening a pipe for reading blocks until somebody opens it for writing, and that is where the
    // worker gets stuck.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    bool called = false;
    HttpClient::instance().setTimeout(0.5);
    HttpClient::instance().send(HttpRequest("file://" + pipe, "", [&](HttpClient*, HttpResponse*) { called = true; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::instance().shutdown();  // it would never return if it waited for the worker
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);

    // The worker ends once the pipe opens; its answer is dropped.
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing fails while a pipe has no reader, so success here also shows
    // that the worker was still waiting in its own open.
    ASSERT_GE(fd, 0);
    ::close(fd);
    // About a second of frames, in which a late answer would show itself. The flag it would set is
    // still in scope.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    EXPECT_FALSE(called);
}
