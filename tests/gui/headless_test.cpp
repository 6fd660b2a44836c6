// The program with no display at all: screenshots work, a window does not
// pretend to, and bad command lines say what is wrong.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>

#include "support/german_locale.h"
#include "support/temp_folder.h"
#include "xserver.h"

namespace {

// What one run of the program left behind: its exit status and the text it printed, which the
// tests search for messages.
struct Result {
    int status;
    std::string output;
};

// Puts the program's path in front, so callers pass only options and args[0] in their failure
// messages is the first option. The two display variables are named so that the run finds neither
// an X server nor a Wayland one, whatever desktop the tests are started from.
Result runProgram(std::vector<std::string> args) {
    args.insert(args.begin(), SPANWRIGHT_APP);
    // -1 equals none of the exit statuses the tests expect (0, 1 or 2), so a run that never
    // reports a status cannot pass.
    Result r{-1, {}};
    r.output = gui::run(args, &r.status, true, {"DISPLAY", "WAYLAND_DISPLAY"});
    return r;
}

} // namespace

TEST(Headless, ScreenshotNeedsNoDisplay) {
    testsupport::TempFolder folder;
    // Without extra options the picture has the design size, 1024x576; with --size it has the size
    // asked for. Both runs write the same file, and the size check shows that the second one
    // replaced it.
    struct Case {
        std::vector<std::string> extra;
        int width, height;
    } cases[] = {
        {{}, 1024, 576},
        {{"--size", "640x480", "--seconds", "0.5"}, 640, 480},
    };
    for (const Case& c : cases) {
        std::string png = folder.path() + "/shot.png";
        std::vector<std::string> args = {"--screenshot", png};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Result r = runProgram(args);
        ASSERT_EQ(r.status, 0) << r.output;
        SDL_Surface* shot = IMG_Load(png.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        EXPECT_EQ(shot->w, c.width);
        EXPECT_EQ(shot->h, c.height);
        // Something was drawn: the demo's sky is not black.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        // Fifth pixel of the middle row: for 1024x576 that is row 288, 16 bytes in. Rows are
        // stepped by pitch, since a surface may pad them. RGBA32 stores the bytes as R, G, B, A on
        // every machine, so p[0] to p[2] are the colours; alpha stays out of the sum because
        // opaque black would pass with it.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + 4 * 4;
        EXPECT_GT(p[0] + p[1] + p[2], 60);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

TEST(Headless, WindowWithoutADisplayAndBadInputFailClearly) {
    testsupport::TempFolder folder;
    // Status 2 stands for a command line that is refused, 1 for one that is accepted but cannot be
    // carried out. The text in says must turn up in the output; for --seconds alone it is the
    // option that is missing, --screenshot.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--data-dir", folder.path()}, 1, "no display"},
        {{"--screenshot", folder.path() + "/no/such/folder/x.png"}, 1, "cannot write"},
        {{"--size", "10x10"}, 2, "--size"},
        {{"--level", "51"}, 2, "--level"},
        {{"--level", "0x5"}, 2, "--level"},  // decimal only
        {{"--level", " 5"}, 2, "--level"},
        {{"--level", "+5"}, 2, "--level"},
        {{"--size", "+640x480"}, 2, "--size"},
        {{"--size", "640x 480"}, 2, "--size"},
        {{"--seconds", "2"}, 2, "--screenshot"},
        {{"--screenshot", folder.path() + "/x.png", "--scene", "credits"}, 1, "credits"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"--screenshot", folder.path() + "/x.png", "--scene", "game", "--level", "1", "--construction", "1206:END"},
         1,
         "record 1"},
        {{"--play-after", "x"}, 2, "--play-after"},
    };
    for (const Case& c : cases) {
        Result r = runProgram(c.args);
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << "\n" << r.output;
    }
}

TEST(Headless, HelpListsTheOptions) {
    Result r = runProgram({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--screenshot", "--seconds", "--scene", "--level", "--data-dir", "--size",
                               "--trace-input", "--construction", "--play-after"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}

// A designer's picture of a run: the construction loaded, play pressed, and
// the truck on the deck two seconds later.
TEST(Headless, ScreenshotOfARunShowsTheVehicleOnTheBridge) {
    testsupport::TempFolder folder;
    const std::string still = folder.path() + "/still.png", run = folder.path() + "/run.png";
    for (const auto& [png, extra] : {std::pair<std::string, std::vector<std::string>>{still, {}},
                                     {run, {"--play-after", "0.8"}}}) {
        // Both runs share scene, level, construction and length, which leaves --play-after as the
        // only cause for a difference between the pictures.
        std::vector<std::string> args = {"--screenshot", png, "--scene", "game", "--level", "1",
                                         "--construction", "12060909:END", "--seconds", "2.5"};
        args.insert(args.end(), extra.begin(), extra.end());
        Result r = runProgram(args);
        ASSERT_EQ(r.status, 0) << r.output;
    }
    SDL_Surface* a = SDL_ConvertSurfaceFormat(IMG_Load(still.c_str()), SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(IMG_Load(run.c_str()), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Above the deck between the anchors (x 6..12 of 20 at 51.2 points per metre)
    // the pictures differ once the truck is driving there.
    int changed = 0;
    // Picture rows count from the top, hence 576 minus the height. The loops visit x 320 to 596
    // and y 219 to 255 in steps of 4, which is 70 by 10, or 700 samples, ending 12 pixels clear of
    // the 6 metre line.
    for (int x = 320; x < 600; x += 4)
        for (int y = 576 - 7 * 51; y < 576 - 6 * 51 - 12; y += 4) {
            const auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            // The three colour differences are added up: 20 in each channel gives 60 and does not
            // count, 21 in each gives 63 and does.
            if (std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]) > 60) ++changed;
        }
    EXPECT_GT(changed, 50);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

// The JVM switches the process to the player's locale; a German desktop
// reads "," as the decimal point. The game must start there all the same,
// with its German texts (the play button says "Start").
TEST(Headless, AGermanDesktopStartsWithGermanTexts) {
    testsupport::TempFolder folder;
    // Has to come before makeGermanLocale, so that the value held here is the one from before that
    // call.
    testsupport::ScopedEnv keepLocPath("LOCPATH", std::getenv("LOCPATH"));
    const std::string problem = testsupport::makeGermanLocale(folder.path());
    if (!problem.empty()) GTEST_SKIP() << problem;
    // LC_ALL overrides LANG, and LC_MESSAGES and LC_NUMERIC override it for their own category.
    // With all three cleared, the LANG set in shoot decides both texts and decimal point.
    testsupport::ScopedEnv noAll("LC_ALL", nullptr), noMessages("LC_MESSAGES", nullptr),
        noNumeric("LC_NUMERIC", nullptr);

    // Returns a picture the caller must free, or null if none could be loaded. Checks in here are
    // EXPECT because ASSERT needs a function returning void; the callers assert on null instead.
    // Each language gets its own data folder, so neither run sees what the other saved.
    auto shoot = [&](const char* lang) -> SDL_Surface* {
        testsupport::ScopedEnv language("LANG", lang);
        const std::string png = folder.path() + "/" + lang + ".png";
        Result r = runProgram({"--screenshot", png, "--data-dir", folder.path() + "/data-" + lang});
        EXPECT_EQ(r.status, 0) << lang << "\n" << r.output;
        // Checked apart from the status, so a run that prints this word fails the test even if it
        // exits with 0.
        EXPECT_EQ(r.output.find("rectangle"), std::string::npos) << lang << "\n" << r.output;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    };
    SDL_Surface* english = shoot("C");
    SDL_Surface* german = shoot(testsupport::kGermanLocale);
    ASSERT_NE(english, nullptr);
    ASSERT_NE(german, nullptr);
    // Counts pixels whose colour differs at all, alpha ignored. x1 and y1 are exclusive, and the
    // rectangle must lie inside both pictures, as nothing is clipped.
    auto differing = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* a = static_cast<const uint8_t*>(english->pixels) + y * english->pitch + x * 4;
                const auto* b = static_cast<const uint8_t*>(german->pixels) + y * german->pitch + x * 4;
                if (std::memcmp(a, b, 3) != 0) ++n;
            }
        return n;
    };
    // The same menu, drawn the same, but for the play button's label.
    EXPECT_EQ(differing(0, 0, 1024, 420), 0);
    EXPECT_GT(differing(880, 430, 1024, 576), 100) << "the play button shows its German label";
    SDL_FreeSurface(english);
    SDL_FreeSurface(german);
}

// A machine without a Java runtime: the game starts, says once why the Java
// side is missing, and shows the same texts, read by the game itself.
TEST(Headless, WithoutAJavaRuntimeTheGameStartsWithItsTexts) {
    testsupport::TempFolder folder;
    // A null jvm clears the variable and leaves the program to look for Java by itself. The
    // printed text goes out through output, since the return value is the picture, which the
    // caller frees.
    auto shoot = [&](const char* jvm, std::string& output) -> SDL_Surface* {
        testsupport::ScopedEnv library("SPANWRIGHT_JVM", jvm);
        const std::string png = folder.path() + "/" + (jvm ? "without" : "with") + ".png";
        Result r = runProgram({"--screenshot", png});
        EXPECT_EQ(r.status, 0) << r.output;
        output = r.output;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    };
    std::string withOutput, withoutOutput;
    SDL_Surface* with = shoot(nullptr, withOutput);
    SDL_Surface* without = shoot("/nonexistent/lib/server/libjvm.so", withoutOutput);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    // If the ordinary run has no Java either, both pictures were made the same way and comparing
    // them would prove nothing.
    if (withOutput.find("no Java runtime") != std::string::npos) {
        GTEST_SKIP() << "this machine has no Java runtime to compare with: " << withOutput;
    }
    const std::string message = "the Java side is not available (no Java runtime";
    const size_t first = withoutOutput.find(message);
    EXPECT_NE(first, std::string::npos) << withoutOutput;
    // Looks for the shorter phrase, so a second notice in other words is caught too. If the
    // message was not found, first + 1 wraps round to 0 and the whole output is searched.
    EXPECT_EQ(withoutOutput.find("the Java side", first + 1), std::string::npos) << "said once: " << withoutOutput;
    // Equal byte counts are required first, because memcmp would otherwise read past the smaller
    // picture.
    ASSERT_EQ(with->h * with->pitch, without->h * without->pitch);
    EXPECT_EQ(std::memcmp(with->pixels, without->pixels, static_cast<size_t>(with->h * with->pitch)), 0)
        << "the menu, its play label included, looks the same without Java";
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
}
