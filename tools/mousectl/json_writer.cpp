#include "json_writer.h"

#include "common/name_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace mousectl {
namespace {

// Whether `c` is a character JSON escapes: a control character, '"' or '\'.
constexpr bool NeedsEscape(char32_t c) {
    // The characters below 64 to escape, one bit each: looked up, not compared
    // in turn, as every character of every name is.
    constexpr std::uint64_t kBelow64 = 0xFFFFFFFFu | std::uint64_t{1} << '"';
    return c < 64 ? (kBelow64 >> c) & 1 : c == '\\';
}

} // namespace

JsonWriter& JsonWriter::Add(std::string_view key, std::string_view text) {
    Start(key);
    AppendJsonString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::Add(std::string_view key, std::u16string_view text) {
    // Every character JSON escapes is ASCII, so the UTF-16 units tell. Names
    // seldom hold one: they are converted straight into the buffer.
    if (std::any_of(text.begin(), text.end(), NeedsEscape)) {
        return Add(key, mousecfg::Utf16ToUtf8(text));
    }
    Start(key);
    out_ += '"';
    out_.AppendUtf8(text);
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::AddRaw(std::string_view key, std::string_view json) {
    Start(key);
    out_ += json;
    return *this;
}

std::string JsonString(std::string_view text) {
    TextBuffer out;
    AppendJsonString(out, text);
    return out.str();
}

// Runs of characters that need no escape are copied as they are.
void AppendJsonString(TextBuffer& out, std::string_view text) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(byte)) {
            continue;
        }
        out += text.substr(run, i - run);
        run = i + 1;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    out += text.substr(run);
    out += '"';
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::size_t size = 2 + items.size();
    for (const std::string& item : items) {
        size += item.size();
    }
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        out += items[i];
    }
    out += ']';
    return out;
}

} // namespace mousectl
