#include "json_writer.h"

#include "common/name_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace mousectl {
namespace {

bool NeedsEscape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '"' || byte == '\\' || byte < 0x20;
}

} // namespace

void JsonWriter::Start(std::string_view key) {
    if (!out_.empty() && out_.back() != '{' && out_.back() != '[') {
        out_ += ',';
    }
    if (!key.empty()) {
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }
}

JsonWriter& JsonWriter::Add(std::string_view key, std::int64_t value) {
    Start(key);
    AppendNumber(out_, value);
    return *this;
}

JsonWriter& JsonWriter::Add(std::string_view key, std::string_view text) {
    Start(key);
    AppendJsonString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::Add(std::string_view key, std::u16string_view text) {
    Start(key);
    out_ += '"';
    const std::size_t at = out_.size();
    mousecfg::AppendUtf8(out_, text);
    // Names seldom hold a character that needs an escape: the text is
    // converted in place and only written again, escaped, when one does.
    if (std::any_of(out_.begin() + static_cast<std::ptrdiff_t>(at), out_.end(), NeedsEscape)) {
        const std::string utf8 = out_.substr(at);
        out_.resize(at - 1);
        AppendJsonString(out_, utf8);
        return *this;
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::AddRaw(std::string_view key, std::string_view json) {
    Start(key);
    out_ += json;
    return *this;
}

JsonWriter& JsonWriter::BeginObject(std::string_view key) {
    Start(key);
    out_ += '{';
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray(std::string_view key) {
    Start(key);
    out_ += '[';
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    return *this;
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

// Runs of characters that need no escape are copied as they are.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!NeedsEscape(text[i])) {
            continue;
        }
        out.append(text, run, i - run);
        run = i + 1;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    out.append(text, run);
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

void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

} // namespace mousectl
