/*
 * Holds the state of one process-wide screen and gives scripts two static types that work on it.
 * Script getters and setters go through screen(), so scripts and engine code see the same object.
 * Setting a size, orientation, switch or time-out only stores the value, and playing a movie only
 * appends a request to a list. Each descriptor is a function-local static, built on the first call
 * and shared by later ones.
 */
#include "engine/screen.h"

#include "core/binder.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"

namespace zoka::engine {
namespace {

// The orientation is a template argument, so the two lambdas need no capture and each
// instantiation works on its own switch. With LandscapeLeft (3), both reach mayRotate_[2].
template <ScreenOrientation O>
void bindRotationSwitch(TypeBuilder<Object>& b, std::u16string_view name) {
    b.staticProperty(
        name, [] { return screen().mayRotateTo(O); },
        [](bool allowed) { screen().setMayRotateTo(O, allowed); });
}

void bindScreen(TypeBuilder<Object>& b) {
    // Screen does no locking of its own, so script access is tied to the main thread by this
    // guard.
    b.guard(&requireMainThread);
    b.staticProperty(u"width", [] { return screen().width(); })
        .staticProperty(u"height", [] { return screen().height(); })
        .staticProperty(
            u"orientation", [] { return screen().orientation(); },
            [](ScreenOrientation o) { screen().setOrientation(o); })
        .staticProperty(
            u"sleepTimeout", [] { return screen().sleepTimeout(); },
            [](std::int32_t t) { screen().setSleepTimeout(t); })
        .staticField(u"NeverSleep", &Screen::kNeverSleep)
        .staticField(u"SystemSetting", &Screen::kSystemSleepSetting);
    bindRotationSwitch<ScreenOrientation::Portrait>(b, u"autorotateToPortrait");
    bindRotationSwitch<ScreenOrientation::PortraitUpsideDown>(b, u"autorotateToPortraitUpsideDown");
    bindRotationSwitch<ScreenOrientation::LandscapeLeft>(b, u"autorotateToLandscapeLeft");
    bindRotationSwitch<ScreenOrientation::LandscapeRight>(b, u"autorotateToLandscapeRight");
}

void bindMoviePlayer(TypeBuilder<Object>& b) {
    b.guard(&requireMainThread);
    // Path and background have no default. The other two fall back to Full (0) and AspectFit (1),
    // the same values a fresh MovieRequest has; the numbers here must stay equal to the
    // enumerators.
    b.staticMethod(u"PlayFullScreenMovie",
                   [](std::u16string_view path, const Color& background, MovieControlMode mode,
                      MovieScalingMode scaling) {
                       // The request outlives this call, so the viewed path is copied into a
                       // string of its own.
                       screen().playFullScreenMovie(std::u16string(path), background, mode,
                                                    scaling);
                   })
        .arg(u"path")
        .arg(u"bgColor")
        .arg(u"controlMode", Var::enumValue(hostEnumType(MovieControlMode::Full), 0))
        .arg(u"scalingMode", Var::enumValue(hostEnumType(MovieScalingMode::AspectFit), 1));
}

}  // namespace

// The size also decides whether a captured frame is shown: ScreenFrame::pixel compares its own
// size with this one at each read.
void Screen::setSize(std::int32_t width, std::int32_t height) noexcept {
    width_ = width;
    height_ = height;
}

// Portrait (1) to LandscapeRight (4) sit at 0 to 3; AutoRotation has no switch.
std::size_t Screen::rotationIndex(ScreenOrientation o) noexcept {
    // The subtraction is unsigned, so a value of 0 wraps to the largest size_t. One upper bound
    // check in the callers therefore catches values on both sides of the range.
    return static_cast<std::size_t>(o) - 1;
}

// False for anything but the four fixed orientations. AutoRotation (5) gives index 4, which fails
// the bound check before the array is read.
bool Screen::mayRotateTo(ScreenOrientation o) const noexcept {
    const std::size_t i = rotationIndex(o);
    return i < std::size(mayRotate_) && mayRotate_[i];
}

// A value without a switch is ignored. Forbidding the orientation the screen is in leaves
// orientation_ as it is.
void Screen::setMayRotateTo(ScreenOrientation o, bool allowed) noexcept {
    const std::size_t i = rotationIndex(o);
    if (i < std::size(mayRotate_)) mayRotate_[i] = allowed;
}

void Screen::playFullScreenMovie(std::u16string path, const Color& background,
                                 MovieControlMode mode, MovieScalingMode scaling) {
    // The braces fill MovieRequest by position, so their order must follow its fields.
    movies_.push_back({std::move(path), background, mode, scaling});
}

Screen& screen() {
    // Made on the first call, so it exists in time even for a caller that runs during static
    // initialization.
    static Screen s;
    return s;
}

// The unnamed parameter only selects the overload. The names are paired with enumerators one by
// one because the numbering starts at 1, so a position in a plain list would not equal the value.
const HostType& hostEnumType(ScreenOrientation) {
    static const HostType type = describe<ScreenOrientation>(
        u"Engine", u"ScreenOrientation", [](TypeBuilder<ScreenOrientation>& b) {
            b.value(u"Portrait", ScreenOrientation::Portrait)
                .value(u"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown)
                .value(u"LandscapeLeft", ScreenOrientation::LandscapeLeft)
                .value(u"LandscapeRight", ScreenOrientation::LandscapeRight)
                .value(u"AutoRotation", ScreenOrientation::AutoRotation);
        });
    return type;
}

namespace {

// These names stand in enumerator order, counted from 0: index 2 is CancelOnInput = 2. Reordering
// the enum means reordering the table with it.
constexpr std::u16string_view kMovieControlModeNames[] = {u"Full", u"Minimal", u"CancelOnInput",
                                                          u"Hidden"};
constexpr std::u16string_view kMovieScalingModeNames[] = {u"None", u"AspectFit", u"AspectFill",
                                                          u"Fill"};

}  // namespace

const HostType& hostEnumType(MovieControlMode) {
    static const HostType type =
        describeEnum<MovieControlMode, kMovieControlModeNames>(u"Engine", u"MovieControlMode");
    return type;
}

const HostType& hostEnumType(MovieScalingMode) {
    static const HostType type =
        describeEnum<MovieScalingMode, kMovieScalingModeNames>(u"Engine", u"MovieScalingMode");
    return type;
}

// Marked Abstract, as the type has static members only and no instance to make.
const HostType& moviePlayerType() {
    static const HostType type =
        describe<Object>(u"Engine", u"MoviePlayer", &bindMoviePlayer, TypeFlags::Abstract);
    return type;
}

const HostType& screenType() {
    static const HostType type =
        describe<Object>(u"Engine", u"Screen", &bindScreen, TypeFlags::Abstract);
    return type;
}

// The empty braces give the value 0, which is no orientation at all; the argument is there only to
// pick the overload.
ZOKA_DESCRIBE_AT_START(hostEnumType(ScreenOrientation{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(MovieControlMode{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(MovieScalingMode{}))
ZOKA_DESCRIBE_AT_START(moviePlayerType())
ZOKA_DESCRIBE_AT_START(screenType())

}  // namespace zoka::engine
