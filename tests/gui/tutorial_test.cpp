// Tutorial one played to its win in the real program on a private X server,
// with xdotool's mouse and from a fresh saved game, looking at the window's
// pixels along the way; started again, the level opens without it.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "xserver.h"

namespace {


// Level 1 is 20 units wide: 51.2 points per unit; the window shows the
// 1024 x 576 design size one to one, y down.
constexpr float kPointsPerUnit = 1024.0f / 20.0f;
int wx(float worldX) { return static_cast<int>(std::lround(worldX * kPointsPerUnit)); }
int wy(float worldY) { return static_cast<int>(std::lround(576.0f - worldY * kPointsPerUnit)); }

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One picture of the window, read from the X server.
struct Shot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Mean brightness of a band of rows.
    double brightness(int y0, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                Rgb p = at(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return sum / ((y1 - y0) * width);
    }
    // Pixels of a rectangle that match `ok`.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& ok) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += ok(at(x, y));
        return n;
    }
    void save(const std::string& path) const {
        std::vector<uint8_t> rgb;
        for (const Rgb& p : pixels) rgb.insert(rgb.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3,
                                                            SDL_PIXELFORMAT_RGB24);
        if (!s) return;
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
};

bool white(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
// The hand's skin colour (255, 224, 194).
bool skin(Rgb p) { return p.r > 240 && std::abs(p.g - 224) < 14 && std::abs(p.b - 194) < 14; }
bool green(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 20; }

Shot grab(const std::string& windowId) {
    Shot shot;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return shot;
    const Window w = static_cast<Window>(std::stoul(windowId));
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a)) {
        if (XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                    AllPlanes, ZPixmap)) {
            shot.width = a.width;
            shot.height = a.height;
            shot.pixels.resize(static_cast<size_t>(a.width * a.height));
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    const unsigned long v = XGetPixel(img, x, y);
                    shot.pixels[static_cast<size_t>(y * a.width + x)] = {int((v & img->red_mask) >> 16),
                                                                         int((v & img->green_mask) >> 8),
                                                                         int(v & img->blue_mask)};
                }
            XDestroyImage(img);
        }
    }
    XCloseDisplay(d);
    return shot;
}

class TutorialProgramTest : public gui::GameProgramTest {
protected:
    void start() { ASSERT_NO_FATAL_FAILURE(startLevel(1)); }
    void click(int x, int y) {
        xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    }
    // A mouse drag between two world points, in a few moves.
    void drag(float x0, float y0, float x1, float y1) {
        xdotool({"mousemove", "--window", window, std::to_string(wx(x0)), std::to_string(wy(y0)), "mousedown", "1"});
        for (int i = 1; i <= 4; ++i) {
            const float t = i / 4.0f;
            xdotool({"mousemove", "--window", window, std::to_string(wx(x0 + (x1 - x0) * t)),
                     std::to_string(wy(y0 + (y1 - y0) * t))});
        }
        xdotool({"mouseup", "1"});
    }
    Shot shot(const std::string& name) {
        Shot s = grab(window);
        if (const char* keep = std::getenv("SPANWRIGHT_TEST_SHOTS"); keep && *keep && s.width)
            s.save(std::string(keep) + "/tutorial-" + name + ".png");
        return s;
    }
    // Looks at the window until `ok` holds, at most `seconds`; the last shot.
    Shot waitForShot(const std::string& name, const std::function<bool(const Shot&)>& ok, double seconds,
                     bool* seen) {
        Shot s;
        *seen = gui::waitUntil([&] {
            s = grab(window);
            return s.width > 0 && ok(s);
        }, seconds);
        if (const char* keep = std::getenv("SPANWRIGHT_TEST_SHOTS"); keep && *keep && s.width)
            s.save(std::string(keep) + "/tutorial-" + name + ".png");
        return s;
    }
};

// The bottom strip's text, between the undo buttons and the play button.
int bottomTextPixels(const Shot& s) { return s.count(340, 476, 684, 576, white); }
// The rows of the top text, 60 points below the top edge.
int topTextPixels(const Shot& s) { return s.count(200, 44, 824, 78, white); }
// Under the top strip even the sky's brightest blue is dimmed.
bool topStrip(const Shot& s) {
    return s.count(0, 2, 1024, 40, [](Rgb p) { return std::max({p.r, p.g, p.b}) > 185; }) < 200;
}

} // namespace

TEST_F(TutorialProgramTest, TutorialOnePlayedToItsWinWithTheMouse) {
    ASSERT_NO_FATAL_FAILURE(start());

    // The truck's first try: strips top and bottom, the top one with its text.
    bool seen = false;
    const Shot trying = waitForShot("1-demonstration", [](const Shot& s) {
        return topStrip(s) && topTextPixels(s) > 300;
    }, 10, &seen);
    ASSERT_TRUE(seen) << "the first text of the tutorial shows";
    ASSERT_EQ(trying.width, 1024);
    EXPECT_LT(bottomTextPixels(trying), 50) << "no \"tap to continue\" while the truck drives";
    EXPECT_FALSE(green(trying.at(1000, 551))) << "the play button waits off the screen";

    // It falls; the tutorial asks for a tap.
    const Shot fallen = waitForShot("2-fallen", [](const Shot& s) { return bottomTextPixels(s) > 300; }, 20, &seen);
    ASSERT_TRUE(seen) << "after the fall the tutorial asks for a tap";

    // The tap: the hand shows the beam from (9, 9) to (12, 6).
    click(100, 300);
    const Shot showing = waitForShot("3-hand", [](const Shot& s) {
        return s.count(wx(9), wy(10), wx(12) + 180, wy(5), skin) > 300;
    }, 5, &seen);
    ASSERT_TRUE(seen) << "the hand shows the way";
    const Rgb beamMiddle = showing.at(wx(10.5f), wy(7.5f));
    EXPECT_FALSE(beamMiddle.r > beamMiddle.b + 60) << "no beam there yet";

    ASSERT_NO_FATAL_FAILURE(drag(9, 9, 12, 6));
    const Shot built = waitForShot("4-built", [](const Shot& s) { return green(s.at(1000, 551)); }, 5, &seen);
    ASSERT_TRUE(seen) << "with the beam in, the play button comes on";
    const Rgb wood = built.at(wx(10.5f), wy(7.5f));
    EXPECT_GT(wood.r, wood.b + 60) << "the wooden beam lies between the two joints";
    EXPECT_LT(bottomTextPixels(built), 50) << "the bottom text is gone";

    // Play: the strips go, the truck crosses, the level is won and saved.
    click(1000, 551);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const Shot running = shot("5-running");
    EXPECT_FALSE(topStrip(running)) << "the top strip is gone";
    EXPECT_GT(running.brightness(0, 100), trying.brightness(0, 100) + 15);
    EXPECT_GT(running.brightness(476, 576), fallen.brightness(476, 576) + 10) << "the bottom strip is gone";
    EXPECT_TRUE(gui::waitUntil([&] { return store().find("\ns allLevelData 3") != std::string::npos; }, 20))
        << "level 1 won with three stars\n" << store();
    // The construction may reach the file a moment after the record.
    EXPECT_TRUE(gui::waitUntil([&] { return store().find("\ns LevelData_1 12060909:END\n") != std::string::npos; }, 10))
        << store();
    shot("6-won");
    stop();

    // Started again on level 1: no tutorial, the bridge is there and the play
    // button waits in its corner.
    ASSERT_NO_FATAL_FAILURE(start());
    const Shot again = waitForShot("7-again", [](const Shot& s) { return green(s.at(1000, 551)); }, 10, &seen);
    EXPECT_TRUE(seen) << "the controls come on at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Shot later = shot("8-again-later");
    EXPECT_FALSE(topStrip(later)) << "no top strip";
    EXPECT_LT(topTextPixels(later), 50) << "no tutorial text";
    EXPECT_LT(bottomTextPixels(later), 50);
    const Rgb stillWood = later.at(wx(10.5f), wy(7.5f));
    EXPECT_GT(stillWood.r, stillWood.b + 60) << "the saved bridge is back";
    (void)again;
}
