/*
 * Checks the path of a solution picture from the button to the screen. A press on a bought
 * solution looks in the cache first; without a file there it puts up a loading panel and sends a
 * request, here to a local test server. The answer is decoded, shrunk if needed and saved before
 * the frame loop shows it. Frames are driven by hand, so waitForAnswers() must run them for an
 * answer to be handled. The fixture removes level 6's cached file around its tests, because a
 * leftover picture would be shown without a request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/files.h"
#include "engine/curl_transport.h"
#include "engine/http.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "support/http_server.h"
#include "support/temp_folder.h"
#include "ui/SolutionSource.h"
#include "ui_fixture.h"

using engine::HttpClient;
using testsupport::HttpTestServer;
using Mode = HttpTestServer::Route::Mode;

namespace {

const int kLevel = 6;

// A plain grey with one shade in all three channels, so a test can tell its picture by one number.
engine::RgbImage picture(uint8_t shade) {
    engine::RgbImage img;
    img.width = 64;
    img.height = 36;
    img.pixels.assign(64 * 36 * 3, shade);
    return img;
}

std::string pngBytes(uint8_t shade) {
    std::string bytes;
    engine::encodePng(picture(shade), bytes);
    return bytes;
}

class SolutionViewer : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::useCurlForHttp();
        ASSERT_TRUE(server.ok());
        // Built here, once the server's address is known, which is why the member is optional.
        url.emplace(solutions::kUrlVariable, server.baseUrl().c_str());
        std::remove(cache().c_str());
        // Tests write different pictures under one cache name; the engine
        // remembers a picture's size by its name.
        engine::TextureCache::instance().clear();
    }
    void TearDown() override {
        // Requests are ended and their answers drained before the screen goes, since a pending
        // request holds the scene. The timeout is put back because one test shortens it to 0.3 s
        // and the shared client outlives the test.
        HttpClient::instance().abortAll();
        waitForAnswers();
        HttpClient::instance().setTimeout(HttpClient::kDefaultTimeoutSeconds);
        std::remove(cache().c_str());
        UiTest::TearDown();
    }

    static std::string cache(const std::string& set = "solnv31", int level = kLevel) {
        return solutions::cachePath(set, level);
    }
    // The path the server sees, "/trestlo/solnv31/6.png" for level 6; it has to match what
    // solutions::pictureUrl builds.
    static std::string picturePath(int level = kLevel) { return "/trestlo/solnv31/" + std::to_string(level) + ".png"; }

    // The level opened with its solution in `state` ('1' offered, '2' bought).
    GameScene* openWithSolution(char state, int coins) {
        // Records start at index 0, so level 6 is entry 5. State and coins are set before open(),
        // so that the screen is built with them.
        gm->levelRecords[kLevel - 1][4] = state;
        gm->setCoins(coins);
        return open(kLevel);
    }

    // Real time passes and frames run until every answer has been handled.
    bool waitForAnswers() {
        // The limit is 15 s of real time, while each pass moves the game by 1/60 s after a sleep
        // of at least 2 ms. Game time can therefore run ahead: 100 ms of waiting can pass up to 50
        // frames, or about 0.8 s of animation.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (HttpClient::instance().pendingCount() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Director::instance().mainLoop(1.0f / 60.0f);
        }
        // One more frame after the count reaches zero, and a single one when nothing was pending.
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        return true;
    }

    static int slotCount(GameScene* game) {
        // popup() gives one node, while a second panel can share the tag for a time, so the
        // children are counted.
        int n = 0;
        for (engine::Node* c : game->getChildren())
            if (c->getTag() == 1040) ++n;
        return n;
    }
    // The picture shown by the viewer in the slot, or null.
    static engine::Sprite* shownPicture(GameScene* game) {
        engine::Node* p = popup(game);
        // The title tells the viewer from the loading panel and the notices; the picture is then
        // the sprite with no frame name, as it comes from a file of its own.
        if (!p || !shows(p, text("Solution"))) return nullptr;
        for (engine::Node* c : p->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getFrameName().empty()) return s;
        return nullptr;
    }

    HttpTestServer server;
    std::optional<testsupport::ScopedEnv> url;
};

} // namespace

TEST_F(SolutionViewer, ABoughtSolutionIsFetchedOnceCachedAndShown) {
    server.route(picturePath(), {200, pngBytes(90), Mode::Normal, "", 0});
    // Zero coins: showing a solution that is already bought must not cost anything.
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    press(game->solutionButton);  // the HUD button reaches the viewer
    ASSERT_NE(popup(game), nullptr);
    EXPECT_EQ(labels(popup(game)), std::vector<std::string>{text("loading")});
    EXPECT_FALSE(game->isPopupOpen) << "the construction keeps its touches while loading";

    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(server.hits(picturePath()), 1);
    engine::Sprite* shown = shownPicture(game);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexturePath(), cache());
    EXPECT_TRUE(game->isPopupOpen);
    EXPECT_EQ(slotCount(game), 1);
    const engine::Node* panel = popup(game);
    EXPECT_EQ(shown->getPosition(), engine::Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2 - 60));

    // The cache holds the picture again as an RGB PNG.
    auto saved = engine::Files::readFile(cache());
    ASSERT_TRUE(saved.has_value());
    engine::RgbImage back;
    ASSERT_TRUE(engine::decodeImage(*saved, back));
    // Compared as decoded pixels, because the file is encoded again and its bytes may differ from
    // the download.
    EXPECT_EQ(back.pixels, picture(90).pixels);
    // In a PNG the colour type is byte 25: 8 bytes of signature, 4 of length, 4 of chunk name, 4
    // of width, 4 of height and 1 of bit depth come before it.
    EXPECT_EQ(static_cast<uint8_t>((*saved)[25]), 2) << "colour type RGB";

    // The button closes the viewer, and the next press shows it from the cache.
    game->ShowSolution(nullptr);
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_FALSE(game->isPopupOpen);
    game->ShowSolution(nullptr);
    EXPECT_NE(shownPicture(game), nullptr) << "shown at once, without waiting";
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    EXPECT_EQ(server.hits(picturePath()), 1);
    EXPECT_EQ(gm->GetSolutionStatus(kLevel), 2);
}

TEST_F(SolutionViewer, AFailedDownloadSaysSoAndTryingAgainIsFree) {
    struct Case {
        const char* what;
        HttpTestServer::Route route;
        double timeout;
    };
    // Several answers look partly right. The 500 carries a whole picture, so the status alone must
    // refuse it. The first 40 bytes of a PNG reach past the 33 bytes of signature and header
    // chunk, so the size can be read but the pixels are missing. One byte over kMaxBodyBytes fails
    // on size, and the 0.3 s timeout keeps the silent server from costing 20 s.
    const std::vector<Case> cases = {
        {"not found", {404, "<html>gone</html>", Mode::Normal, "", 0}, 20.0},
        {"server error", {500, pngBytes(1), Mode::Normal, "", 0}, 20.0},
        {"not a picture", {200, "<html>a page, not a picture</html>", Mode::Normal, "", 0}, 20.0},
        {"half a picture", {200, pngBytes(5).substr(0, 40), Mode::Normal, "", 0}, 20.0},
        {"too large", {200, std::string(HttpClient::kMaxBodyBytes + 1, 'x'), Mode::NoLength, "", 0}, 20.0},
        {"redirected in a loop", {302, "", Mode::Redirect, picturePath(), 0}, 20.0},
        {"never answers", {200, "", Mode::NeverAnswer, "", 0}, 0.3},
    };
    const std::vector<std::string> notice = {text("SolutionNotLoaded"), text("SolutionTryAgainFree")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::instance().end();
        server.route(picturePath(), c.route);
        HttpClient::instance().setTimeout(c.timeout);
        GameScene* game = openWithSolution('2', 5);
        ASSERT_NE(game, nullptr);
        game->ShowSolution(nullptr);
        ASSERT_NE(popup(game), nullptr);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_NE(popup(game), nullptr) << "the loading panel must not just vanish";
        EXPECT_EQ(labels(popup(game)), notice);
        EXPECT_EQ(slotCount(game), 1) << "the notice takes the loading panel's place";
        EXPECT_FALSE(engine::Files::isFile(cache())) << "nothing is cached";
        EXPECT_EQ(gm->GetSolutionStatus(kLevel), 2) << "the solution stays bought";
        EXPECT_EQ(gm->coins(), 5) << "and nothing is refunded";

        // A touch closes the notice; pressing again fetches it again for nothing.
        auto& input = engine::Director::instance().eventDispatcher();
        input.touchBegan(1, {100, 300});
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        input.touchEnded(1);
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        EXPECT_EQ(popup(game), nullptr);
        EXPECT_FALSE(game->isPopupOpen);
        server.route(picturePath(), {200, pngBytes(70), Mode::Normal, "", 0});
        HttpClient::instance().setTimeout(HttpClient::kDefaultTimeoutSeconds);
        game->ShowSolution(nullptr);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_NE(shownPicture(game), nullptr);
        EXPECT_EQ(gm->coins(), 5);
        // Left in place, the file would satisfy the next case without a request.
        std::remove(cache().c_str());
    }
}

// The largest picture the client takes is decoded, shrunk and saved by the
// worker before the frame loop hears of it: the main thread only shows a
// finished picture of the size the viewer needs.
TEST_F(SolutionViewer, ALargeDownloadIsMadeReadyOffTheMainThread) {
    engine::RgbImage huge;
    huge.width = huge.height = engine::kMaxImageSide;
    // One shade throughout, so shrinking leaves 77 in each byte and the result can be compared
    // exactly below.
    huge.pixels.assign(size_t(huge.width) * size_t(huge.height) * 3, 77);
    std::string bytes;
    ASSERT_TRUE(engine::encodePng(huge, bytes));
    server.route(picturePath(), {200, bytes, Mode::Normal, "", 0});
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);

    // No frame runs while we wait, so only the worker can write it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!engine::Files::isFile(cache()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(engine::Files::isFile(cache())) << "the picture was not saved by the worker";
    const std::optional<engine::Size> saved = engine::readImageSize(cache());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, engine::Size(640, 640)) << "shrunk to what the viewer can show, square still";

    ASSERT_TRUE(waitForAnswers());
    engine::Sprite* shown = shownPicture(game);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getContentSize(), engine::Size(640, 640));
    auto file = engine::Files::readFile(cache());
    ASSERT_TRUE(file.has_value());
    engine::RgbImage back;
    ASSERT_TRUE(engine::decodeImage(*file, back));
    EXPECT_EQ(back.pixels, std::vector<uint8_t>(size_t(640) * 640 * 3, 77));
}

TEST_F(SolutionViewer, PressingAgainWhileLoadingEndsWithOneViewer) {
    server.route(picturePath(), {200, pngBytes(40), Mode::Normal, "", 150});
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    // The cache is still empty at the second press, so it cannot be served from there and asks
    // again.
    game->ShowSolution(nullptr);
    EXPECT_EQ(slotCount(game), 2) << "another loading panel";
    EXPECT_EQ(HttpClient::instance().pendingCount(), 2u) << "and another request";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(server.hits(picturePath()), 2);
    EXPECT_NE(shownPicture(game), nullptr);
    EXPECT_EQ(slotCount(game), 1) << "one popup at a time";
    game->RemovePopup();
    EXPECT_EQ(slotCount(game), 0) << "closing the viewer leaves nothing behind";
}

TEST_F(SolutionViewer, ACachedPictureShowsWithTheNetworkDown) {
    ASSERT_TRUE(engine::savePng(picture(200), cache()));
    server.stop();
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    EXPECT_NE(shownPicture(game), nullptr);
    EXPECT_TRUE(game->isPopupOpen);
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
}

TEST_F(SolutionViewer, AHostilePictureSetFallsBackToTheDefault) {
    server.route(picturePath(), {200, pngBytes(60), Mode::Normal, "", 0});
    for (const char* hostile : {"../../etc", "a/b", "..", "x y", "%2e%2e", ""}) {
        SCOPED_TRACE(hostile);
        engine::Director::instance().end();
        // Without this the file from the previous name would be shown, and the count of 6 at the
        // end, one request per name, would fall short.
        std::remove(cache().c_str());
        // Passed through the stored data, so that loading it is part of the test. The record and
        // coins are set afterwards by openWithSolution.
        gm->setGameDataString("solutionPath", hostile);
        gm->LoadGameData();
        GameScene* game = openWithSolution('2', 0);
        ASSERT_NE(game, nullptr);
        game->ShowSolution(nullptr);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_NE(shownPicture(game), nullptr);
        EXPECT_TRUE(engine::Files::isFile(cache()));
    }
    EXPECT_EQ(server.hits(picturePath()), 6);
}

TEST(SolutionSource, PictureSetNamesAreCheckedBeforeUse) {
    struct Case {
        const char* set;
        const char* used;
    };
    // Letters, digits, dot, underscore and hyphen pass. A lone dot or two dots in a row are
    // refused although a dot is allowed elsewhere, since the name becomes part of a path and of an
    // address.
    const Case cases[] = {
        {"solnv31", "solnv31"}, {"solnv32", "solnv32"},       {"v3.1_a-B", "v3.1_a-B"}, {"..", "solnv31"},
        {"../up", "solnv31"},   {"a..b", "solnv31"},          {"a/b", "solnv31"},       {"a\\b", "solnv31"},
        {"", "solnv31"},        {".", "solnv31"},             {"x y", "solnv31"},       {"q?x=1", "solnv31"},
        {"%2e%2e", "solnv31"},  {"a#b", "solnv31"},           {"\xc3\xa9t\xc3\xa9", "solnv31"},
    };
    for (const Case& c : cases) EXPECT_EQ(solutions::safeSet(c.set), c.used) << c.set;
    EXPECT_EQ(solutions::safeSet(std::string(65, 'a')), "solnv31");
    // The explicit length keeps the zero byte inside the string; built from the literal alone it
    // would end after "ab" and miss the case.
    EXPECT_EQ(solutions::safeSet(std::string("ab\0cd", 5)), "solnv31");

    EXPECT_EQ(solutions::pictureUrl("http://pictures.test/", "solnv31", 12), "http://pictures.test/trestlo/solnv31/12.png");
    EXPECT_EQ(solutions::cacheFileName("solnv31", 12), "solnv31_12.png");
    // Space, percent and hash are escaped as %20, %25 and %23, slashes stay, and a closing slash
    // is added.
    EXPECT_EQ(solutions::fileUrl("/a b/c%d#"), "file:///a%20b/c%25d%23/");
    {
        testsupport::ScopedEnv env(solutions::kUrlVariable, "http://127.0.0.1:8000/pictures");
        EXPECT_EQ(solutions::baseUrl(), "http://127.0.0.1:8000/pictures/");
    }
    testsupport::ScopedEnv env(solutions::kUrlVariable, nullptr);
    EXPECT_EQ(solutions::baseUrl().rfind("file:///", 0), 0u) << solutions::baseUrl();
    EXPECT_EQ(solutions::baseUrl().back(), '/');
}

TEST_F(SolutionViewer, LeavingTheScreenMidDownloadIsSafe) {
    server.route(picturePath(), {200, pngBytes(120), Mode::Normal, "", 200});
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    ASSERT_EQ(HttpClient::instance().pendingCount(), 1u);
    EXPECT_EQ(game->getParent()->getRetainCount(), 2) << "the director and the request hold the scene";
    engine::Scene* next = engine::Scene::create();
    // The running scene is replaced while its request is open. The request's own reference keeps
    // the old screen alive until the answer arrives.
    engine::Director::instance().replaceScene(next);
    frames(0.1);
    ASSERT_EQ(engine::Director::instance().getRunningScene(), next);
    ASSERT_TRUE(waitForAnswers());
    // The answer reached the left screen, which kept the picture and showed nothing.
    EXPECT_TRUE(engine::Files::isFile(cache()));
    EXPECT_EQ(next->getChildByTag(1040), nullptr);
}

TEST_F(SolutionViewer, BuyingNeedsTwentyCoins) {
    server.route(picturePath(), {200, pngBytes(30), Mode::Normal, "", 0});
    struct Case {
        int coins;
        bool bought;
    };
    // 19 is one coin short, 20 leaves 0 and 45 leaves 25.
    for (const Case& c : {Case{19, false}, Case{20, true}, Case{45, true}}) {
        SCOPED_TRACE(c.coins);
        engine::Director::instance().end();
        std::remove(cache().c_str());
        GameScene* game = openWithSolution('1', c.coins);
        ASSERT_NE(game, nullptr);
        game->ShowSolution(nullptr);
        engine::Node* offer = popup(game);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(labels(offer), std::vector<std::string>{text("Exchange_Coins_Solution")});
        EXPECT_TRUE(game->isPopupOpen);
        press(popupButton(offer, 0));
        if (!c.bought) {
            ASSERT_NE(popup(game), nullptr);
            EXPECT_EQ(labels(popup(game)), (std::vector<std::string>{text("NotEnoughCoins"), text("NotEnoughCoinsDescSoln")}));
            EXPECT_EQ(gm->coins(), c.coins);
            EXPECT_EQ(gm->GetSolutionStatus(kLevel), 1);
            EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
            continue;
        }
        EXPECT_EQ(gm->coins(), c.coins - 20);
        EXPECT_EQ(gm->GetSolutionStatus(kLevel), 2);
        EXPECT_EQ(game->solutionButton->getNormalImage()->getColor(), engine::Color3B(255, 255, 255));
        ASSERT_NE(popup(game), nullptr);
        // The panel after a purchase uses the text key "Loading...", while a press on a solution
        // bought earlier uses "loading".
        EXPECT_EQ(labels(popup(game)), std::vector<std::string>{text("Loading...")});
        EXPECT_FALSE(game->isPopupOpen);
        // The purchase is saved at once.
        gm->LoadGameData();
        EXPECT_EQ(gm->coins(), c.coins - 20);
        EXPECT_EQ(gm->GetSolutionStatus(kLevel), 2);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_NE(shownPicture(game), nullptr);
    }
}

TEST_F(SolutionViewer, NoOfferMeansNothingAndNoCloses) {
    GameScene* game = openWithSolution('0', 50);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    EXPECT_EQ(popup(game), nullptr);
    engine::Director::instance().end();

    game = openWithSolution('1', 50);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    press(popupButton(popup(game), 1));
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_FALSE(game->isPopupOpen);
    EXPECT_EQ(gm->coins(), 50);
    EXPECT_EQ(gm->GetSolutionStatus(kLevel), 1);
}

TEST_F(SolutionViewer, TheBuiltPicturesServeWithNoNetworkByDefault) {
    testsupport::ScopedEnv noServer(solutions::kUrlVariable, nullptr);
    gm->levelRecords[0][0] = '3';  // no tutorial in the way
    gm->levelRecords[0][4] = '2';
    GameScene* game = open(1);
    ASSERT_NE(game, nullptr);
    // SetUp and TearDown remove the file of level 6 alone, so level 1's is removed here before and
    // after.
    std::remove(cache("solnv31", 1).c_str());
    game->ShowSolution(nullptr);
    ASSERT_TRUE(waitForAnswers());
    engine::Sprite* shown = shownPicture(game);
    ASSERT_NE(shown, nullptr) << solutions::baseUrl();
    EXPECT_EQ(shown->getTexturePath(), cache("solnv31", 1));
    EXPECT_EQ(shown->getContentSize(), engine::Size(576, 360));
    std::remove(cache("solnv31", 1).c_str());
}

TEST_F(SolutionViewer, ALargePictureIsFittedUnderTheTitle) {
    engine::RgbImage big;
    big.width = 2000;
    big.height = 900;
    big.pixels.assign(size_t(2000) * 900 * 3, 77);
    // Saved directly, so it skips the shrinking that a download goes through and reaches the
    // viewer at 2000 by 900.
    ASSERT_TRUE(engine::savePng(big, cache()));
    GameScene* game = openWithSolution('2', 0);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    engine::Sprite* shown = shownPicture(game);
    ASSERT_NE(shown, nullptr);
    const engine::Size panel = popup(game)->getContentSize();
    // The box is taken in the panel's coordinates, so it can be held against the panel's own size:
    // nothing past the left, right or bottom edge, and 120 free at the top.
    const engine::Rect box = shown->getBoundingBox();
    EXPECT_GE(box.origin.x, 0);
    EXPECT_LE(box.origin.x + box.size.width, panel.width);
    EXPECT_GE(box.origin.y, 0);
    EXPECT_LE(box.origin.y + box.size.height, panel.height - 120) << "clear of the title";
    EXPECT_NEAR(box.size.width / box.size.height, 2000.0 / 900.0, 0.01);
}
