#pragma once
// The debug trace: the program's diagnostics ("initwindow success\r\n" …).
// Written to stderr when MOUSECFG_DEBUG=1; tests may install a sink to read it.

#include <functional>
#include <string>

namespace mousecfg {

// printf-style; the text is passed on exactly as formatted (the caller supplies
// any "\r\n" the line carries).
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where trace text goes (nullptr restores the default). Thread-safe.
using TraceSink = std::function<void(const std::string&)>;
void SetTraceSink(TraceSink sink);

} // namespace mousecfg
