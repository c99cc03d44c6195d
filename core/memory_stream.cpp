/*
 * Keeps a stream as one vector of bytes and one position, and describes the class to the host with
 * Position, Length and ToArray. Reads and writes move the same position, so bytes just written can
 * be read back only after it is set back. Moving the position never resizes the buffer; a write
 * past the end does.
 */
#include "core/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "core/array.h"
#include "core/binder.h"
#include "core/messages.h"

namespace zoka {
namespace {

// Copies the whole buffer, whatever the position is.
Ref<Array> toByteArray(const MemoryStream& s) {
    Ref<Array> a = Array::make(*types::scalar(Kind::Byte), s.length());
    for (std::size_t i = 0; i < s.length(); ++i)
        a->set(static_cast<std::int64_t>(i), Var(s.buffer()[i]));
    return a;
}

void bindMemoryStream(TypeBuilder<MemoryStream>& b) {
    b.ctor<>()
        .property(
            u"Position",
            [](const MemoryStream& s) { return static_cast<std::int64_t>(s.position()); },
            [](MemoryStream& s, std::int64_t position) {
                if (position < 0)
                    throwArgumentError(ErrorKind::ArgumentOutOfRange,
                                       core::msg::kPositionOutOfRange, u"value");
                s.setPosition(static_cast<std::uint64_t>(position));
            })
        .arg(u"value")
        .property(u"Length",
                  [](const MemoryStream& s) { return static_cast<std::int64_t>(s.length()); })
        .method(u"ToArray", &toByteArray);
}

}  // namespace

const HostType& MemoryStream::staticType() {
    static const HostType type =
        describe<MemoryStream>(u"System.IO", u"MemoryStream", &bindMemoryStream);
    return type;
}

void MemoryStream::write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    // Subtracting from the cap cannot wrap, as adding to the position could. The check precedes
    // any change, so a write refused here leaves the stream as it was.
    if (bytes.size() > kMaxLength - std::min(position_, kMaxLength))
        throwError(ErrorKind::SystemException, core::msg::kStreamTooLong);
    const std::size_t end = position_ + bytes.size();
    if (end > bytes_.size()) bytes_.resize(end);  // zero-fills a gap before the position
    // With 2 bytes held and position 5, writing 3 makes the length 8, with zeros at 2 to 4.
    std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = end;
}

std::size_t MemoryStream::read(std::span<std::uint8_t> out) noexcept {
    const std::size_t n = std::min(out.size(), remaining());
    if (n > 0) std::memcpy(out.data(), bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::setPosition(std::size_t position) {
    // kMaxLength itself is accepted; a non-empty write there then fails.
    if (position > kMaxLength)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kPositionOutOfRange, u"value");
    position_ = position;
}

}  // namespace zoka
