/*
 * Formats trace text and passes it to one process-wide sink, or to stderr when no sink is set and
 * MOUSECFG_DEBUG enables tracing. The sink is read and replaced under one mutex, so a sink call
 * never overlaps SetTraceSink.
 */
#include "common/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mousecfg {
namespace {

std::mutex g_sink_mutex;
TraceSink g_sink;

bool TraceEnabled() {
    // The variable is read once, on first use, so later changes to the environment are not seen;
    // unset, empty or "0" leaves tracing off.
    static const bool enabled = [] {
        const char* value = std::getenv("MOUSECFG_DEBUG");
        return value != nullptr && std::strcmp(value, "0") != 0 && *value != '\0';
    }();
    return enabled;
}

} // namespace

void SetTraceSink(TraceSink sink) {
    std::lock_guard lock(g_sink_mutex);
    g_sink = std::move(sink);
}

void DebugTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A first pass with no buffer measures the text; it uses a copy because formatting consumes a
    // va_list.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);

    std::lock_guard lock(g_sink_mutex);
    if (g_sink) {
        g_sink(text);
    } else if (TraceEnabled()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

} // namespace mousecfg
