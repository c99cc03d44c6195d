#pragma once
// RandomSource: the engine's deterministic random numbers. The same start
// state always gives the same sequence, so tests (and replays) can fix it.
//
// The generator is Marsaglia's xorshift128; a seed fills the four state
// words by the recurrence s[i+1] = 1812433253 * (s[i] ^ (s[i] >> 30)) + i + 1,
// which never leaves them all zero. Whole numbers are drawn without bias
// (draws past the last full multiple of the range are thrown away); a float
// takes the top 24 bits of a draw as an even grid over [0, 1], both ends
// included.
//
// The process-wide source (randomSource()) belongs to the main thread, as
// the rest of the engine does.

#include <array>
#include <cstdint>

#include "core/host_type.h"

namespace zoka::engine {

class RandomSource {
public:
    using State = std::array<std::uint32_t, 4>;

    // Seeded from the clock and the system's random device.
    RandomSource();
    explicit RandomSource(std::int32_t seed) { initState(seed); }

    void initState(std::int32_t seed);
    State state() const { return state_; }
    // An all-zero state would only ever give zero; it is taken as seed 0.
    void setState(const State& state);

    // from, from + 1, ..., to - 1; `from` when to <= from.
    std::int32_t range(std::int32_t from, std::int32_t to);
    // A float from `from` to `to`, both included (either order).
    float range(float from, float to);
    // A float from 0 to 1, both included.
    float value();

    std::uint32_t next();
    // The float in [0, 1] that the top 24 bits of `bits` stand for.
    static float unitOf(std::uint32_t bits);

private:
    State state_{};
};

// The process-wide source; main thread only.
RandomSource& randomSource();

// The script face of the process-wide source, the static type
// Engine.Random: Range (whole numbers and floats), value, InitState.
const HostType& randomType();

}  // namespace zoka::engine
