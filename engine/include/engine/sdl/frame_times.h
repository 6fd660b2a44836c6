#pragma once
// Where the frames' time goes, to compare one build of the game with
// another on the same screen: the game's step (input, actions, physics),
// drawing the picture (the draw calls, on the game's thread) and the time
// from one frame to the next. Kept only when SPANWRIGHT_FRAME_TIMES is set
// (to a number of frames, or 1 for 600): every so many frames a line on
// stderr gives the means and the 95th percentiles.

#include <string>
#include <vector>

namespace engine::sdl {

class FrameTimes {
public:
    static constexpr size_t kDefaultFramesPerLine = 600;

    // On when the environment asks for it.
    FrameTimes();
    bool on() const { return on_; }

    // One frame, in seconds.
    void add(double step, double draw, double sincePrevious);

    // The line for the frames so far, e.g. "600 frames: step 0.31 ms
    // (95% under 0.52), draw 1.20 ms (95% under 1.61), a frame every 16.7 ms
    // (95% under 17.1)".
    std::string line() const;

private:
    bool on_ = false;
    size_t framesPerLine_ = kDefaultFramesPerLine;
    std::vector<double> step_, draw_, interval_;
};

} // namespace engine::sdl
