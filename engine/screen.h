#pragma once
// Screen: the size of the screen, its orientation and the orientations it
// may turn to, how long the device may sleep, and full-screen movies.
//
// Headless, nothing is drawn or turned: the screen is 1280 x 720 pixels in
// landscape-left until a test or the program sets otherwise, and movie
// requests are recorded in order, for tests to read. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"

namespace zoka::engine {

// The four fixed orientations are numbered 1 to 4 (the rotation switches rely on it).
enum class ScreenOrientation : std::int32_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
const HostType& hostEnumType(ScreenOrientation);

// How a full-screen movie takes input.
enum class MovieControlMode : std::int32_t {
    Full = 0,
    Minimal = 1,
    CancelOnInput = 2,  // any touch ends it
    Hidden = 3,
};
const HostType& hostEnumType(MovieControlMode);

// How a full-screen movie fits the screen: at its own size, whole inside
// it, covering it, or stretched to it.
enum class MovieScalingMode : std::int32_t {
    None = 0,
    AspectFit = 1,
    AspectFill = 2,
    Fill = 3,
};
const HostType& hostEnumType(MovieScalingMode);

struct MovieRequest {
    std::u16string path;
    Color background;
    MovieControlMode mode = MovieControlMode::Full;
    MovieScalingMode scaling = MovieScalingMode::AspectFit;
};

class Screen {
public:
    // Sleep time-outs besides a number of seconds.
    static constexpr std::int32_t kNeverSleep = -1;
    static constexpr std::int32_t kSystemSleepSetting = -2;

    std::int32_t width() const noexcept { return width_; }
    std::int32_t height() const noexcept { return height_; }
    void setSize(std::int32_t width, std::int32_t height) noexcept;

    ScreenOrientation orientation() const noexcept { return orientation_; }
    void setOrientation(ScreenOrientation o) noexcept { orientation_ = o; }
    // Whether automatic rotation may turn to `o` (one of the four fixed
    // orientations; all may, at first).
    bool mayRotateTo(ScreenOrientation o) const noexcept;
    void setMayRotateTo(ScreenOrientation o, bool allowed) noexcept;

    std::int32_t sleepTimeout() const noexcept { return sleepTimeout_; }
    void setSleepTimeout(std::int32_t t) noexcept { sleepTimeout_ = t; }

    void playFullScreenMovie(std::u16string path, const Color& background, MovieControlMode mode,
                             MovieScalingMode scaling = MovieScalingMode::AspectFit);
    const std::vector<MovieRequest>& movieRequests() const noexcept { return movies_; }

private:
    static std::size_t rotationIndex(ScreenOrientation o) noexcept;

    std::int32_t width_ = 1280;
    std::int32_t height_ = 720;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    bool mayRotate_[4] = {true, true, true, true};
    std::int32_t sleepTimeout_ = kSystemSleepSetting;
    std::vector<MovieRequest> movies_;
};

// The process-wide screen.
Screen& screen();

// The script face of the process-wide screen, the static type Engine.Screen:
// width, height, orientation, the four autorotateTo... switches,
// sleepTimeout and the constants NeverSleep and SystemSetting.
const HostType& screenType();
// The handheld movie player, the static type Engine.MoviePlayer:
// PlayFullScreenMovie (path, background, control mode, scaling mode, the
// last two optional), recorded by the process-wide screen.
const HostType& moviePlayerType();

}  // namespace zoka::engine
