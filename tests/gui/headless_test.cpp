// The program with no display at all: screenshots work, a window does not
// pretend to, and bad command lines say what is wrong.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

#include "support/temp_folder.h"
#include "xserver.h"

namespace {

struct Result {
    int status;
    std::string output;
};

Result runProgram(std::vector<std::string> args) {
    args.insert(args.begin(), SPANWRIGHT_APP);
    Result r{-1, {}};
    r.output = gui::run(args, &r.status, true, {"DISPLAY", "WAYLAND_DISPLAY"});
    return r;
}

} // namespace

TEST(Headless, ScreenshotNeedsNoDisplay) {
    testsupport::TempFolder folder;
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
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + 4 * 4;
        EXPECT_GT(p[0] + p[1] + p[2], 60);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

TEST(Headless, WindowWithoutADisplayAndBadInputFailClearly) {
    testsupport::TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--data-dir", folder.path()}, 1, "no display"},
        {{"--screenshot", folder.path() + "/no/such/folder/x.png"}, 1, "cannot write"},
        {{"--size", "10x10"}, 2, "--size"},
        {{"--level", "51"}, 2, "--level"},
        {{"--seconds", "2"}, 2, "--screenshot"},
        {{"--screenshot", folder.path() + "/x.png", "--scene", "credits"}, 1, "credits"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        Result r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args[0] << "\n" << r.output;
    }
}

TEST(Headless, HelpListsTheOptions) {
    Result r = runProgram({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--screenshot", "--seconds", "--scene", "--level", "--data-dir", "--size",
                               "--trace-input"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}
