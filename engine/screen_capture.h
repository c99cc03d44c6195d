#pragma once
// What the screen shows, as far as a headless client can say: a blank
// (opaque black) frame of the screen's size, unless a test has set a frame.
// Screen reads (`Texture2::readScreen`) copy from it. Main thread only.

#include <cstdint>
#include <span>
#include <vector>

namespace zoka::engine {

class ScreenFrame {
public:
    // A frame of R, G, B, A bytes, row by row from the bottom. It is shown
    // while the screen has its size; a different size, or `clear`, brings
    // the blank frame back.
    void set(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba);
    void clear() noexcept;
    // The pixel at (x, y) of the screen as R, G, B, A bytes; (x, y) must
    // lie on the screen.
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const noexcept;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// The process-wide frame.
ScreenFrame& screenFrame();

}  // namespace zoka::engine
