#pragma once
// Golden transcripts of the simulated mouse (tests/golden/<name>.golden).
//
// A golden line is a trace line of the simulated mouse with its time stamp
// replaced by the pause in milliseconds the download asks for after that call
// (0 for none):
//
//   20 SET 02010000000000fc 1
//
// The words after the pause must match the trace byte for byte, and the
// trace's time stamps must show at least the pause before the next call.
// Lines starting with '#' are comments.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mousecfg::testing {

std::string ReadText(const std::filesystem::path& path);

// One call as the simulated mouse traced it.
struct TraceCall {
    uint64_t t_us = 0;
    std::string words; // everything after the time stamp
};
std::vector<TraceCall> ReadTrace(const std::filesystem::path& trace);

struct GoldenLine {
    int pause_ms = 0;
    std::string words;
};
struct Golden {
    std::string comments; // the '#' lines, kept when a transcript is rewritten
    std::vector<GoldenLine> lines;
};
std::filesystem::path GoldenPath(const std::string& name);
Golden ReadGolden(const std::string& name);
std::string GoldenText(const std::vector<GoldenLine>& lines);

// Fails the test where CALLS[i + 1] came sooner than PAUSES_MS[i] after CALLS[i].
void ExpectPausesPassed(const std::vector<TraceCall>& calls, const std::vector<int>& pauses_ms,
                        const std::string& what);

} // namespace mousecfg::testing
