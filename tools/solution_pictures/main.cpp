// spanwright-solution-pictures: draws each level's reference solution.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/files.h"
#include "render.h"
#include "stage.h"

namespace {

// Turns the command line into a sorted list of level files, then takes each one through
// buildStage() and renderSolution() to a PNG. The SolutionStage that the first call fills is what
// the second draws. The environment variables for the store are set before the first level is
// built, and the folder behind them is deleted after the last. A level that fails is reported on
// stderr and the loop goes on to the next.
const char* const kUsage =
    "usage: spanwright-solution-pictures --solutions DIR --out DIR\n"
    "\n"
    "For every DIR/levelN.txt (a construction in the saved format, for\n"
    "example 12060909:END) sets level N up through the real game screen on\n"
    "the headless engine, restores the construction and draws the level's\n"
    "background, the beams the level brings and the solution's beams marked\n"
    "in orange, as OUT/N.png (an RGB PNG). A temporary store is used.\n"
    "\n"
    "Exit status: 0 every picture drawn, 3 bad input (a construction that is\n"
    "malformed or that the level refuses), 4 missing content.\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "spanwright-solution-pictures: %s\n(see --help)\n", why.c_str());
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    std::string solutionsDir, outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((arg == "--solutions" || arg == "--out") && i + 1 < argc) {
            (arg == "--solutions" ? solutionsDir : outDir) = argv[++i];
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (solutionsDir.empty() || outDir.empty()) return usage("--solutions and --out are both needed");

    std::error_code ec;
    std::vector<std::pair<int, std::filesystem::path>> files;
    const std::regex name(R"(level([1-9][0-9]*)\.txt)");
    // With ec given, a folder that cannot be opened yields no entries instead of throwing; the
    // check after the loop reports it.
    for (const auto& e : std::filesystem::directory_iterator(solutionsDir, ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        // The whole name must match: level12.txt gives 12, while level07.txt and level12.txt.bak
        // are passed over.
        if (e.is_regular_file() && std::regex_match(file, m, name)) files.emplace_back(std::stoi(m[1]), e.path());
    }
    if (ec) return usage("cannot read " + solutionsDir + ": " + ec.message());
    // Pairs compare by number first, so level 2 comes before level 10.
    std::sort(files.begin(), files.end());

    // The game's saves go to a folder of our own, removed at the end.
    ::setenv("SPANWRIGHT_NO_JAVA", "1", 0);
    const char* tmp = std::getenv("TMPDIR");
    std::string data = std::string(tmp && *tmp ? tmp : "/tmp") + "/spanwright-pictures-XXXXXX";
    // mkdtemp() overwrites the X's inside data itself, so from here data holds the real folder
    // name.
    if (!::mkdtemp(data.data())) return usage("cannot make a temporary folder");
    ::setenv("SPANWRIGHT_DATA_DIR", data.c_str(), 1);

    int status = 0;
    for (const auto& [level, path] : files) {
        auto text = engine::Files::readFile(path.string());
        std::string construction = text.value_or("");
        while (!construction.empty() && std::isspace(static_cast<unsigned char>(construction.back())))
            construction.pop_back();
        SolutionStage stage;
        std::string error;
        const std::string picture = outDir + "/" + std::to_string(level) + ".png";
        // status keeps the code of the latest failure: a refused level (3) followed by one that
        // cannot be drawn (4) exits with 4, and later successes do not reset it.
        if (!text) {
            error = "cannot read the file";
            status = 3;
        } else if (!buildStage(level, construction, stage, error)) {
            status = 3;
        } else if (!renderSolution(stage, picture, error)) {
            status = 4;
        } else {
            continue;
        }
        std::fprintf(stderr, "spanwright-solution-pictures: %s: %s\n", path.string().c_str(), error.c_str());
    }
    // This overload does not throw, so trouble here leaves the exit status alone.
    std::filesystem::remove_all(data, ec);
    return status;
}
