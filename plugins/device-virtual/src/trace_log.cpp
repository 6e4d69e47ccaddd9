/*
 * Appends time-stamped lines to an optional trace file and supplies the hex helpers that the state
 * file also uses. TraceLog owns one descriptor, which is -1 while tracing is off. Open always
 * closes the previous descriptor first, and Line returns at once while none is open.
 */
#include "trace_log.h"

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace vmouse {
namespace {

uint64_t MonotonicMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Monotonic time does not jump when the wall clock is changed; for example, 2 s and 500000 ns
    // give 2000500.
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

} // namespace

TraceLog::~TraceLog() {
    Close();
}

void TraceLog::Open(const std::string& path) {
    Close();
    if (!path.empty()) {
        // If open fails, fd_ stays -1 and tracing is simply off, with no error reported.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

void TraceLog::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void TraceLog::Line(std::string_view what) {
    if (fd_ < 0) {
        return;
    }
    std::string line = std::to_string(MonotonicMicroseconds());
    line += ' ';
    line += what;
    line += '\n';
    // A failed trace write must not change how the mouse behaves.
    [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
}

std::string Hex(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (size_t i = 0; i < count; ++i) {
        // High nibble first, so 0xA7 becomes "a7".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string Hex16(uint16_t value) {
    // For example, 0x1234 becomes the bytes 12 34 and then the text "1234".
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Hex(bytes, 2);
}

// Any nonzero result is traced as '1'.
char ResultDigit(int result) {
    return result != 0 ? '1' : '0';
}

} // namespace vmouse
