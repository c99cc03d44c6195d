/*
 * Seeds and steps a four-word state and maps its raw draws to integers and floats. Each number
 * comes through next(), so the order and number of calls decide what a seed produces.
 */
#include "engine/random_source.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "core/binder.h"
#include "engine/engine.h"

namespace zoka::engine {

RandomSource::RandomSource() {
    std::random_device device;
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    initState(static_cast<std::int32_t>(device() ^ static_cast<std::uint32_t>(clock)));
}

void RandomSource::initState(std::int32_t seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    for (std::uint32_t i = 0; i < state_.size(); ++i) {
        // The seed itself is the first word: seed 0 gives 0, 1, 1812433255 and so on. Unsigned
        // arithmetic makes overflow wrap.
        state_[i] = s;
        s = 1812433253u * (s ^ (s >> 30)) + i + 1;
    }
}

void RandomSource::setState(const State& state) {
    if (state == State{}) {
        initState(0);
    } else {
        state_ = state;
    }
}

std::uint32_t RandomSource::next() {
    // Has to read state_[0] before the shift below overwrites it. State (1, 0, 0, 0) gives t =
    // 2049 and returns 2057.
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

std::int32_t RandomSource::range(std::int32_t from, std::int32_t to) {
    // An empty range uses up no draw.
    if (to <= from) return from;
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{to} - from);
    // For a span of 10 the limit is 4294967290, so the top six draws are repeated. More than half
    // of all draws are kept for any span, so the loop ends quickly.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw = next();
    while (draw >= limit) draw = next();
    return static_cast<std::int32_t>(from + static_cast<std::int64_t>(draw % span));
}

float RandomSource::unitOf(std::uint32_t bits) {
    constexpr std::uint32_t kTop = (1u << 24) - 1;
    // Both numbers fit a float exactly, so 24 one bits give exactly 1.
    return static_cast<float>(bits >> 8) / static_cast<float>(kTop);
}

float RandomSource::range(float from, float to) {
    const float u = unitOf(next());
    // from + (to - from) can miss `to` by rounding, so the top draw returns it directly.
    if (u >= 1.0f) return to;
    // Rounding must not carry the sum past either end.
    return std::clamp(from + (to - from) * u, std::min(from, to), std::max(from, to));
}

float RandomSource::value() {
    return unitOf(next());
}

RandomSource& randomSource() {
    // Seeded on the first call; later calls share its state without a lock.
    static RandomSource source;
    return source;
}

const HostType& randomType() {
    static const HostType type = describe<Object>(
        u"Engine", u"Random",
        [](TypeBuilder<Object>& b) {
            b.guard(&requireMainThread);
            b.staticMethod(u"Range", [](std::int32_t from,
                                        std::int32_t to) { return randomSource().range(from, to); })
                .args(u"minInclusive", u"maxExclusive")
                .staticMethod(u"Range",
                              [](float from, float to) { return randomSource().range(from, to); })
                .args(u"minInclusive", u"maxInclusive")
                .staticProperty(u"value", [] { return randomSource().value(); })
                .staticMethod(u"InitState",
                              [](std::int32_t seed) { randomSource().initState(seed); })
                .arg(u"seed");
        },
        TypeFlags::Abstract);
    return type;
}

}  // namespace zoka::engine
