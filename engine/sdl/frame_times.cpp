/*
 * Collects step, draw and frame-to-frame times when SPANWRIGHT_FRAME_TIMES is set, and prints one
 * summary line to stderr per full batch.
 */
#include "engine/sdl/frame_times.h"

#include "engine/numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace engine::sdl {
namespace {

// "0.31 ms (95% under 0.52)" for times in seconds.
std::string summary(std::vector<double> v) {
    // Takes its own copy because nth_element reorders it.
    if (v.empty()) return "-";
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    // The index is capped at the last element: 100 samples use index 95, and a single one uses 0.
    const size_t at = std::min(v.size() - 1, v.size() * 95 / 100);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ms (95%% under %.2f)", mean * 1000.0, v[at] * 1000.0);
    return text;
}

} // namespace

FrameTimes::FrameTimes() {
    const char* want = std::getenv("SPANWRIGHT_FRAME_TIMES");
    long frames = 0;
    // Unset, unparsable or below 1 leaves measuring off, and add() then returns at once.
    if (!want || !engine::numbers::wholeDecimal(want, frames) || frames < 1) return;
    on_ = true;
    // A value of 1 only switches measuring on and keeps the default batch size.
    if (frames > 1) framesPerLine_ = static_cast<size_t>(frames);
}

void FrameTimes::add(double step, double draw, double sincePrevious) {
    if (!on_) return;
    step_.push_back(step);
    draw_.push_back(draw);
    interval_.push_back(sincePrevious);
    if (step_.size() < framesPerLine_) return;
    std::fprintf(stderr, "spanwright: %s\n", line().c_str());
    step_.clear();
    draw_.clear();
    interval_.clear();
}

std::string FrameTimes::line() const {
    return std::to_string(step_.size()) + " frames: step " + summary(step_) + ", draw " + summary(draw_) +
           ", a frame every " + summary(interval_);
}

} // namespace engine::sdl
