/*
 * Keeps one process-wide frame of pixels and answers pixel reads from it, or with opaque black
 * when no frame of the screen's size is set.
 */
#include "engine/screen_capture.h"

#include "core/exception.h"
#include "engine/screen.h"

namespace zoka::engine {

void ScreenFrame::set(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba) {
    // Each factor is widened before multiplying, so the product is not formed in 32 bits. A 2 x 2
    // frame needs 16 bytes.
    if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        throwArgumentError(ErrorKind::Argument, u"the bytes do not fill the frame", u"rgba");
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

void ScreenFrame::clear() noexcept {
    width_ = height_ = 0;
    rgba_.clear();
}

const std::uint8_t* ScreenFrame::pixel(std::int32_t x, std::int32_t y) const noexcept {
    static constexpr std::uint8_t kBlank[4] = {0, 0, 0, 255};
    if (rgba_.empty() || width_ != screen().width() || height_ != screen().height()) return kBlank;
    // In a frame 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return rgba_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
}

ScreenFrame& screenFrame() {
    static ScreenFrame frame;
    return frame;
}

}  // namespace zoka::engine
