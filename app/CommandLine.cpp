/*
 * Turns the argument list into a CommandLine and builds the help text for the same options.
 * parseCommandLine walks the arguments once, hands numbers, times and sizes to the small parsers
 * above it, and stops at the first bad one with a reason. Those parsers write their result only on
 * success, so a refused value leaves the default or earlier one in place. Nothing links the parser
 * to usageText, so a new option has to be added to both.
 */
#include "CommandLine.h"

#include "engine/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Both bounds are inclusive: with lo 1 and hi 50, "50" is taken and "51" is refused.
bool parseInt(const std::string& s, long lo, long hi, long& out) {
    long v = 0;
    if (!engine::numbers::wholeDecimal(s, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& s, double& out) {
    // An empty text leaves no stray characters behind, so the end check below could not refuse it.
    if (s.empty()) return false;
    char* end = nullptr;
    // Cleared first, so that an error left by an earlier call is not taken for a failed
    // conversion.
    errno = 0;
    // The whole text has to be used up: "2s" fails on the leftover s. NaN needs the finite check,
    // because both range comparisons are false for it.
    double v = engine::numbers::toDouble(s.c_str(), &end);
    // An hour of game time is far more than any screenshot needs.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > 3600.0) return false;
    out = v;
    return true;
}

// "1280x720" splits at index 4 into "1280" and "720". Both halves are checked before w or h is
// written, so a bad height cannot leave a new width behind.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseInt(s.substr(0, x), 16, 8192, lw) || !parseInt(s.substr(x + 1), 16, 8192, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

} // namespace

std::string usageText() {
    std::string scenes;
    for (const std::string& n : startSceneNames()) scenes += (scenes.empty() ? "" : "|") + n;
    // Descriptions start in column 25; a long list of screens pushes its own over.
    std::string sceneOption = "  --scene " + scenes;
    // The option with its spaces takes 10 characters, so 8 characters of names make 18 and get 7
    // spaces of padding. From 25 characters on, a single space keeps the description apart.
    sceneOption += sceneOption.size() < 25 ? std::string(25 - sceneOption.size(), ' ') : std::string(" ");
    return "usage: spanwright [options]\n"
           "\n"
           "Plays in a window. Mouse: hold and drag is one finger. Wheel: zoom about the\n"
           "pointer (a two-finger pinch). Escape or Backspace: back.\n"
           "\n"
           "  --screenshot FILE.png  render with no display at all, write what the window\n"
           "                         would show after --seconds of game time, and exit\n"
           "  --seconds S            game time before the screenshot (default 1)\n"
           + sceneOption + "the screen to start on\n"
           "  --level N              the level the game screen plays (1 to 50)\n"
           "  --construction TEXT    the game screen: load TEXT as the level's saved\n"
           "                         construction, e.g. 12060909:END (x1y1x2y2 per beam)\n"
           "  --play-after S         the game screen: press play S seconds after it opens\n"
           "                         (with --screenshot: a picture of the run)\n"
           "  --data-dir DIR         keep saved data in DIR, not in the player's folder;\n"
           "                         screenshots use a fresh temporary folder unless given\n"
           "  --size WxH             window (or screenshot) size in pixels (default 1024x576)\n"
           "  --trace-input FILE     write every touch and key the game receives, and the\n"
           "                         lifecycle (background, foreground, quit), to FILE\n"
           "  --version              the game's version\n"
           "  --help                 this text\n";
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
    // Returns false so that a caller can report and leave in one statement; a null error pointer
    // just drops the reason.
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then lands on the next option. The
        // argument is taken as it stands, even if it starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets a flag: parsing goes on, and a bad option after --help still fails the
            // call.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            out.screenshot = v;
        } else if (a == "--seconds") {
            if (!value(v) || !parseSeconds(v, out.seconds)) return fail("--seconds needs a time from 0 to 3600");
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a screen name");
            out.start.scene = v;
        } else if (a == "--construction") {
            if (!value(v) || v.empty()) return fail("--construction needs a construction text");
            out.start.construction = v;
        } else if (a == "--play-after") {
            if (!value(v) || !parseSeconds(v, out.start.playAfter)) return fail("--play-after needs a time from 0 to 3600");
        } else if (a == "--level") {
            long n = 0;
            if (!value(v) || !parseInt(v, 1, 50, n)) return fail("--level needs a level from 1 to 50");
            out.start.level = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            out.dataDir = v;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, out.width, out.height)) {
                return fail("--size needs WIDTHxHEIGHT, each 16 to 8192 (for example 1280x720)");
            }
        } else if (a == "--trace-input") {
            if (!value(v) || v.empty()) return fail("--trace-input needs a file name");
            out.traceInput = v;
        } else {
            return fail("unknown option " + a);
        }
    }
    // Checked after the loop so that the two options may come in either order. The 1.0 has to
    // match the default of CommandLine::seconds.
    if (out.seconds != 1.0 && out.screenshot.empty()) return fail("--seconds only goes with --screenshot");
    return true;
}
