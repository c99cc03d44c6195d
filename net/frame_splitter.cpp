#include "net/frame_splitter.h"

#include <algorithm>

namespace zoka {

FrameSplitter::~FrameSplitter() {
    if (cur_) PacketBuff::ReleaseInstance(cur_);
}

void FrameSplitter::Feed(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (!cur_) cur_ = PacketBuff::CreateInstance();
        // The length field first; then the rest of the frame it declares.
        const std::uint16_t want = held_ < PacketBuff::BUFFER_HEADER_SIZE
                                       ? PacketBuff::BUFFER_HEADER_SIZE
                                       : cur_->GetSize();
        const auto take =
            static_cast<std::uint16_t>(std::min<std::size_t>(want - held_, bytes.size()));
        cur_->Write(bytes.first(take), held_, take);
        held_ = static_cast<std::uint16_t>(held_ + take);
        bytes = bytes.subspan(take);
        if (held_ == PacketBuff::BUFFER_HEADER_SIZE && want == PacketBuff::BUFFER_HEADER_SIZE)
            cur_->ReadPackSize();  // refuses a length under a header or past the buffer
        if (held_ >= PacketBuff::kHeaderEnd && held_ == cur_->GetSize()) {
            cur_->SetCursor(PacketBuff::BUFFER_HEADER_SIZE);
            held_ = 0;
            sink_(context_, std::move(cur_));
            cur_ = {};
        }
    }
}

}  // namespace zoka
