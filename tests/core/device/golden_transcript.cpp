/*
 * Loads the simulated mouse's trace files and the golden transcripts under MOUSECFG_GOLDEN_DIR,
 * turns golden lines back into text, and checks trace timing. Both parsers split each line at its
 * first space into a leading number and the words after it. ReadGolden sets '#' and empty lines
 * aside. ExpectPausesPassed pairs trace calls with golden pauses by index.
 */
#include "golden_transcript.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace mousecfg::testing {

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged, and a file that cannot be opened yields an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<TraceCall> ReadTrace(const std::filesystem::path& trace) {
    std::vector<TraceCall> calls;
    std::istringstream in(ReadText(trace));
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        calls.push_back({std::stoull(line.substr(0, space)), line.substr(space + 1)});
    }
    return calls;
}

std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(MOUSECFG_GOLDEN_DIR) / (name + ".golden");
}

Golden ReadGolden(const std::string& name) {
    Golden golden;
    std::istringstream in(ReadText(GoldenPath(name)));
    for (std::string line; std::getline(in, line);) {
        // Comments are gathered in order, but their place among the transcript lines is not kept.
        if (line.empty() || line[0] == '#') {
            golden.comments += line + "\n";
            continue;
        }
        const size_t space = line.find(' ');
        golden.lines.push_back({std::stoi(line.substr(0, space)), line.substr(space + 1)});
    }
    return golden;
}

std::string GoldenText(const std::vector<GoldenLine>& lines) {
    std::string text;
    for (const GoldenLine& line : lines) {
        text += std::to_string(line.pause_ms) + " " + line.words + "\n";
    }
    return text;
}

void ExpectPausesPassed(const std::vector<TraceCall>& calls, const std::vector<int>& pauses_ms,
                        const std::string& what) {
    // Testing i + 1 < size rather than i < size - 1 avoids a size_t wrap on an empty trace. For
    // example, a 20 ms pause needs t_us to grow by at least 20000.
    for (size_t i = 0; i + 1 < calls.size() && i < pauses_ms.size(); ++i) {
        EXPECT_GE(calls[i + 1].t_us - calls[i].t_us, uint64_t(pauses_ms[i]) * 1000)
            << what << ": pause after call " << i + 1 << " (" << calls[i].words << ")";
    }
}

} // namespace mousecfg::testing
