#pragma once
// A record as mousectl shows it, described once and written either way: as
// JSON (every field under its key) or as readable text (the fields a person
// reads, each under its label). A field with a key but no label is JSON only;
// a title is text only. The text form is printable: a control character in
// a value (a name from a file) shows as U+FFFD; JSON escapes it.

#include "json_writer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mousectl {

class RecordView {
  public:
    // A number; the text form shows `text` when given, else the number.
    RecordView& Number(std::string_view key, std::int64_t value, std::string_view label = {},
                       std::string text = {});
    // A string.
    RecordView& Text(std::string_view key, std::string value, std::string_view label = {});
    // On/off: JSON 1/0 (the stored value), text "on"/"off".
    RecordView& Switch(std::string_view key, std::int64_t value, std::string_view label = {});
    // A list of strings, written on one line in the text form.
    RecordView& Strings(std::string_view key, std::vector<std::string> values,
                        std::string_view label = {});
    // A list of on/off flags: JSON numbers, text "on"/"off" on one line.
    RecordView& Switches(std::string_view key, const std::vector<std::int64_t>& values,
                         std::string_view label = {});
    // A list of records; the text form gives each its own line, led by its title.
    RecordView& Records(std::string_view key, std::vector<RecordView> items,
                        std::string_view label = {});
    // What leads this record's line in a list (text only).
    RecordView& Title(std::string title);

    std::string Json() const;
    // One "label: text" line per labelled field; a list of records as its
    // label, then one indented line per record. Labels are words of this
    // program's own; the texts are written printable (see PrintableText).
    void Print(std::ostream& out) const;

  private:
    struct Field {
        std::string key;   // JSON key; empty: text only
        std::string json;  // the JSON value
        std::string label; // text label; empty: JSON only
        std::string text;  // the text form
        std::vector<RecordView> items;
    };
    // "label text" of every labelled field, joined with ", ", after the title.
    std::string Line() const;
    RecordView& Add(Field field);

    std::string title_;
    std::vector<Field> fields_;
};

} // namespace mousectl
