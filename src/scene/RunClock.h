#pragma once
// How fast a run plays: paused or not, and its speed from x0.25 to x4. The
// clock only decides how many of the game screen's ticks a frame plays; a
// tick's physics steps and checks are the same at every speed, so a run
// ends the same way however it was watched.

enum class RunSpeed { Quarter, Half, Normal, Double, Quadruple };

class RunClock {
public:
    // Called once per game-screen tick while a run plays: how many run
    // ticks to play now (0 while paused, or while a slow speed saves up).
    int ticksDue() {
        if (paused) return 0;
        credit_ += quarters(speed);
        const int n = credit_ / 4;
        credit_ %= 4;
        return n;
    }
    // A new run starts unpaused on a whole tick; the speed carries over.
    void restart() {
        credit_ = 0;
        paused = false;
    }
    void faster() {
        if (speed != RunSpeed::Quadruple) speed = static_cast<RunSpeed>(static_cast<int>(speed) + 1);
    }
    void slower() {
        if (speed != RunSpeed::Quarter) speed = static_cast<RunSpeed>(static_cast<int>(speed) - 1);
    }
    // The speed button: x0.25, x0.5, x1, x2, x4, and round again.
    void cycle() { speed = speed == RunSpeed::Quadruple ? RunSpeed::Quarter : static_cast<RunSpeed>(static_cast<int>(speed) + 1); }
    float factor() const { return static_cast<float>(quarters(speed)) / 4.0f; }

    bool paused = false;
    RunSpeed speed = RunSpeed::Normal;

private:
    static int quarters(RunSpeed s) {
        switch (s) {
        case RunSpeed::Quarter: return 1;
        case RunSpeed::Half: return 2;
        case RunSpeed::Normal: return 4;
        case RunSpeed::Double: return 8;
        case RunSpeed::Quadruple: return 16;
        }
        return 4;
    }
    int credit_ = 0;  // quarter ticks saved up
};
