#pragma once
// The call trace: one line per call, "<t_us> <WHAT> ...\n", t_us in decimal
// microseconds of the monotonic clock, hex in lower case, results 1 or 0.
// Each line goes out in one append write, so processes sharing the file do
// not tear each other's lines.

#include <cstdint>
#include <string>
#include <string_view>

namespace vmouse {

class TraceLog {
  public:
    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // An empty path switches tracing off.
    void Open(const std::string& path);
    void Close();

    // `what` is the line after the time stamp, without the newline.
    void Line(std::string_view what);

  private:
    int fd_ = -1;
};

std::string Hex(const uint8_t* bytes, size_t count);
// Four digits, high byte first (USB vendor and product ids).
std::string Hex16(uint16_t value);
char ResultDigit(int result);

} // namespace vmouse
