#include "SimJobs.h"

#include <cinttypes>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "LevelSite.h"
#include "engine/numbers.h"
#include "level/LevelCheck.h"

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

} // namespace

bool parseDecimalInt(const char* text, long min, long max, long& out) {
    long v = 0;
    if (!text || !engine::numbers::wholeDecimal(text, v) || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseSeconds(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double v = engine::numbers::toDouble(text, &end);
    // Written so that "nan" fails too.
    if (end == text || *end != '\0' || !(v > 0 && v <= 3600)) return false;
    out = v;
    return true;
}

bool parsePlayJob(const std::string& line, PlayJob& job, std::string& error) {
    const std::vector<std::string> f = fields(line);
    if (f.size() < 2 || f.size() > 3) {
        error = "a job is LEVEL CONSTRUCTION [SECONDS]";
        return false;
    }
    long level = 0;
    if (!parseDecimalInt(f[0].c_str(), 1, 50, level)) {
        error = "level \"" + f[0] + "\" is not a whole number from 1 to 50";
        return false;
    }
    job.level = static_cast<int>(level);
    job.construction = f[1];
    job.seconds = kDefaultRunSeconds;
    if (f.size() == 3 && !parseSeconds(f[2].c_str(), job.seconds)) {
        error = "seconds \"" + f[2] + "\" is not a number between 0 and 3600";
        return false;
    }
    return true;
}

std::string playJobText(const PlayJob& job) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.17g", job.seconds);
    return "play " + std::to_string(job.level) + " " + job.construction + " " + seconds;
}

std::string batchLineJobText(const std::string& line) { return "play " + line; }

std::string checkJobText(int level, const std::string& solutionsFolder) {
    return "check " + std::to_string(level) + " " + solutionsFolder;
}

std::string siteJobText(int level) { return "site " + std::to_string(level); }

std::string playSimJob(const std::string& job) {
    if (job.rfind("site ", 0) == 0) return describeSite(std::atoi(job.c_str() + 5));
    if (job.rfind("check ", 0) == 0) {
        std::istringstream in(job.substr(6));
        int level = 0;
        in >> level;
        std::string folder;
        std::getline(in >> std::ws, folder);
        const LevelCheckResult r = checkLevel(level, folder);
        std::string out = std::to_string(r.problems.size()) + "\n" + levelCheckLine(r) + "\n";
        for (const std::string& p : r.problems) out += "    " + p + "\n";
        return out;
    }
    if (job.rfind("play ", 0) != 0) return "error unknown job";
    PlayJob play;
    std::string error;
    if (!parsePlayJob(job.substr(5), play, error)) return "error " + error;
    LevelRunResult r;
    if (!runLevel(play.level, play.construction, play.seconds, r, error)) return "error " + error;
    char buf[256];
    // The peak force as its bits, so it comes back exactly.
    std::uint32_t peak = 0;
    std::memcpy(&peak, &r.peakJointForce, sizeof peak);
    std::snprintf(buf, sizeof buf, "ok %d %d %d %ld %" PRIu32 " %d %d %d", static_cast<int>(r.outcome), r.stars,
                  r.beamsUsed, r.frames, peak, r.jointsBroken, r.vehiclesFinished, r.vehicles);
    return buf;
}

bool readRunResult(const std::string& text, LevelRunResult& r, std::string& error) {
    if (text.rfind("error ", 0) == 0) {
        error = text.substr(6);
        return false;
    }
    int outcome = 0;
    std::uint32_t peak = 0;
    r = LevelRunResult{};
    if (std::sscanf(text.c_str(), "ok %d %d %d %ld %" SCNu32 " %d %d %d", &outcome, &r.stars, &r.beamsUsed, &r.frames, &peak,
                    &r.jointsBroken, &r.vehiclesFinished, &r.vehicles) != 8 ||
        outcome < 0 || outcome > static_cast<int>(LevelRunResult::Outcome::Timeout)) {
        error = "a worker's result could not be read";
        return false;
    }
    r.outcome = static_cast<LevelRunResult::Outcome>(outcome);
    std::memcpy(&r.peakJointForce, &peak, sizeof peak);
    r.simulatedSeconds = r.frames / 60.0;
    return true;
}

bool readCheckResult(const std::string& text, std::string& lines, int& broken) {
    const size_t eol = text.find('\n');
    if (eol == std::string::npos) return false;
    broken = std::atoi(text.c_str());
    lines = text.substr(eol + 1);
    return true;
}

std::string runJsonLine(int level, const LevelRunResult& r) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"level\": %d, \"outcome\": \"%s\", \"stars\": %d, \"beams_used\": %d, "
                  "\"simulated_seconds\": %.3f, \"peak_joint_force\": %.2f, \"joints_broken\": %d, "
                  "\"vehicles_finished\": %d, \"vehicles\": %d}",
                  level, outcomeName(r.outcome), r.stars, r.beamsUsed, r.simulatedSeconds, r.peakJointForce,
                  r.jointsBroken, r.vehiclesFinished, r.vehicles);
    return buf;
}

std::string errorJsonLine(long lineNumber, const std::string& error) {
    return "{\"line\": " + std::to_string(lineNumber) + ", \"error\": " + jsonString(error) + "}";
}
