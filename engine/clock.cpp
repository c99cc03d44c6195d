/*
 * Keeps frame time by adding up the lengths passed to beginFrame, and derives real and wall time
 * from a time source on demand. The two kinds are independent: frame times stand still between
 * frames, while the others follow the source at each call. Scripts read the running engine's clock
 * through static properties.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "core/binder.h"
#include "core/time_zone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

constexpr double kTicksPerSecond = 1e7;

}  // namespace

double SystemTimeSource::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemTimeSource::utcTicks() const {
    return dates::utcNowTicks();
}

void SystemTimeSource::sleepUntil(double seconds) {
    // A moment already past gives a negative wait, and the call returns at once.
    const double wait = seconds - monotonicSeconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

std::int64_t SteppedTimeSource::utcTicks() const {
    // Wall time follows the stepped seconds: after 0.5 seconds it is 5000000 ticks past the start.
    // Rounding keeps a product that falls just under a whole tick from losing it.
    return startTicks_ + std::llround(seconds_ * kTicksPerSecond);
}

void SteppedTimeSource::sleepUntil(double seconds) {
    // A target in the past is ignored, which keeps the monotonic clock from going back.
    if (seconds > seconds_) seconds_ = seconds;
}

void SteppedTimeSource::advance(double seconds) {
    if (seconds > 0) seconds_ += seconds;
}

// The source is held by pointer and not owned, so it must outlive the clock.
Clock::Clock(TimeSource& source) : source_(&source), startSeconds_(source.monotonicSeconds()) {}

void Clock::setTimeScale(double scale) {
    // The previous scale stays in force after a refusal. A NaN or negative scale would otherwise
    // spoil the running sum in time_.
    if (!std::isfinite(scale) || scale < 0) {
        writeLog(LogSeverity::Warning, std::string(msg::kTimeScaleRefused) + std::to_string(scale));
        return;
    }
    timeScale_ = scale;
}

double Clock::realTimeSinceStart() const {
    return source_->monotonicSeconds() - startSeconds_;
}

std::int64_t Clock::localTicks() const {
    // Read once, so that the zone offset is looked up for the same instant it is added to.
    const std::int64_t utc = source_->utcTicks();
    // The test is whether an offset was set, not its value, so a fixed offset of 0 means universal
    // time, not the system's zone.
    return utc + (zoneOffset_ ? *zoneOffset_ : dates::localOffsetAt(utc));
}

void Clock::beginFrame(double unscaledSeconds) {
    const double dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0.0;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // The scale is applied here only, so a change made during a frame shows from the next
    // beginFrame. A frame of 0.02 seconds at scale 0.5 adds 0.02 to the unscaled time and 0.01 to
    // the scaled one.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
}

namespace {

Clock& runningClock() {
    return Engine::running().clock();
}

void bindTime(TypeBuilder<Object>& b) {
    // Clock has no lock, hence the main-thread guard. Values are narrowed to float only on the way
    // out; the sums stay in double.
    b.guard(&requireMainThread)
        .staticProperty(u"time", [] { return static_cast<float>(runningClock().time()); })
        .staticProperty(u"deltaTime", [] { return static_cast<float>(runningClock().deltaTime()); })
        .staticProperty(u"unscaledTime",
                        [] { return static_cast<float>(runningClock().unscaledTime()); })
        .staticProperty(u"unscaledDeltaTime",
                        [] { return static_cast<float>(runningClock().unscaledDeltaTime()); })
        .staticProperty(u"realTimeSinceStart",
                        [] { return static_cast<float>(runningClock().realTimeSinceStart()); })
        .staticProperty(u"frameCount",
                        [] { return static_cast<std::int32_t>(runningClock().frameCount()); })
        .staticProperty(
            u"timeScale", [] { return static_cast<float>(runningClock().timeScale()); },
            [](float scale) { runningClock().setTimeScale(scale); })
        .staticProperty(
            u"targetFrameRate",
            [] { return static_cast<std::int32_t>(runningClock().targetFrameRate()); },
            [](std::int32_t fps) { runningClock().setTargetFrameRate(fps); });
}

}  // namespace

const HostType& timeType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Time", &bindTime, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(timeType())

}  // namespace zoka::engine
