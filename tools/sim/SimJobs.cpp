/*
 * Turns job texts into played work on the worker's side, and result texts back into structures and
 * JSON lines on the caller's side. playSimJob picks the work by the job's first word. A played run
 * goes back as "ok", nine numbers, " | " and the break records, and readRunResult takes these
 * apart in the same order. Nothing in the text names its fields, so each writer here and its
 * reader must change together. A run that could not be played goes back as a text starting with
 * "error ", with the reason after it.
 */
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

// The --json record of what gave way; null when nothing did.
std::string pinBreakJson(const PinBreak& b) {
    if (!b.happened) return "null";
    char text[320];
    std::snprintf(text, sizeof text,
                  "{\"kind\": \"%s\", \"x\": %.2f, \"y\": %.2f, \"seconds\": %.2f, \"step\": %ld, "
                  "\"force\": %.2f, \"limit\": %.2f, \"pulled_apart\": %s, \"stretch\": %.2f}",
                  pinKindName(b).c_str(), b.point.x, b.point.y, b.when.seconds, b.when.step, b.force, b.limit,
                  b.pulledApart ? "true" : "false", b.stretch);
    return text;
}

std::string hitchBreakJson(const HitchBreak& b) {
    if (!b.happened) return "null";
    char text[200];
    std::snprintf(text, sizeof text,
                  "{\"x\": %.2f, \"y\": %.2f, \"seconds\": %.2f, \"step\": %ld, \"force\": %.2f, \"limit\": %.2f}",
                  b.at.x, b.at.y, b.when.seconds, b.when.step, b.force, b.limit);
    return text;
}

std::string fallJson(const VehicleFall& f) {
    if (!f.happened) return "null";
    char text[160];
    std::snprintf(text, sizeof text, "{\"x\": %.2f, \"y\": %.2f, \"seconds\": %.2f, \"step\": %ld}", f.at.x,
                  f.at.y, f.when.seconds, f.when.step);
    return text;
}

// What gave way travels from a worker in hexadecimal floating point, so it
// comes back to the last bit.
std::string breakRecordsText(const LevelRunResult& r) {
    const PinBreak& p = r.firstBreak;
    const HitchBreak& h = r.firstHitchBreak;
    const VehicleFall& f = r.fall;
    std::ostringstream out;
    // hexfloat changes only the floating-point values; the whole numbers and flags stay decimal,
    // which is why the reader needs two ways of reading. The words carry no names, so their order
    // here is the format.
    out << std::hexfloat << r.steps << ' ' << p.happened << ' ' << static_cast<int>(p.sideA) << ' '
        << static_cast<int>(p.sideB) << ' ' << p.point.x << ' ' << p.point.y << ' ' << p.brokeAt.x << ' '
        << p.brokeAt.y << ' ' << p.when.step << ' ' << p.when.seconds << ' ' << p.force << ' ' << p.limit << ' '
        << p.pulledApart << ' ' << p.stretch << ' ' << p.stretchLimit << ' ' << h.happened << ' ' << h.at.x << ' '
        << h.at.y << ' ' << h.when.step << ' ' << h.when.seconds << ' ' << h.force << ' ' << h.limit << ' '
        << f.happened << ' ' << f.at.x << ' ' << f.at.y << ' ' << f.when.step << ' ' << f.when.seconds;
    return out.str();
}

// Hexadecimal floats are read with strtod: streams do not read them back everywhere.
bool readBreakRecords(std::istringstream& in, LevelRunResult& r) {
    std::vector<std::string> f;
    for (std::string word; in >> word;) f.push_back(word);
    // One step count, 14 words for the pin, 7 for the hitch and 5 for the fall make 27. The
    // readers below index the list without a bounds test of their own, so a field added to the
    // text must change this number too.
    if (f.size() != 27) return false;
    size_t i = 0;
    // Both readers advance the same index, so each call uses up one word and the order of the
    // assignments below has to match the order of writing.
    auto real = [&f, &i]() { return std::strtod(f[i++].c_str(), nullptr); };
    auto whole = [&f, &i]() { return std::strtol(f[i++].c_str(), nullptr, 10); };
    auto flt = [&real]() { return static_cast<float>(real()); };
    // A number outside WoodObject to GroundObject reads as WoodObject, so the cast is made only
    // for values within that range.
    auto side = [&whole]() {
        const long v = whole();
        return v >= WoodObject && v <= GroundObject ? static_cast<ObjectType>(v) : WoodObject;
    };
    r.steps = whole();
    PinBreak& p = r.firstBreak;
    p.happened = whole() != 0;
    p.sideA = side();
    p.sideB = side();
    p.point.x = flt();
    p.point.y = flt();
    p.brokeAt.x = flt();
    p.brokeAt.y = flt();
    p.when.step = whole();
    p.when.seconds = real();
    p.force = flt();
    p.limit = flt();
    p.pulledApart = whole() != 0;
    p.stretch = flt();
    p.stretchLimit = flt();
    HitchBreak& h = r.firstHitchBreak;
    h.happened = whole() != 0;
    h.at.x = flt();
    h.at.y = flt();
    h.when.step = whole();
    h.when.seconds = real();
    h.force = flt();
    h.limit = flt();
    VehicleFall& v = r.fall;
    v.happened = whole() != 0;
    v.at.x = flt();
    v.at.y = flt();
    v.when.step = whole();
    v.when.seconds = real();
    return true;
}

// Runs of blanks give no empty field, and a blank line gives an empty list. A field can therefore
// never hold a blank itself.
std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

} // namespace

// A null text is refused like a malformed one, so an option's missing value can be passed straight
// in. The out value changes only on success.
bool parseDecimalInt(const char* text, long min, long max, long& out) {
    long v = 0;
    if (!text || !engine::numbers::wholeDecimal(text, v) || v < min || v > max) return false;
    out = v;
    return true;
}

// The number must use up the whole text, so "30s" fails although it starts well. As above, out
// keeps its old value on failure.
bool parseSeconds(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double v = engine::numbers::toDouble(text, &end);
    // Written so that "nan" fails too.
    if (end == text || *end != '\0' || !(v > 0 && v <= 3600)) return false;
    out = v;
    return true;
}

// The job is filled in as the fields are read: when only SECONDS is bad, level and construction
// are already set. Use the job only after a true result.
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
    // Set before the optional field is looked at, so a job object used a second time does not keep
    // the seconds of its last line.
    job.seconds = kDefaultRunSeconds;
    if (f.size() == 3 && !parseSeconds(f[2].c_str(), job.seconds)) {
        error = "seconds \"" + f[2] + "\" is not a number between 0 and 3600";
        return false;
    }
    return true;
}

std::string playJobText(const PlayJob& job) {
    char seconds[32];
    // Seventeen significant digits are enough to tell any two doubles apart, so the worker plays
    // the same limit the caller held; 0.1 goes out as 0.10000000000000001.
    std::snprintf(seconds, sizeof seconds, "%.17g", job.seconds);
    return "play " + std::to_string(job.level) + " " + job.construction + " " + seconds;
}

std::string batchLineJobText(const std::string& line) { return "play " + line; }

// The folder goes last because the worker takes all the rest of the line as its name.
std::string checkJobText(int level, const std::string& solutionsFolder) {
    return "check " + std::to_string(level) + " " + solutionsFolder;
}

std::string siteJobText(int level) { return "site " + std::to_string(level); }

std::string playSimJob(const std::string& job) {
    // rfind with position 0 can match only at the start, so it serves as a prefix test that does
    // not search the whole text. The 5 skips "site ".
    if (job.rfind("site ", 0) == 0) return describeSite(std::atoi(job.c_str() + 5));
    if (job.rfind("check ", 0) == 0) {
        std::istringstream in(job.substr(6));
        int level = 0;
        in >> level;
        std::string folder;
        // ws skips the blank after the level, and getline takes the rest, so a folder such as "my
        // levels/refs" arrives whole where >> would stop at "my".
        std::getline(in >> std::ws, folder);
        const LevelCheckResult r = checkLevel(level, folder);
        // The count has a line to itself, ahead of what is to be printed. Two broken rules give
        // "2", the level's line, and two indented lines.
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
    // The peak force and load as their bits, so they come back exactly.
    std::uint32_t peak = 0, load = 0;
    // Copying the bytes keeps the exact float while the text stays a plain whole number: 1.0f
    // travels as 1065353216.
    std::memcpy(&peak, &r.peakJointForce, sizeof peak);
    std::memcpy(&load, &r.peakPinLoad, sizeof load);
    std::snprintf(buf, sizeof buf, "ok %d %d %d %ld %" PRIu32 " %" PRIu32 " %d %d %d | ", static_cast<int>(r.outcome),
                  r.stars, r.beamsUsed, r.frames, peak, load, r.jointsBroken, r.vehiclesFinished, r.vehicles);
    return buf + breakRecordsText(r);
}

// False covers both a job the worker refused, with its own reason passed on, and a text that does
// not fit the format.
bool readRunResult(const std::string& text, LevelRunResult& r, std::string& error) {
    if (text.rfind("error ", 0) == 0) {
        error = text.substr(6);
        return false;
    }
    int outcome = 0;
    std::uint32_t peak = 0, load = 0;
    // Clears whatever an earlier result left in the caller's object before the fields are filled.
    r = LevelRunResult{};
    // sscanf returns how many values it converted, so anything but 9 means a cut or foreign text.
    // The outcome is tested as an int before it is cast below; Timeout is the upper bound, so an
    // outcome placed after it in the enum would be refused here.
    if (std::sscanf(text.c_str(), "ok %d %d %d %ld %" SCNu32 " %" SCNu32 " %d %d %d", &outcome, &r.stars, &r.beamsUsed,
                    &r.frames, &peak, &load, &r.jointsBroken, &r.vehiclesFinished, &r.vehicles) != 9 ||
        outcome < 0 || outcome > static_cast<int>(LevelRunResult::Outcome::Timeout)) {
        error = "a worker's result could not be read";
        return false;
    }
    // Without the bar the rest is empty, readBreakRecords counts no words, and the text is refused
    // there.
    const size_t bar = text.find(" | ");
    std::istringstream rest(bar == std::string::npos ? std::string() : text.substr(bar + 3));
    if (!readBreakRecords(rest, r)) {
        error = "a worker's result could not be read";
        return false;
    }
    r.outcome = static_cast<LevelRunResult::Outcome>(outcome);
    std::memcpy(&r.peakJointForce, &peak, sizeof peak);
    std::memcpy(&r.peakPinLoad, &load, sizeof load);
    // Not sent but worked out from the frames, at 60 a second: 90 frames are 1.5 s.
    r.simulatedSeconds = r.frames / 60.0;
    return true;
}

// atoi stops at the first line break, so it sees only the count; everything after that break is
// kept as it is, ready to print.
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
                  "\"simulated_seconds\": %.3f, \"peak_joint_force\": %.2f, \"peak_pin_load\": %.3f, "
                  "\"joints_broken\": %d, \"vehicles_finished\": %d, \"vehicles\": %d, \"steps\": %ld, "
                  "\"first_break\": ",
                  level, outcomeName(r.outcome), r.stars, r.beamsUsed, r.simulatedSeconds, r.peakJointForce,
                  r.peakPinLoad, r.jointsBroken, r.vehiclesFinished, r.vehicles, r.steps);
    // The three records are appended as strings, each an object or null, so buf has to hold only
    // the fixed part. The last piece closes the outer brace.
    return buf + pinBreakJson(r.firstBreak) + ", \"first_hitch_break\": " + hitchBreakJson(r.firstHitchBreak) +
           ", \"fall\": " + fallJson(r.fall) + "}";
}

// The reasons made by parsePlayJob put quotes round the bad field, and that field is the user's
// own text, so the message has to be escaped to stay valid JSON.
std::string errorJsonLine(long lineNumber, const std::string& error) {
    return "{\"line\": " + std::to_string(lineNumber) + ", \"error\": " + jsonString(error) + "}";
}
