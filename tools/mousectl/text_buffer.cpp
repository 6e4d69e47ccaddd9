#include "text_buffer.h"

#include "common/platform.h"

namespace mousectl {

void TextBuffer::Reserve(std::size_t size) {
    if (size <= static_cast<std::size_t>(capacity_ - data_.get())) {
        return;
    }
    // Not zeroed: only what is appended is ever read.
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    const std::size_t used = this->size();
    std::copy(data_.get(), end_, grown.get());
    data_ = std::move(grown);
    end_ = data_.get() + used;
    capacity_ = data_.get() + size;
    limit_ = size > kStretch ? end_ : capacity_;
}

void TextBuffer::MakeRoom(std::size_t size) {
    if (static_cast<std::size_t>(capacity_ - end_) < size) {
        Reserve(std::max(2 * this->size(), this->size() + size));
    }
    if (limit_ == capacity_) {
        return;
    }
    // A large buffer is mapped a stretch at a time: left to itself, the
    // kernel takes a page fault for every 4 KiB first written, and that costs
    // about as much as writing them.
    char* const mapped = std::min(capacity_, std::max(end_ + size, limit_ + kStretch));
    mousecfg::platform::MapForWriting({limit_, mapped});
    limit_ = mapped;
}

} // namespace mousectl
