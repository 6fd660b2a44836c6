// spanwright-sim: plays one level headless and prints the outcome.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <limits>
#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "BatchCommand.h"
#include "CheapestSearch.h"
#include "SimJobs.h"
#include "WorkerPool.h"
#include "editor/ConstructionStore.h"
#include "engine/files.h"
#include "engine/numbers.h"
#include "engine/texture.h"
#include "level/LevelCheck.h"
#include "level/LevelRules.h"
#include "physics/StageJoint.h"
#include "scene/GameScene.h"
#include "scene/LevelRun.h"
#include "vehicles/Vehicle.h"

#include "floatmath/floatmath.h"

namespace {

// Kept by hand beside the code it describes: the default of 60 seconds is set again in main, and
// the exit statuses are the values that main, badInput, runCheck and runCheapest return. A change
// there needs one here.
const char* const kUsage =
    "usage: spanwright-sim --level N [--construction TEXT | --construction-file F]\n"
    "                      [--seconds S] [--json] [--trace]\n"
    "       spanwright-sim --check [--level N] [--solutions DIR] [--jobs J]\n"
    "       spanwright-sim --batch FILE|- [--jobs J]\n"
    "       spanwright-sim --cheapest --level N [--seconds-budget S] [--jobs J] [--seed K]\n"
    "                      [--generations G] [--construction TEXT | --construction-file F]\n"
    "                      [--seconds S] [--solutions DIR]\n"
    "       spanwright-sim --version | --help\n"
    "Any of them with --float-math musl plays with the sine, cosine and arc\n"
    "tangent of the browser's C library (musl) in place of the game's own.\n"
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
    "simulated seconds, peak joint force, peak pin load (the most loaded pin's\n"
    "force over its limit, at its worst), joints broken, vehicles finished.\n"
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
    "any is broken. The levels are checked on J worker processes at once\n"
    "(default: one per processor), printed in level order.\n"
    "\n"
    "--batch plays one run a line of FILE (- for standard input):\n"
    "LEVEL CONSTRUCTION [SECONDS], separated by blanks, for example\n"
    "3 07030503:12091009:END 30. Blank lines and lines starting with # are\n"
    "skipped. It prints one --json line per run, in input order; a line that\n"
    "cannot be played prints {\"line\": N, \"error\": ...} and the batch goes on.\n"
    "The runs are played on J worker processes (default: one per processor),\n"
    "each with its own temporary saved game; the output is the same for any J.\n"
    "Exit status 0 when every line was played, 3 when any could not be.\n"
    "\n"
    "--cheapest searches for the cheapest win of level N: it starts from the\n"
    "reference (DIR/levelN.txt) or the construction given, takes beams away\n"
    "while the level is still won, then tries the neighbours of the cheapest\n"
    "win so far (one or two beams away, one legal beam added at a joint) until\n"
    "S seconds (default 60) have passed, or for exactly G generations. Each\n"
    "run may take SECONDS (default: twice the start's own run and 5 s more);\n"
    "a run that takes longer counts as lost. It prints the cheapest win and\n"
    "the cheapest win with no broken pin, each with its beams and its\n"
    "construction, and how many generations, runs and timeouts it played (and\n"
    "one of those timeouts, fewest beams first, to replay with --trace).\n"
    "The same seed K (default 1) and G give the same answer on any number of\n"
    "workers; --generations with the count a timed search printed repeats it.\n"
    "Exit status 0 when it ran, 1 when the start does not win.\n"
    "\n"
    "--float-math musl checks a bridge's margin: the game computes its sines,\n"
    "cosines and arc tangents the same on every platform (as glibc does), and\n"
    "a bridge that wins only by those last bits wins by luck. With musl's\n"
    "rounding a reference should still win.\n"
    "\n"
    "Exit status: 0 won, 1 lost, 2 timeout, 3 bad input, 4 the game could not\n"
    "run (missing content).\n";

// Far more than the 99 x 99 grid's beams take in the saved format.
constexpr std::uintmax_t kMaxConstructionBytes = 1 << 20;

// More workers than this is a typing mistake, not a machine.
constexpr long kMostWorkers = 1024;
// A search of a day is the longest one anybody means.
constexpr double kLongestBudget = 86400.0;

// Only a plain file of a sensible size: a folder, a pipe or a device such as
// /dev/zero would read nothing or never end.
bool readConstructionFile(const char* path, std::string& construction, std::string& error) {
    // The error_code forms report failure instead of throwing. A path that does not exist is
    // simply not a regular file, so it gets the same message as a folder.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::string("cannot read ") + path + ": not a plain file";
        return false;
    }
    // The size is asked for before the file is opened, so a huge file is refused without reading
    // any of it.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxConstructionBytes) {
        error = std::string("cannot read ") + path + ": larger than " + std::to_string(kMaxConstructionBytes) + " bytes";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = std::string("cannot read ") + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The blanks and line breaks at the end are then stripped, since an editor usually ends a file
    // with a line break that is no part of the construction. Zero bytes at the end go as well,
    // because strchr also finds its string's terminator.
    construction = ss.str();
    while (!construction.empty() && std::strchr(" \t\r\n", construction.back())) construction.pop_back();
    return true;
}

// Returns the status for bad input, so that main can report and leave in one statement.
int badInput(const std::string& why) {
    std::fprintf(stderr, "spanwright-sim: %s\n(see spanwright-sim --help)\n", why.c_str());
    return 3;
}

// A fresh data folder, so the run starts from a new game every time.
bool useTemporaryDataFolder(std::string& folder) {
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer. The
    // caller's folder is set only once the directory exists. The game finds its store through the
    // environment variable, so this has to run before anything opens that store; a pool worker
    // later replaces the variable with a folder of its own.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spanwright-sim-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    folder = pattern;
    ::setenv("SPANWRIGHT_DATA_DIR", folder.c_str(), 1);
    // Every file written from here on goes with the folder at exit.
    engine::Files::setSyncWrites(false);
    return true;
}

// An empty name means no folder was made. Errors are dropped, so a failed removal does not change
// the exit status of the run.
void removeFolder(const std::string& folder) {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

// Checks the levels on the workers and prints a line each, in level order;
// 0 when every rule holds.
int runCheck(int onlyLevel, const std::string& solutions, int jobs) {
    // Counts broken rules over all levels; a level that could not be checked counts as one, so it
    // can never end in status 0.
    int broken = 0;
    // Zero stands for every level, 1 to 50. main passes it only when --level was not given, and
    // has already refused a level outside that range.
    const int first = onlyLevel ? onlyLevel : 1, last = onlyLevel ? onlyLevel : 50;
    std::vector<std::string> texts;
    for (int level = first; level <= last; ++level) texts.push_back(checkJobText(level, solutions));
    WorkerPool pool(jobs, playSimJob);
    // The pool calls this in the parent, one result at a time and in job order, so the printing
    // and the count need no lock. The index starts at 0: with --level 7 the only result has index
    // 0 and is reported as level 7.
    const bool ran = pool.run(texts, [&](size_t i, const WorkerPool::Result& result) {
        std::string lines;
        int problems = 0;
        // There are two ways to fail: the worker died, and the text says how, or it answered with
        // something that holds no line break to split at.
        if (result.ok && readCheckResult(result.text, lines, problems)) {
            std::fputs(lines.c_str(), stdout);
            broken += problems;
        } else {
            std::printf("level %2d  could not be checked: %s\n", first + static_cast<int>(i), result.text.c_str());
            ++broken;
        }
        // Shows each level as soon as it and those before it are done, even when the output is a
        // pipe or a file.
        std::fflush(stdout);
    });
    // run gives the same false for an interruption as for having no worker, so the flag set by the
    // signal handler tells which message to print.
    if (!ran) {
        if (WorkerPool::interrupted()) {
            std::fprintf(stderr, "spanwright-sim: interrupted\n");
            return kInterruptedStatus;
        }
        std::fprintf(stderr, "spanwright-sim: no worker process could be started\n");
        return 1;
    }
    // These rules concern the levels as a set, so they are left out when a single level was asked
    // for.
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

std::string describeWin(const char* what, const CheapestWin& w) {
    if (!w.found) return std::string(what) + ": none found\n";
    char buf[256];
    // The string built for several broken pins is a temporary. It lives until the end of the whole
    // snprintf statement, so the pointer is good for the call; moving it into a variable of its
    // own would leave it dangling.
    std::snprintf(buf, sizeof buf, "%s: %zu beam%s, %s, won in %.2f s, found in generation %ld\n", what,
                  w.beams.size(), w.beams.size() == 1 ? "" : "s",
                  w.run.jointsBroken == 0   ? "no pin broken"
                  : w.run.jointsBroken == 1 ? "1 pin broken"
                                            : (std::to_string(w.run.jointsBroken) + " pins broken").c_str(),
                  w.run.simulatedSeconds, w.generation);
    // Appended outside buf because it grows with the bridge: at nine characters a beam in the
    // saved format, 30 beams take 270, more than buf holds.
    return buf + ("construction: " + constructionText(w.beams) + "\n");
}

// Runs the search on a pool and prints its report. An interrupted search that already has a win is
// still printed in full, and only its exit status differs.
int runCheapest(const CheapestOptions& options, int jobs) {
    WorkerPool pool(jobs, playSimJob);
    const CheapestReport r = findCheapestWin(options, pool);
    // Tested before the error, so a search stopped before its first win is reported as interrupted
    // and not as a start that failed.
    if (r.interrupted && !r.cheapest.found) {
        std::fprintf(stderr, "spanwright-sim: interrupted\n");
        return kInterruptedStatus;
    }
    if (!r.error.empty()) {
        std::fprintf(stderr, "spanwright-sim: level %d: %s\n", options.level, r.error.c_str());
        // An error after at least one run gives 1; an error before any run was played counts as
        // bad input, 3.
        return r.runs ? 1 : 3;
    }
    std::printf("level %d: optimum %d, start %d beam%s, won in %.2f s\n", options.level, r.optimum, r.startBeams,
                r.startBeams == 1 ? "" : "s",
                r.startRun.simulatedSeconds);
    std::fputs(describeWin("cheapest win", r.cheapest).c_str(), stdout);
    std::fputs(describeWin("cheapest clean win", r.cheapestClean).c_str(), stdout);
    // The pool's size is the number of workers it holds, which can be lower than --jobs: it never
    // forks more than one call has jobs, and it goes on with fewer when a fork fails.
    std::printf("search: seed %llu, %ld generations, %ld runs, %ld timeouts (counted as lost), runs up to %.2f s, "
                "%.1f s on %d workers, the cheapest found after %.1f s%s\n",
                options.seed, r.generations, r.runs, r.timeouts, r.runSeconds, r.wallSeconds, pool.size(),
                r.cheapest.foundAfter,
                r.exhausted     ? "; stopped early: every neighbour it found was tried"
                : r.interrupted ? "; interrupted"
                                : "");
    // The options can be pasted after the program's name. The search's own limit is given with
    // them, since a replay at the default 60 seconds could run past the point where the search
    // gave up and end differently.
    if (!r.timeoutConstruction.empty())
        std::printf("a timeout to replay: --level %d --seconds %.2f --trace --construction %s\n", options.level,
                    r.runSeconds, r.timeoutConstruction.c_str());
    std::fflush(stdout);
    return r.interrupted ? kInterruptedStatus : 0;
}

// --trace: each pin as it breaks, and every half second where the vehicles are.
LevelRunWatcher tracer() {
    // What is kept of a pin between two frames, copied out so that it can still be printed when
    // the joint is gone.
    struct Pin {
        b2Vec2 at;
        float limit;
    };
    // The lambda's call operator is const, so what it remembers from frame to frame sits behind a
    // pointer. Copies of the watcher then share one record too.
    auto known = std::make_shared<std::map<const b2Joint*, Pin>>();
    return [known](const GameScene& game, long frame) {
        const double t = frame / 60.0;
        // Built anew each frame from the pins the stage still has; the difference from the last
        // frame's map is what broke.
        std::map<const b2Joint*, Pin> now;
        for (const StageJoint* j : game.stageJoints) now[j->joint] = {j->joint->GetAnchorA(), j->maxForce};
        // A pin in the old map but not in the new one has gone. Its address is used only as a key
        // and never followed, since the joint may no longer exist; the place and limit printed are
        // those copied one frame earlier.
        if (frame > 1)
            for (const auto& [joint, pin] : *known)
                if (!now.count(joint))
                    std::printf("%7.3f s  pin broke at (%.2f, %.2f), limit %.0f N\n", t, pin.at.x, pin.at.y, pin.limit);
        *known = std::move(now);
        // Must stay after the comparison above, which has to run every frame. Frames 30 and 60
        // print at 0.5 s and 1 s; a return placed earlier would report breaks up to half a second
        // late.
        if (frame % 30 != 0) return;
        std::printf("%7.3f s  %zu pins, peak %.0f N", t, game.stageJoints.size(), game.peakJointForce);
        // A vehicle with no parts, or whose first part has no body, is left out of the line.
        for (const Vehicle* v : game.vehicles)
            if (!v->parts.empty() && v->parts[0]->body) {
                const b2Body* head = v->parts[0]->body;
                // The speed is the horizontal part of the velocity alone, so it is negative for a
                // vehicle moving towards smaller x.
                std::printf("; vehicle at (%.2f, %.2f) %.2f m/s", head->GetPosition().x, head->GetPosition().y,
                            head->GetLinearVelocity().x);
            }
        std::printf("\n");
    };
}
} // namespace

// Options are read and checked against each other before the temporary folder is made, so a
// refusal up to there leaves nothing to clean up. From then on each return comes after a
// removeFolder, and a new one has to keep to that. The pictures are loaded before any pool exists,
// because a worker starts as a copy of this process.
int main(int argc, char** argv) {
    int level = 0;
    bool haveLevel = false, json = false, haveConstruction = false, check = false, trace = false, cheapest = false;
    bool haveSeconds = false, haveJobs = false, haveSearchOption = false;
    // The installed references, else the source tree's (a designer edits those).
    std::string solutions = engine::Files::installedDataFolder();
    solutions = solutions.empty() ? SPANWRIGHT_SOURCE_DIR "/data/solutions" : solutions + "/references";
    std::string construction, batch;
    double seconds = 60.0;
    int jobs = WorkerPool::defaultWorkers();
    CheapestOptions search;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the loop past it, so an option may call it only once.
        // It gives null at the end of the line. It does not look at what it takes: after
        // --construction, even "--json" is the value.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("spanwright-sim %s\n", SPANWRIGHT_VERSION);
            return 0;
        } else if (arg == "--level") {
            // The wide range only keeps the cast in bounds. Whether the level exists is settled
            // after the loop for --check and --cheapest, and by runLevel for a single run.
            long n = 0;
            // Range first: casting a number beyond int is undefined.
            if (!parseDecimalInt(value(), -1000000, 1000000, n)) return badInput("--level needs a whole number");
            level = static_cast<int>(n);
            haveLevel = true;
        } else if (arg == "--construction") {
            const char* v = value();
            if (!v) return badInput("--construction needs a text");
            // Covers a repeated option as well as a mix of text and file; without it the later one
            // would silently replace the earlier.
            if (haveConstruction) return badInput("give one construction only");
            construction = v;
            haveConstruction = true;
        } else if (arg == "--construction-file") {
            const char* v = value();
            if (!v) return badInput("--construction-file needs a file name");
            if (haveConstruction) return badInput("give one construction only");
            std::string error;
            if (!readConstructionFile(v, construction, error)) return badInput(error);
            haveConstruction = true;
        } else if (arg == "--seconds") {
            const char* v = value();
            if (!parseSeconds(v, seconds)) return badInput("--seconds needs a number of seconds between 0 and 3600");
            // Tells a given 60 from the default 60: --check and --batch refuse the option, and
            // --cheapest passes on a limit only when one was given.
            haveSeconds = true;
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--solutions") {
            const char* v = value();
            if (!v) return badInput("--solutions needs a folder");
            solutions = v;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--batch") {
            const char* v = value();
            // An empty name is refused here because an empty batch string means, after the loop,
            // that --batch was not given at all.
            if (!v || !*v) return badInput("--batch needs a file name, or - for standard input");
            batch = v;
        } else if (arg == "--jobs") {
            long n = 0;
            if (!parseDecimalInt(value(), 1, kMostWorkers, n))
                return badInput("--jobs needs a whole number from 1 to " + std::to_string(kMostWorkers));
            jobs = static_cast<int>(n);
            haveJobs = true;
        } else if (arg == "--cheapest") {
            cheapest = true;
        } else if (arg == "--seconds-budget") {
            const char* v = value();
            char* end = nullptr;
            const double b = v ? engine::numbers::toDouble(v, &end) : 0.0;
            // The missing value is tested first: end is still null then and must not be read. The
            // range is written as a negated "within", so that a NaN, for which every comparison is
            // false, is refused too.
            if (!v || end == v || *end != '\0' || !(b > 0 && b <= kLongestBudget))
                return badInput("--seconds-budget needs a number of seconds between 0 and " +
                                std::to_string(static_cast<int>(kLongestBudget)));
            search.budgetSeconds = b;
            haveSearchOption = true;
        } else if (arg == "--seed") {
            long n = 0;
            // With 0 as the lower bound the cast to unsigned below cannot turn a negative number
            // into a huge seed.
            if (!parseDecimalInt(value(), 0, std::numeric_limits<long>::max(), n))
                return badInput("--seed needs a whole number of 0 or more");
            search.seed = static_cast<unsigned long long>(n);
            haveSearchOption = true;
        } else if (arg == "--generations") {
            long n = 0;
            if (!parseDecimalInt(value(), 1, std::numeric_limits<long>::max(), n))
                return badInput("--generations needs a whole number of 1 or more");
            search.generations = n;
            haveSearchOption = true;
        } else if (arg == "--float-math") {
            // The choice is made while the options are read, before any pool forks, so the workers
            // start with it already in place.
            const char* v = value();
            if (v && std::string(v) == "musl")
                floatmath::useVariant(floatmath::Variant::Musl);
            else if (v && std::string(v) == "glibc")
                floatmath::useVariant(floatmath::Variant::Glibc);
            else
                return badInput("--float-math is glibc (the game's own) or musl");
        } else {
            return badInput("unknown argument \"" + arg + "\"");
        }
    }
    const bool haveBatch = !batch.empty();
    // At most one mode may be on: --check with --cheapest adds up to 2 and is refused. A sum of 0
    // is the plain single run.
    if ((check ? 1 : 0) + (haveBatch ? 1 : 0) + (cheapest ? 1 : 0) > 1)
        return badInput("give one of --check, --batch and --cheapest");
    // Options a mode would not use are refused rather than ignored, so nobody takes a result for
    // one played with them.
    if (check && (haveConstruction || json || trace || haveSeconds))
        return badInput("--check takes only --level, --solutions and --jobs");
    if (haveBatch && (haveLevel || haveConstruction || json || trace || haveSeconds))
        return badInput("--batch takes only --jobs: each line says its level, construction and seconds");
    // --seconds is not refused here: with --cheapest it is the limit of each run, while
    // --seconds-budget limits the whole search.
    if (cheapest && (json || trace)) return badInput("--cheapest prints its own lines");
    if (haveSearchOption && !cheapest) return badInput("--seconds-budget, --seed and --generations go with --cheapest");
    if (haveJobs && !check && !haveBatch && !cheapest) return badInput("--jobs goes with --check, --batch or --cheapest");
    // A single run is not tested here; runLevel judges its level, and its reason comes back
    // through badInput near the end.
    if ((check || cheapest) && haveLevel && (level < 1 || level > 50)) return badInput("levels are 1 to 50");
    // --cheapest is not among the exceptions, so it needs a level as a single run does.
    if (!haveLevel && !check && !haveBatch) return badInput("--level is required");

    // Opened ahead of the folder and the workers, so a wrong name is reported as bad input at
    // once.
    std::FILE* batchInput = nullptr;
    if (haveBatch) {
        if (batch == "-") {
            batchInput = stdin;
        } else {
            std::error_code ec;
            // A folder or a device would read nothing or never end.
            if (!std::filesystem::is_regular_file(batch, ec))
                return badInput("cannot read " + batch + ": not a plain file");
            batchInput = std::fopen(batch.c_str(), "r");
            if (!batchInput) return badInput("cannot read " + batch + ": " + std::strerror(errno));
        }
    }
    if (cheapest) {
        // A construction on the command line wins over the reference; the file is looked for only
        // when none was given.
        if (!haveConstruction) {
            std::string error;
            const std::string path = referenceSolutionPath(solutions, level);
            if (!readConstructionFile(path.c_str(), construction, error))
                return badInput("level " + std::to_string(level) + " has no reference to start from (" + error +
                                "); give one with --construction");
        }
        std::string error;
        // Checked here so that a malformed start is refused as bad input before any worker is
        // forked. A reference read from its file goes through the same test.
        if (!validateConstruction(construction, error)) return badInput(error);
        search.level = level;
        search.start = construction;
        // Zero says that no limit was given. By the usage text the search then allows twice the
        // start's own run and 5 s more, so a start won in 12 s gives 29 s.
        search.runSeconds = haveSeconds ? seconds : 0.0;
    }

    // A headless run needs no Java side: no ads, shares or analytics.
    ::setenv("SPANWRIGHT_NO_JAVA", "1", 0);
    std::string dataFolder;
    if (!useTemporaryDataFolder(dataFolder)) {
        std::fprintf(stderr, "spanwright-sim: cannot make a temporary data folder\n");
        return 4;
    }
    if (check || haveBatch || cheapest) {
        // What every worker needs is loaded once, before they are forked.
        std::string error;
        if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) {
            removeFolder(dataFolder);
            std::fprintf(stderr, "spanwright-sim: %s\n", error.c_str());
            return 4;
        }
    }
    int status = 0;
    if (check) {
        status = runCheck(haveLevel ? level : 0, solutions, jobs);
    } else if (haveBatch) {
        // A batch gets the same byte limit as a construction file.
        status = runBatch(batchInput, stdout, jobs, kMaxConstructionBytes);
        // Only what was opened above is closed; standard input is not ours to close.
        if (batchInput != stdin) std::fclose(batchInput);
    } else if (cheapest) {
        status = runCheapest(search, jobs);
    }
    // runCheck and runCheapest own their pools, so those workers have been stopped and waited for
    // by the time the folder goes.
    if (check || haveBatch || cheapest) {
        removeFolder(dataFolder);
        return status;
    }
    LevelRunResult r;
    std::string error;
    // The single run is played in this process, with no pool. Without --trace it gets an empty
    // watcher.
    const bool ran = runLevel(level, construction, seconds, r, error, trace ? tracer() : LevelRunWatcher());
    // Removed before the result is looked at, so the failed and the finished run share one
    // clean-up.
    removeFolder(dataFolder);
    if (!ran) {
        // runLevel gives its reason only as text, so the kind of failure is told by words in it:
        // one naming the sprite sheet, a sprite or a picture is missing content, status 4, and
        // anything else is bad input, 3. Rewording those messages can therefore change the exit
        // status.
        const bool content = error.find("ss.plist") != std::string::npos || error.find("sprite") != std::string::npos ||
                             error.find("picture") != std::string::npos;
        if (content) {
            std::fprintf(stderr, "spanwright-sim: %s\n", error.c_str());
            return 4;
        }
        return badInput(error);
    }
    if (json) {
        std::printf("%s\n", runJsonLine(level, r).c_str());
    } else {
        std::printf("level: %d\noutcome: %s\nstars: %d\nbeams used: %d\nsimulated seconds: %.3f\n"
                    "peak joint force: %.2f\npeak pin load: %.3f of its limit\njoints broken: %d\n"
                    "vehicles finished: %d of %d\n",
                    level, outcomeName(r.outcome), r.stars, r.beamsUsed, r.simulatedSeconds, r.peakJointForce,
                    r.peakPinLoad, r.jointsBroken, r.vehiclesFinished, r.vehicles);
    }
    // The outcome becomes the exit status, so a script need not read the output. The default takes
    // Timeout and makes sure that every path returns a value.
    switch (r.outcome) {
    case LevelRunResult::Outcome::Won: return 0;
    case LevelRunResult::Outcome::Lost: return 1;
    default: return 2;
    }
}
