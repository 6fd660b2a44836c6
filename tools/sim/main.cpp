// spanwright-sim: plays one level headless and prints the outcome.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/files.h"
#include "engine/numbers.h"
#include "level/LevelCheck.h"
#include "level/LevelRules.h"
#include "physics/StageJoint.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "vehicles/Vehicle.h"

namespace {

const char* const kUsage =
    "usage: spanwright-sim --level N [--construction TEXT | --construction-file F]\n"
    "                      [--seconds S] [--json] [--trace]\n"
    "       spanwright-sim --check [--level N] [--solutions DIR]\n"
    "       spanwright-sim --version | --help\n"
    "\n"
    "Plays level N through the real game screen on the headless engine: the\n"
    "construction is restored the way a saved one is, play is pressed, and the\n"
    "clock advances in frames of 1/60 s until the run is won or lost, or S\n"
    "seconds (default 60) have passed. A temporary store is used; the player's\n"
    "saved game is never touched.\n"
    "\n"
    "A construction is the saved format: one record x1y1x2y2 of two-digit\n"
    "coordinates per wooden beam, each followed by ':', then END, for example\n"
    "07030503:12091009:END. No construction means no player beam.\n"
    "\n"
    "Prints: outcome (won, lost or timeout), stars, player beams used,\n"
    "simulated seconds, peak joint force, joints broken, vehicles finished.\n"
    "--trace also prints each pin as it breaks (where, and its limit) and, every\n"
    "half second, the pins left and where each vehicle's head is.\n"
    "\n"
    "--check checks every level that has a description (or level N): its\n"
    "rules (description, vehicle row, pre-placed tables, markers, blocked\n"
    "areas, reachable anchors), its reference solution DIR/levelN.txt (default:\n"
    "the source tree's data/solutions; installed, share/spanwright/references),\n"
    "which must win at 3 stars, and a run with no player beam, which must not\n"
    "win. One line per level: level,\n"
    "width, optimum, reference beams, outcome, stars, simulated seconds; each\n"
    "broken rule follows on its own line. Exit status 0 when all hold, 1 when\n"
    "any is broken.\n"
    "\n"
    "Exit status: 0 won, 1 lost, 2 timeout, 3 bad input, 4 the game could not\n"
    "run (missing content).\n";

// Far more than the 99 x 99 grid's beams take in the saved format.
constexpr std::uintmax_t kMaxConstructionBytes = 1 << 20;

int badInput(const std::string& why) {
    std::fprintf(stderr, "spanwright-sim: %s\n(see spanwright-sim --help)\n", why.c_str());
    return 3;
}

bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = engine::numbers::toDouble(text, &end);
    return end != text && *end == '\0';
}

// A fresh data folder, so the run starts from a new game every time.
bool useTemporaryDataFolder(std::string& folder) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spanwright-sim-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    folder = pattern;
    ::setenv("SPANWRIGHT_DATA_DIR", folder.c_str(), 1);
    return true;
}

void removeFolder(const std::string& folder) {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

// Checks the levels and prints a line each; 0 when every rule holds.
int runCheck(int onlyLevel, const std::string& solutions) {
    int broken = 0;
    const int first = onlyLevel ? onlyLevel : 1, last = onlyLevel ? onlyLevel : 50;
    for (int level = first; level <= last; ++level) {
        const LevelCheckResult r = checkLevel(level, solutions);
        std::printf("%s\n", levelCheckLine(r).c_str());
        for (const std::string& p : r.problems) std::printf("    %s\n", p.c_str());
        broken += static_cast<int>(r.problems.size());
    }
    if (!onlyLevel) {
        for (const std::string& p : LevelRules::checkLevelSet()) {
            std::printf("%s\n", p.c_str());
            ++broken;
        }
    }
    std::printf("%d broken\n", broken);
    std::fflush(stdout);
    return broken ? 1 : 0;
}


// --trace: each pin as it breaks, and every half second where the vehicles are.
LevelRunWatcher tracer() {
    struct Pin {
        b2Vec2 at;
        float limit;
    };
    auto known = std::make_shared<std::map<const b2Joint*, Pin>>();
    return [known](const GameScene& game, long frame) {
        const double t = frame / 60.0;
        std::map<const b2Joint*, Pin> now;
        for (const StageJoint* j : game.stageJoints) now[j->joint] = {j->joint->GetAnchorA(), j->maxForce};
        if (frame > 1)
            for (const auto& [joint, pin] : *known)
                if (!now.count(joint))
                    std::printf("%7.3f s  pin broke at (%.2f, %.2f), limit %.0f N\n", t, pin.at.x, pin.at.y, pin.limit);
        *known = std::move(now);
        if (frame % 30 != 0) return;
        std::printf("%7.3f s  %zu pins, peak %.0f N", t, game.stageJoints.size(), game.peakJointForce);
        for (const Vehicle* v : game.vehicles)
            if (!v->parts.empty() && v->parts[0]->body) {
                const b2Body* head = v->parts[0]->body;
                std::printf("; vehicle at (%.2f, %.2f) %.2f m/s", head->GetPosition().x, head->GetPosition().y,
                            head->GetLinearVelocity().x);
            }
        std::printf("\n");
    };
}
} // namespace

int main(int argc, char** argv) {
    int level = 0;
    bool haveLevel = false, json = false, haveConstruction = false, check = false, trace = false;
    // The installed references, else the source tree's (a designer edits those).
    std::string solutions = engine::Files::installedDataFolder();
    solutions = solutions.empty() ? SPANWRIGHT_SOURCE_DIR "/data/solutions" : solutions + "/references";
    std::string construction;
    double seconds = 60.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("spanwright-sim %s\n", SPANWRIGHT_VERSION);
            return 0;
        } else if (arg == "--level") {
            const char* v = value("--level");
            double n = 0;
            // Range first: casting a number beyond int is undefined.
            if (!v || !parseNumber(v, n) || !(n >= -1e6 && n <= 1e6) || n != std::floor(n))
                return badInput("--level needs a whole number");
            level = static_cast<int>(n);
            haveLevel = true;
        } else if (arg == "--construction") {
            const char* v = value("--construction");
            if (!v) return badInput("--construction needs a text");
            if (haveConstruction) return badInput("give one construction only");
            construction = v;
            haveConstruction = true;
        } else if (arg == "--construction-file") {
            const char* v = value("--construction-file");
            if (!v) return badInput("--construction-file needs a file name");
            if (haveConstruction) return badInput("give one construction only");
            // Only a plain file of a sensible size: a folder, a pipe or a
            // device such as /dev/zero would read nothing or never end.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(v, ec))
                return badInput(std::string("cannot read ") + v + ": not a plain file");
            const auto size = std::filesystem::file_size(v, ec);
            if (ec || size > kMaxConstructionBytes)
                return badInput(std::string("cannot read ") + v + ": larger than " +
                                std::to_string(kMaxConstructionBytes) + " bytes");
            std::ifstream in(v);
            if (!in) return badInput(std::string("cannot read ") + v);
            std::stringstream ss;
            ss << in.rdbuf();
            construction = ss.str();
            while (!construction.empty() && std::strchr(" \t\r\n", construction.back())) construction.pop_back();
            haveConstruction = true;
        } else if (arg == "--seconds") {
            const char* v = value("--seconds");
            // Written so that "nan" fails too.
            if (!v || !parseNumber(v, seconds) || !(seconds > 0 && seconds <= 3600))
                return badInput("--seconds needs a number of seconds between 0 and 3600");
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--solutions") {
            const char* v = value("--solutions");
            if (!v) return badInput("--solutions needs a folder");
            solutions = v;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--trace") {
            trace = true;
        } else {
            return badInput("unknown argument \"" + arg + "\"");
        }
    }
    if (check && (haveConstruction || json || trace)) return badInput("--check takes only --level and --solutions");
    if (check && haveLevel && (level < 1 || level > 50)) return badInput("levels are 1 to 50");
    if (!haveLevel && !check) return badInput("--level is required");

    // A headless run needs no Java side: no ads, shares or analytics.
    ::setenv("SPANWRIGHT_NO_JAVA", "1", 0);
    std::string dataFolder;
    if (!useTemporaryDataFolder(dataFolder)) {
        std::fprintf(stderr, "spanwright-sim: cannot make a temporary data folder\n");
        return 4;
    }
    if (check) {
        const int status = runCheck(haveLevel ? level : 0, solutions);
        removeFolder(dataFolder);
        return status;
    }
    LevelRunResult r;
    std::string error;
    const bool ran = runLevel(level, construction, seconds, r, error, trace ? tracer() : LevelRunWatcher());
    removeFolder(dataFolder);
    if (!ran) {
        const bool content = error.find("ss.plist") != std::string::npos || error.find("sprite") != std::string::npos ||
                             error.find("picture") != std::string::npos;
        if (content) {
            std::fprintf(stderr, "spanwright-sim: %s\n", error.c_str());
            return 4;
        }
        return badInput(error);
    }
    if (json) {
        std::printf("{\"level\": %d, \"outcome\": \"%s\", \"stars\": %d, \"beams_used\": %d, "
                    "\"simulated_seconds\": %.3f, \"peak_joint_force\": %.2f, \"joints_broken\": %d, "
                    "\"vehicles_finished\": %d, \"vehicles\": %d}\n",
                    level, outcomeName(r.outcome), r.stars, r.beamsUsed, r.simulatedSeconds, r.peakJointForce,
                    r.jointsBroken, r.vehiclesFinished, r.vehicles);
    } else {
        std::printf("level: %d\noutcome: %s\nstars: %d\nbeams used: %d\nsimulated seconds: %.3f\n"
                    "peak joint force: %.2f\njoints broken: %d\nvehicles finished: %d of %d\n",
                    level, outcomeName(r.outcome), r.stars, r.beamsUsed, r.simulatedSeconds, r.peakJointForce,
                    r.jointsBroken, r.vehiclesFinished, r.vehicles);
    }
    switch (r.outcome) {
    case LevelRunResult::Outcome::Won: return 0;
    case LevelRunResult::Outcome::Lost: return 1;
    default: return 2;
    }
}
