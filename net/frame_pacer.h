#pragma once
// The pace at which the RPC pump executes received frames, from the frame
// times it is given once a late frame: every late frame while the game runs
// above 30 frames a second (over the recent window), once 0.3 s of frame
// time has gathered above 15, and otherwise once more than a second has.

#include <cstdint>

namespace zoka {

class FramePacer {
public:
    // Counts a frame of `dt` seconds; whether frames may execute in it.
    // Call done() after deciding, whatever was decided.
    bool tick(double dt);
    // Frames executed: the gathered time starts again.
    void executed() noexcept { m_DeltaTime = 0; }
    // Halves the window once it passes half a second.
    void done() noexcept;

private:
    double m_FrameDeltaTime = 0.0;
    std::int32_t mFrameCount = 0;
    double m_DeltaTime = 0.0;
};

}  // namespace zoka
