#include "text_buffer.h"

namespace mousectl {

void TextBuffer::Reserve(std::size_t size) {
    if (size <= static_cast<std::size_t>(limit_ - data_.get())) {
        return;
    }
    // Not zeroed: only what is appended is ever read.
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    const std::size_t used = this->size();
    std::copy(data_.get(), end_, grown.get());
    data_ = std::move(grown);
    end_ = data_.get() + used;
    limit_ = data_.get() + size;
}

} // namespace mousectl
