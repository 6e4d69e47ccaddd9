/*
 * Builds a display record as an ordered list of fields, each holding a JSON key and value, a
 * label, the text to show, and child records for nested lists. The builder methods append through
 * Add and return the view, so calls chain. Json writes every keyed field as one object, while Line
 * and Print show only labelled fields.
 */
#include "record_view.h"

#include "common/name_text.h"

namespace mousectl {

using mousecfg::PrintableText;

RecordView& RecordView::Add(Field field) {
    fields_.push_back(std::move(field));
    return *this;
}

RecordView& RecordView::Number(std::string_view key, std::int64_t value, std::string_view label,
                               std::string text) {
    const std::string number = std::to_string(value);
    // With no custom text the number itself is shown; the JSON always gets the plain number.
    return Add({std::string(key), number, std::string(label), text.empty() ? number : text, {}});
}

RecordView& RecordView::Text(std::string_view key, std::string value, std::string_view label) {
    // The JSON side holds the escaped string. The text side keeps the raw value, which Line and
    // Print pass through PrintableText.
    return Add({std::string(key), JsonString(value), std::string(label), std::move(value), {}});
}

RecordView& RecordView::Switch(std::string_view key, std::int64_t value, std::string_view label) {
    return Number(key, value, label, value != 0 ? "on" : "off");
}

RecordView& RecordView::Strings(std::string_view key, std::vector<std::string> values,
                                std::string_view label) {
    std::vector<std::string> json;
    std::string text;
    for (const std::string& value : values) {
        json.push_back(JsonString(value));
        text += (text.empty() ? "" : " ") + value;
    }
    return Add({std::string(key), JsonArray(json), std::string(label), text, {}});
}

RecordView& RecordView::Switches(std::string_view key, const std::vector<std::int64_t>& values,
                                 std::string_view label) {
    std::vector<std::string> json;
    std::string text;
    for (const std::int64_t value : values) {
        json.push_back(std::to_string(value));
        // JSON keeps each raw number while the text shows on or off, so values {1, 0} give [1,0]
        // and "on off".
        text += std::string(text.empty() ? "" : " ") + (value != 0 ? "on" : "off");
    }
    return Add({std::string(key), JsonArray(json), std::string(label), text, {}});
}

RecordView& RecordView::Records(std::string_view key, std::vector<RecordView> items,
                                std::string_view label) {
    std::vector<std::string> json;
    for (const RecordView& item : items) {
        json.push_back(item.Json());
    }
    // Child JSON is rendered here, and the children themselves are kept for Print's indented
    // lines.
    return Add({std::string(key), JsonArray(json), std::string(label), {}, std::move(items)});
}

RecordView& RecordView::Title(std::string title) {
    title_ = std::move(title);
    return *this;
}

std::string RecordView::Json() const {
    TextBuffer out;
    JsonWriter json(out);
    json.BeginObject();
    for (const Field& field : fields_) {
        // A field with an empty key stays out of the JSON.
        if (!field.key.empty()) {
            json.AddRaw(field.key, field.json);
        }
    }
    json.EndObject();
    return out.str();
}

std::string RecordView::Line() const {
    std::string parts;
    for (const Field& field : fields_) {
        if (!field.label.empty()) {
            parts += (parts.empty() ? "" : ", ") + field.label + " " + field.text;
        }
    }
    // The title, when set, leads the line followed by ": ", and the whole line is made printable
    // at once.
    return PrintableText(title_.empty() ? parts : title_ + ": " + parts);
}

void RecordView::Print(std::ostream& out) const {
    for (const Field& field : fields_) {
        if (field.label.empty()) {
            continue;
        }
        // Nested fields print their label alone, then one indented Line per child.
        if (field.items.empty()) {
            out << field.label << ": " << PrintableText(field.text) << "\n";
        } else {
            out << field.label << ":\n";
            for (const RecordView& item : field.items) {
                out << "  " << item.Line() << "\n";
            }
        }
    }
}

} // namespace mousectl
