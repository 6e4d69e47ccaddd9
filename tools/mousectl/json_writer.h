#pragma once
// The JSON mousectl prints: compact, members in the order written, strings
// escaped. Everything is appended straight onto one TextBuffer, so a listing
// of thousands of records costs no temporary text per field.

#include "text_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mousectl {

// Writes JSON onto the end of `out`. A member (a key given) or an array
// element (no key) is put after a comma unless it opens the buffer or follows
// an opening brace or bracket, so values written one after another into an
// empty buffer come out as the body of an array. Keys are words of this
// program's own, never text from a file or the user, and are written as they
// are. The small members are inline: a listing calls them hundreds of
// thousands of times, mostly with constant keys.
class JsonWriter {
  public:
    explicit JsonWriter(TextBuffer& out) : out_(out) {}

    JsonWriter& Add(std::string_view key, std::int64_t value) {
        Start(key);
        out_.AppendNumber(value);
        return *this;
    }
    JsonWriter& Add(std::string_view key, std::string_view text);
    // UTF-16 text (a name straight from a record), written as UTF-8.
    JsonWriter& Add(std::string_view key, std::u16string_view text);
    // `json` is a value written already.
    JsonWriter& AddRaw(std::string_view key, std::string_view json);

    JsonWriter& BeginObject(std::string_view key = {}) {
        Start(key);
        out_ += '{';
        return *this;
    }
    JsonWriter& EndObject() {
        out_ += '}';
        return *this;
    }
    JsonWriter& BeginArray(std::string_view key = {}) {
        Start(key);
        out_ += '[';
        return *this;
    }
    JsonWriter& EndArray() {
        out_ += ']';
        return *this;
    }

  private:
    // The comma if one is due, then the key and its colon when there is one.
    void Start(std::string_view key) {
        if (!out_.empty() && out_.back() != '{' && out_.back() != '[') {
            out_ += ',';
        }
        if (!key.empty()) {
            out_ += '"';
            out_ += key;
            out_ += "\":";
        }
    }

    TextBuffer& out_;
};

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);
// The same, appended to `out`.
void AppendJsonString(TextBuffer& out, std::string_view text);
// "[a,b,...]" of values written already.
std::string JsonArray(const std::vector<std::string>& items);

} // namespace mousectl
