#pragma once
// Text for output, built by appending. A listing appends a few bytes at a
// time hundreds of thousands of times, so an append is inline (a room check
// and a copy) and the buffer grows by doubling; a std::string spends several
// times as long on each append.

#include "common/name_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace mousectl {

class TextBuffer {
  public:
    TextBuffer() = default;
    // A moved-from buffer is empty.
    TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        end_ = std::exchange(other.end_, nullptr);
        limit_ = std::exchange(other.limit_, nullptr);
        capacity_ = std::exchange(other.capacity_, nullptr);
        return *this;
    }

    // `text` must not lie in this buffer (the buffer may move to grow).
    TextBuffer& operator+=(std::string_view text) {
        end_ = std::copy(text.begin(), text.end(), Room(text.size()));
        return *this;
    }
    TextBuffer& operator+=(char c) {
        *Room(1) = c;
        ++end_;
        return *this;
    }
    // The decimal digits of `value`.
    void AppendNumber(std::int64_t value) {
        constexpr std::size_t kDigits = 20; // "-9223372036854775808"
        char* const at = Room(kDigits);
        end_ = std::to_chars(at, at + kDigits, value).ptr;
    }
    // UTF-16 text (a name straight from a record), as UTF-8.
    void AppendUtf8(std::u16string_view text) {
        end_ = mousecfg::WriteUtf8(text, Room(text.size() * mousecfg::kUtf8BytesPerUnit));
    }
    // The same for plain text output: control characters as U+FFFD (see
    // PrintableText).
    void AppendPrintable(std::u16string_view text) {
        end_ = mousecfg::WritePrintableUtf8(text, Room(text.size() * mousecfg::kUtf8BytesPerUnit));
    }

    // Room for `size` bytes in all, made at once.
    void Reserve(std::size_t size);
    // Keeps the first `size` bytes only.
    void Truncate(std::size_t size) { end_ = std::min(end_, data_.get() + size); }

    bool empty() const { return end_ == data_.get(); }
    std::size_t size() const { return static_cast<std::size_t>(end_ - data_.get()); }
    char back() const { return end_[-1]; } // not empty
    std::string_view view() const { return {data_.get(), size()}; }
    std::string str() const { return std::string(view()); }

  private:
    // A buffer larger than this is mapped this much at a time ahead of the
    // writing (see MakeRoom).
    static constexpr std::size_t kStretch = 256 * 1024;

    // The end of the text, with room for `size` more bytes after it.
    char* Room(std::size_t size) {
        if (static_cast<std::size_t>(limit_ - end_) < size) {
            MakeRoom(size);
        }
        return end_;
    }
    void MakeRoom(std::size_t size);

    std::unique_ptr<char[]> data_;
    char* end_ = nullptr;
    char* limit_ = nullptr;    // of the room ready to be written
    char* capacity_ = nullptr; // of the room allocated
};

} // namespace mousectl
