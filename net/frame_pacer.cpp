/*
 * Estimates the frame rate as gathered frames over gathered time, then weighs it with the time
 * since executed().
 */
#include "net/frame_pacer.h"

#include <cmath>
#include <limits>

namespace zoka {

bool FramePacer::tick(double dt) {
    if (dt > 50) {
        mFrameCount = 1;
        m_FrameDeltaTime = dt;
    } else {
        ++mFrameCount;
        m_FrameDeltaTime += dt;
    }
    m_DeltaTime += dt;
    // No frame time yet: the rate passes neither test.
    const double rate = mFrameCount / m_FrameDeltaTime;
    const std::int64_t fps = std::isfinite(rate) ? static_cast<std::int64_t>(rate)
                                                 : std::numeric_limits<std::int64_t>::min();
    return m_DeltaTime > 1.0 || fps > 30 || (m_DeltaTime > 0.3 && fps > 15);
}

void FramePacer::done() noexcept {
    // Halving both roughly keeps the rate while older frames lose weight: 40 frames in 0.8 s
    // become 20 in 0.4 s.
    if (m_FrameDeltaTime > 0.5) {
        m_FrameDeltaTime /= 2;
        mFrameCount /= 2;
    }
}

}  // namespace zoka
