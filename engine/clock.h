#pragma once
// The engine's clocks.
//
// Frame clocks move once per frame, when the frame runner begins a frame with
// that frame's unscaled length: unscaled time and frame time, scaled time and
// frame time (unscaled times the global time scale, so a scale of 0 stops
// everything that waits on scaled time while the unscaled clocks go on), and
// the frame count. Read clocks come from a time source: the real time since
// the clock was made, a monotonic clock for debounces and retries, and the
// local wall clock in 100 ns ticks since 0001-01-01 (universal time plus the
// zone offset, which a test may set).
//
// The time source is injected: the system's for the program, a stepped one
// for tests, which moves only when the runner advances it. Accumulating
// clocks are doubles, so that long runs keep their precision.

#include <cstdint>
#include <optional>

#include "core/host_type.h"

namespace zoka::engine {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Seconds on a clock that never goes back.
    virtual double monotonicSeconds() const = 0;
    // Universal time in 100 ns ticks since 0001-01-01.
    virtual std::int64_t utcTicks() const = 0;
    // Waits until the monotonic clock reads `seconds` (the program's frame
    // pacing); a stepped source just moves there.
    virtual void sleepUntil(double seconds) = 0;
    // Moves a stepped source on by `seconds`; the system's ignores it.
    virtual void advance(double seconds) = 0;
};

class SystemTimeSource final : public TimeSource {
public:
    double monotonicSeconds() const override;
    std::int64_t utcTicks() const override;
    void sleepUntil(double seconds) override;
    void advance(double) override {}
};

class SteppedTimeSource final : public TimeSource {
public:
    // 2020-01-01 00:00:00 UTC, so that tests read the same wall clock.
    static constexpr std::int64_t kDefaultStartTicks = 637134336000000000;

    explicit SteppedTimeSource(std::int64_t startUtcTicks = kDefaultStartTicks)
        : startTicks_(startUtcTicks) {}

    double monotonicSeconds() const override { return seconds_; }
    std::int64_t utcTicks() const override;
    void sleepUntil(double seconds) override;
    void advance(double seconds) override;

private:
    std::int64_t startTicks_;
    double seconds_ = 0.0;
};

class Clock {
public:
    explicit Clock(TimeSource& source);
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    TimeSource& source() noexcept { return *source_; }

    // Scaled seconds since the first frame, and of this frame.
    double time() const noexcept { return time_; }
    double deltaTime() const noexcept { return deltaTime_; }
    double unscaledTime() const noexcept { return unscaledTime_; }
    double unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    // Frames begun so far: 1 during the first frame.
    std::int64_t frameCount() const noexcept { return frameCount_; }

    double timeScale() const noexcept { return timeScale_; }
    // A negative or non-finite scale is refused with a warning.
    void setTimeScale(double scale);

    // Frames per second the program paces to; 0 or less runs unpaced.
    int targetFrameRate() const noexcept { return targetFrameRate_; }
    void setTargetFrameRate(int fps) noexcept { targetFrameRate_ = fps; }

    double realTimeSinceStart() const;
    double monotonicSeconds() const { return source_->monotonicSeconds(); }
    std::int64_t localTicks() const;
    // A fixed offset from universal time in ticks, or the system's zone.
    void setZoneOffset(std::int64_t ticks) noexcept { zoneOffset_ = ticks; }
    void useSystemZone() noexcept { zoneOffset_.reset(); }

    // Begins a frame that lasted `unscaledSeconds` (negative or not finite
    // counts as 0).
    void beginFrame(double unscaledSeconds);

private:
    TimeSource* source_;
    double startSeconds_;
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double timeScale_ = 1.0;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    std::optional<std::int64_t> zoneOffset_;
};

// The script-facing clocks ("Time"): static members that read the running
// engine's clock.
const HostType& timeType();

}  // namespace zoka::engine
